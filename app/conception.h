// The design tools of the "Conception" menu that the written design mode lacks: the symmetry
// the givens keep (empty cells it asks a given for are framed lightly), and the live analysis
// of the givens, run away from the window's thread after each change and shown in the hint
// panel's place, with the cells where two solutions differ marked as "Vérifier la grille" marks
// them. Both are remembered choices, off at first; off, design mode is as it always was.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "app/boite_outils.h"
#include "app/couleurs.h"
#include "app/dessin_plateau.h"
#include "model/liste_textes.h"
#include "model/symetrie.h"
#include "solver/analyse_conception.h"

namespace korvane {

class TForm1;

// The analysis of a grid's givens on a thread of its own. A newer grid asked for cancels the
// one being analysed, so that typing never waits; `fini` is called on that thread each time
// the newest grid's analysis has ended, and before that once its count is known when a unique
// grid is still to be rated.
class AnalyseEnFond {
public:
    explicit AnalyseEnFond(std::function<void()> fini);
    // Cancels the analysis running and waits for the thread.
    ~AnalyseEnFond();
    AnalyseEnFond(const AnalyseEnFond&) = delete;
    AnalyseEnFond& operator=(const AnalyseEnFond&) = delete;

    void demande(const ListeTextes& grille);
    // The last analysis ended, with the grid it is about; nothing before the first.
    std::optional<std::pair<ListeTextes, AnalyseConception>> derniere() const;

private:
    void boucle();
    // Makes `analyse` the last one and says so when `numero` is still the newest grid's; false
    // otherwise. `derniere_etape`: nothing more of this grid's analysis will run.
    bool publie(const ListeTextes& grille, const AnalyseConception& analyse, unsigned long numero,
                bool derniere_etape);

    std::function<void()> fini_;
    mutable std::mutex mutex_;
    std::condition_variable reveil_;
    std::optional<ListeTextes> demandee_;   // asked for, not yet taken by the thread
    unsigned long numero_ = 0;              // of the newest grid asked for
    ControleRecherche* en_cours_ = nullptr; // the running analysis's, to cancel it
    std::optional<std::pair<ListeTextes, AnalyseConception>> derniere_;
    bool fin_ = false;
    std::thread fil_; // last: it starts once the rest is ready
};

// What the session keeps for the design tools.
struct Conception {
    explicit Conception(BoiteOutils& boite_outils) : boite(boite_outils) {}
    BoiteOutils& boite; // the window, which the analysis's thread reaches through plus_tard
    ListeTextes donnees_demandees;            // the givens last handed to the analysis
    std::optional<AnalyseConception> analyse; // what it found, once it has ended
    std::unique_ptr<AnalyseEnFond> fond;      // made when first needed
};

// The remembered choices: the symmetry ("aucune" at first) and whether the analysis is on.
inline constexpr const char* cle_symetrie = "conception/symetrie";
inline constexpr const char* cle_analyse = "conception/analyse_en_direct";
Symetrie symetrie_choisie(const TForm1& forme);
bool analyse_en_direct(const TForm1& forme);

// At the end of every event: the givens handed to the analysis when they changed, while it
// is on in design mode.
void suit_conception(TForm1& forme);
// What the hint panel shows when no hint is open: the analysis, while it is on in design mode;
// closed otherwise.
PanneauIndice panneau_analyse(const TForm1& forme);
// A cell's mark from the analysis of the givens as they are: the cells where two solutions
// differ, or the givens in conflict.
Surlignage marque_de_l_analyse(const TForm1& forme, int indice);
// In design mode, the empty cells the symmetry asks a given for, framed.
void marque_attente(const TForm1& forme, std::array<AccentCase, nombre_cases>& accents);

} // namespace korvane
