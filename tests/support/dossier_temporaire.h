// A fresh temporary directory that becomes the working directory for one test, since the
// solution files live in the working directory.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace korvane::test {

class DossierTemporaire {
public:
    DossierTemporaire() {
        std::string modele =
            (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
        chemin_ = ::mkdtemp(modele.data());
        ancien_ = std::filesystem::current_path();
        std::filesystem::current_path(chemin_);
    }
    ~DossierTemporaire() {
        std::filesystem::current_path(ancien_);
        std::error_code ignore;
        std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignore);
        std::filesystem::remove_all(chemin_, ignore);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }

private:
    std::filesystem::path chemin_, ancien_;
};

// Whole content of a file, as bytes.
std::string contenu_fichier(const std::filesystem::path& chemin);
// Writes `contenu` as the whole file.
void ecrit_fichier_test(const std::filesystem::path& chemin, const std::string& contenu);
// Every name under `dossier`, one a line, sorted: its kind, a link's target, a regular file's
// mode, owner and content. What a write must leave as it was; pipes and devices are listed,
// never opened.
std::string releve(const std::filesystem::path& dossier);

} // namespace korvane::test
