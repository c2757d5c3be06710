// korvane-solve --pdf: the grids it deals go to korvane-cahier, the small Qt tool that lays them
// out as a booklet, so that korvane-solve itself links no Qt. korvane-cahier is the one beside
// this program's own executable (/proc/self/exe), never one found through PATH or a shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// korvane-cahier's path beside the running executable.
std::string chemin_cahier();

// Starts korvane-cahier for `nombre` grids of `niveau` into `pdf`, runs `produit` with the
// standard output going into the tool's standard input, then waits for the tool. Returns
// produit's status when it failed, else the tool's (the tool writes nothing unless it received
// all `nombre` grids). A failure to start the tool is told on the standard error, status 1.
int vers_cahier(const std::string& niveau, std::uint64_t nombre, const std::string& pdf,
                const std::function<int()>& produit);

} // namespace korvane
