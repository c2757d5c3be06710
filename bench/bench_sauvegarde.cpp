// Costs of keeping the player's work:
//   DemandeSauvegarde: what the window's thread pays for an automatic save, building the game
//           file's text and handing it to SauvegardeAuto, with a log of N moves; the writing
//           thread works meanwhile, as it would while the player plays.
//   TextePartie / LitTextePartie: building and reading that text alone.
//   AnnulerRetablir: one step undone then redone (a cell changed and a move logged), with a log
//           of N moves; NotePasSansChangement: what every event pays to find that the game did
//           not change.
//   EcritureAtomique: the whole atomic write with its flushes to disk, on the file system of
//           the temporary folder (TMPDIR), which the thread pays, not the window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "io/fichier_partie.h"
#include "io/fichiers.h"
#include "io/sauvegarde_auto.h"
#include "model/grille.h"
#include "model/historique.h"
#include "model/partie.h"

namespace {

using namespace korvane;
namespace fs = std::filesystem;

// A game well under way: 30 givens, 20 placed values, 25 notes, and `coups` moves.
Partie partie_typique(int coups) {
    Partie p;
    p.case_courante = 3;
    p.code_entree = "0";
    p.nom_grille = "difficile.sdk";
    p.grille_presente = true;
    for (int i = 0; i < nombre_cases; ++i) {
        const char chiffre = static_cast<char>('1' + i % 9);
        if (i % 8 < 3)
            p.grille.ajoute({'1', chiffre});
        else if (i % 8 < 5)
            p.grille.ajoute({'2', chiffre});
        else if (i % 8 < 7)
            p.grille.ajoute({'3', chiffre, ',', '4', ',', '7'});
        else
            p.grille.ajoute("0");
    }
    for (int k = 0; k < coups; ++k)
        p.coups.ajoute(std::to_string(k * 7 % 81) + "/" + (k % 2 ? "0" : "32,5,8"));
    return p;
}

// A folder of its own for the files written, removed at the end.
class Dossier {
public:
    Dossier() {
        std::string modele = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
        if (!::mkdtemp(modele.data())) std::abort();
        chemin_ = modele;
    }
    ~Dossier() { fs::remove_all(chemin_); }
    std::string fichier(const char* nom) const { return (chemin_ / nom).string(); }

private:
    fs::path chemin_;
};

void DemandeSauvegarde(benchmark::State& state) {
    const Partie partie = partie_typique(static_cast<int>(state.range(0)));
    Dossier dossier;
    SauvegardeAuto sauvegarde(dossier.fichier("auto.korvane"));
    for (auto _ : state) sauvegarde.demande(texte_partie(partie));
    sauvegarde.attend();
    if (sauvegarde.prend_erreur()) state.SkipWithError("sauvegarde en échec");
}
BENCHMARK(DemandeSauvegarde)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A game of `coups` moves with one step recorded on top of it.
struct AvecUnPas {
    Partie partie;
    Historique historique;
    explicit AvecUnPas(int coups) : partie(partie_typique(coups)) {
        historique.reinitialise(partie);
        partie.grille.remplace(7, "34,5");
        partie.coups.ajoute("7/0");
        partie.case_courante = 15;
        historique.note(partie);
    }
};

void AnnulerRetablir(benchmark::State& state) {
    AvecUnPas jeu(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        jeu.historique.annule(jeu.partie);
        jeu.historique.retablit(jeu.partie);
    }
}
BENCHMARK(AnnulerRetablir)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void NotePasSansChangement(benchmark::State& state) {
    AvecUnPas jeu(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(jeu.historique.note(jeu.partie));
}
BENCHMARK(NotePasSansChangement)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TextePartie(benchmark::State& state) {
    const Partie partie = partie_typique(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(texte_partie(partie));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(texte_partie(partie).size()));
}
BENCHMARK(TextePartie)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void LitTextePartie(benchmark::State& state) {
    const std::string texte = texte_partie(partie_typique(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(lit_texte_partie(texte, "partie"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(texte.size()));
}
BENCHMARK(LitTextePartie)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void EcritureAtomique(benchmark::State& state) {
    const std::string texte = texte_partie(partie_typique(static_cast<int>(state.range(0))));
    Dossier dossier;
    const std::string chemin = dossier.fichier("partie.korvane");
    for (auto _ : state) ecrit_atomiquement(chemin, texte);
}
BENCHMARK(EcritureAtomique)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
