// The design tools: "Symétrie", "Analyse en direct" and its thread, "Rendre unique",
// "Minimiser" and "Transformer".
#include "app/conception.h"

#include "app/affichage.h"
#include "app/gestes.h"
#include "app/marques.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "solver/conception.h"

namespace korvane {

// Connects the edited grid to a background analysis and runs the tools that rewrite its givens. At
// the end of an event, suit_conception reduces the grid to its givens and, when these changed,
// hands them to AnalyseEnFond. Its thread publishes results under a mutex, then has analyse_recue
// run through plus_tard; that method keeps only a result whose givens are still the last ones
// asked for. The panel and cell marks read that kept result. The tools share another path:
// en_conception checks the state, a solver or transformation call computes new givens, and
// pose_donnees writes them.
AnalyseEnFond::AnalyseEnFond(std::function<void()> fini)
    : fini_(std::move(fini)), fil_([this] { boucle(); }) {}

// The lock is released before the join, because the thread may need the mutex to finish its turn;
// joining with it held would deadlock. A grid still waiting in demandee_ is dropped, since boucle
// tests fin_ first.
AnalyseEnFond::~AnalyseEnFond() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        // Set under the mutex, so the thread cannot test its wait condition, miss this change and
        // then sleep through the notification.
        fin_ = true;
        if (en_cours_) en_cours_->annulee = true;
    }
    reveil_.notify_all();
    fil_.join();
}

// Holds one waiting grid, not a queue: a newer request overwrites one not yet taken. If grids 2
// and 3 arrive while 1 is analysed, 2 is never analysed, the thread next takes 3, and the result
// of 1 is refused by publie because its number is no longer numero_.
void AnalyseEnFond::demande(const ListeTextes& grille) {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        demandee_ = grille;
        ++numero_;
        if (en_cours_) en_cours_->annulee = true;
    }
    reveil_.notify_all();
}

// Returns a copy made under the lock, so the caller can read it while the thread publishes
// another.
std::optional<std::pair<ListeTextes, AnalyseConception>> AnalyseEnFond::derniere() const {
    const std::lock_guard<std::mutex> verrou(mutex_);
    return derniere_;
}

// Each turn takes one grid, publishes its count, then, if a rating is due, publishes again with
// it. The mutex is held only to take the request and to publish, so demande does not wait for a
// computation.
void AnalyseEnFond::boucle() {
    for (;;) {
        // A new control for each turn, so that a cancellation meant for the previous grid does not
        // stop this one. en_cours_ points to this local, so publie must clear that pointer before
        // the turn ends, on each path that goes round the loop.
        ControleRecherche controle;
        ListeTextes grille;
        unsigned long numero = 0;
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            reveil_.wait(verrou, [&] { return fin_ || demandee_.has_value(); });
            if (fin_) return;
            grille = std::move(*demandee_);
            // Moving the list out leaves the optional engaged; without this reset the wait would
            // end at once and the moved-from list would be analysed.
            demandee_.reset();
            numero = numero_;
            // Done under the same lock as taking the request: a later demande or the destructor
            // then finds this control and can cancel it.
            en_cours_ = &controle;
        }
        // The count first, shown at once; then a unique grid's rating, which may take a second
        // and which a newer grid stops.
        AnalyseConception analyse;
        // With the issue set to interrompue, publie refuses the result, so fini_ is not called and
        // the last published analysis stays as it was.
        try {
            analyse = compte_conception(grille, borne_analyse, &controle);
        } catch (const std::exception&) {
            analyse.issue = IssueAnalyse::interrompue; // not a grid: nothing to tell
        }
        const bool a_noter = analyse.note_en_cours;
        // False means that a newer grid was asked for, the count was interrupted or the object is
        // being destroyed; the rating is then skipped.
        if (!publie(grille, analyse, numero, !a_noter)) continue;
        if (!a_noter) continue;
        note_conception(analyse, grille, &controle);
        publie(grille, analyse, numero, true);
    }
}

bool AnalyseEnFond::publie(const ListeTextes& grille, const AnalyseConception& analyse,
                           unsigned long numero, bool derniere_etape) {
    bool nouvelle = false;
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        // The number is compared under the mutex that demande takes to raise it, so a result
        // cannot replace derniere_ once a newer grid has been asked for.
        nouvelle = !fin_ && numero == numero_ && analyse.issue != IssueAnalyse::interrompue;
        // Nothing left to cancel: the control is the loop's, gone at its next turn.
        if (derniere_etape || !nouvelle) en_cours_ = nullptr;
        if (nouvelle) derniere_ = {grille, analyse};
    }
    // Called after the lock is released, since the callback may call derniere(), which takes the
    // same non-recursive mutex.
    if (nouvelle) fini_();
    return nouvelle;
}

namespace {

// The givens of `grille`, every other cell empty: what the analysis is about.
ListeTextes donnees_seules(const ListeTextes& grille) {
    ListeTextes donnees;
    for (const std::string& code : grille.entrees()) donnees.ajoute(est_donnee(code) ? code : "0");
    return donnees;
}

// The two arguments are not interchangeable: `donnees` must already be reduced by donnees_seules.
// A value the player placed in `grille` matches "0", so placing or erasing one does not count as a
// change; a given must match exactly.
bool memes_donnees(const ListeTextes& grille, const ListeTextes& donnees) {
    if (grille.nombre() != donnees.nombre()) return false;
    for (int i = 0; i < grille.nombre(); ++i) {
        const std::string& code = grille.lit(i);
        if (est_donnee(code) ? code != donnees.lit(i) : donnees.lit(i) != "0") return false;
    }
    return true;
}

bool analyse_visible(const TForm1& forme) {
    return forme.partie.mode_conception && forme.partie.grille_presente && analyse_en_direct(forme);
}

// The analysis ended for the givens as they are now, if there is one.
const AnalyseConception* analyse_a_jour(const TForm1& forme) {
    // The pointer returned leads into forme.conception, so it holds only until the analysis is
    // reset or replaced.
    const Conception& c = forme.conception;
    if (!c.analyse || !analyse_visible(forme) ||
        !memes_donnees(forme.partie.grille, c.donnees_demandees))
        return nullptr;
    return &*c.analyse;
}

} // namespace

// A setting that is missing or matches no known name gives Symetrie::aucune.
Symetrie symetrie_choisie(const TForm1& forme) {
    const std::string nom = forme.conception.boite.reglage(cle_symetrie);
    for (Symetrie s : toutes_symetries)
        if (nom == nom_symetrie(s)) return s;
    return Symetrie::aucune;
}

bool analyse_en_direct(const TForm1& forme) {
    return lit_option(forme.conception.boite.reglage(cle_analyse));
}

void choisit_symetrie(TForm1& forme, Symetrie symetrie) {
    forme.boite().ecrit_reglage(cle_symetrie, std::string(nom_symetrie(symetrie)));
}

// Turning it off leaves the thread alive and does not cancel what it is running. A result arriving
// afterwards is dropped by analyse_recue, because donnees_demandees has been emptied.
void bascule_analyse_en_direct(TForm1& forme) {
    const bool active = !analyse_en_direct(forme);
    forme.boite().ecrit_reglage(cle_analyse, texte_option(active));
    if (!active) {
        // Asked for again, from the givens as they will be, when it is turned back on.
        forme.conception.analyse.reset();
        forme.conception.donnees_demandees = {};
    }
}

void suit_conception(TForm1& forme) {
    if (!analyse_visible(forme)) return;
    Conception& c = forme.conception;
    // Before the thread exists nothing has been asked for, so the comparison counts only once it
    // does.
    if (c.fond && memes_donnees(forme.partie.grille, c.donnees_demandees)) return;
    c.donnees_demandees = donnees_seules(forme.partie.grille);
    // The old result goes at once, so the panel shows "Analyse en cours…" until the new count
    // arrives.
    c.analyse.reset();
    if (!c.fond)
        c.fond = std::make_unique<AnalyseEnFond>(
            [&forme] { forme.conception.boite.plus_tard([&forme] { forme.analyse_recue(); }); });
    c.fond->demande(c.donnees_demandees);
}

// May run twice for one grid, first with the count and then with the rating; the second result
// simply replaces the first.
void TForm1::analyse_recue() {
    if (!conception.fond) return;
    auto derniere = conception.fond->derniere();
    // An older grid's, which a newer one's will follow.
    if (!derniere || derniere->first != conception.donnees_demandees) return;
    conception.analyse = std::move(derniere->second);
    montre_etat_si_possible();
}

void TForm1::note_pas() {
    historique_.note(partie);
}

PanneauIndice panneau_analyse(const TForm1& forme) {
    if (!analyse_visible(forme)) return {};
    const AnalyseConception* analyse = analyse_a_jour(forme);
    return {true, "Analyse en direct", analyse ? analyse->texte : "Analyse en cours…", false, false,
            ""};
}

Surlignage marque_de_l_analyse(const TForm1& forme, int indice) {
    const AnalyseConception* analyse = analyse_a_jour(forme);
    if (!analyse) return Surlignage::aucun;
    return surlignages_de(analyse->marques).at(static_cast<size_t>(indice));
}

// Sets only the `attente` field of each accent and leaves the others alone; on an early return the
// array is untouched.
void marque_attente(const TForm1& forme, std::array<AccentCase, nombre_cases>& accents) {
    const Partie& p = forme.partie;
    if (!p.mode_conception || !p.grille_presente || forme.vue.montre_solution) return;
    const Symetrie symetrie = symetrie_choisie(forme);
    if (symetrie == Symetrie::aucune) return;
    const std::array<bool, 81> attente = cases_en_attente(p.grille, symetrie);
    for (size_t i = 0; i < accents.size(); ++i) accents[i].attente = attente[i];
}

// ---- Rendre unique, Minimiser, Transformer ----

namespace {

// The givens of the game grid as digits, 0 for every other cell.
Chiffres donnees_de(const ListeTextes& grille) {
    // Starts at all zeros, so a list shorter than the board leaves its remaining cells empty.
    Chiffres chiffres{};
    for (int i = 0; i < nombre_cases && i < grille.nombre(); ++i)
        if (const std::string& code = grille.lit(i); est_donnee(code))
            chiffres[static_cast<size_t>(i)] = static_cast<std::uint8_t>(chiffre_decide(code));
    return chiffres;
}

// The tools work on the givens, which design mode alone shows and edits.
bool en_conception(TForm1& forme, const char* sans_grille) {
    // The missing grid is tested first, so the player gets one message, the one fitting the tool.
    // False means the player has already been told.
    if (!forme.partie.grille_presente) {
        forme.boite().message_dlg(sans_grille, TypeMessage::Information, OK);
        return false;
    }
    if (!forme.partie.mode_conception) {
        forme.boite().message_dlg("Les outils de conception travaillent sur les données : "
                                  "choisissez d'abord Conception › Modifier grille.",
                                  TypeMessage::Information, OK);
        return false;
    }
    return true;
}

// The givens of the game replaced by `chiffres` as one step of undo, the typing pending before
// it a step of its own. The cells that change are returned.
std::array<bool, 81> pose_donnees(TForm1& forme, const Chiffres& chiffres) {
    forme.note_pas();
    std::array<bool, 81> changees{};
    const Chiffres avant = donnees_de(forme.partie.grille);
    for (int i = 0; i < nombre_cases; ++i) {
        const auto u = static_cast<size_t>(i);
        // Both sides hold givens only, so a cell with a value the player placed counts as 0: if
        // its new digit is 0 too, it is skipped and keeps that value. A cell going from 0 to 7 is
        // written as "7", one going from 7 to 0 as the empty string.
        if (chiffres[u] == avant[u]) continue;
        forme.partie.ecrit(i, chiffres[u] ? std::string(1, static_cast<char>('0' + chiffres[u]))
                                          : std::string());
        changees[u] = true;
    }
    forme.suit_case_courante();
    return changees;
}

// `participe` is given in the feminine singular: 1 gives "1 donnée ajoutée", 3 gives "3 données
// ajoutées".
std::string nombre_de_donnees(size_t n, const char* participe) {
    return std::to_string(n) + (n == 1 ? " donnée " : " données ") + participe +
           (n == 1 ? "" : "s");
}

} // namespace

void rendre_unique(TForm1& forme) {
    if (!en_conception(forme, "Il n'y a pas de grille à vérifier.")) return;
    const Chiffres donnees = donnees_de(forme.partie.grille);
    const Symetrie symetrie = symetrie_choisie(forme);
    Unicite unicite;
    // The lambda writes to a local by reference, and the verdict is read right after, so attend
    // must return only once the work is done.
    forme.boite().attend([&] { unicite = rend_unique(donnees, symetrie); },
                         {.titre = "Rendre unique"});
    // Conflicting givens, no solution or one already: the verdict says why nothing is added.
    if (unicite.verdict != Verdict::plusieurs) {
        forme.Verifiergrille1Click();
        return;
    }
    const std::array<bool, 81> ajoutees = pose_donnees(forme, unicite.grille);
    std::array<Surlignage, 81> marques{};
    size_t nombre = 0;
    for (size_t i = 0; i < marques.size(); ++i)
        if (ajoutees[i]) {
            marques[i] = Surlignage::ajout;
            ++nombre;
        }
    // Marks come after the givens are written, and cover just the cells that pose_donnees reports
    // as changed.
    forme.pose_surlignage(marques);
    forme.boite().message_dlg(nombre_de_donnees(nombre, "ajoutée") +
                                  " : la grille a une solution unique.",
                              TypeMessage::Information, OK);
}

void minimiser(TForm1& forme) {
    if (!en_conception(forme, "Il n'y a pas de grille à vérifier.")) return;
    const Chiffres donnees = donnees_de(forme.partie.grille);
    const Symetrie symetrie = symetrie_choisie(forme);
    Minimum minimum;
    forme.boite().attend([&] { minimum = minimise(donnees, symetrie); }, {.titre = "Minimiser"});
    // Only a grid with one solution has givens it does not need.
    if (minimum.verdict != Verdict::unique) {
        forme.Verifiergrille1Click();
        return;
    }
    // Returns before pose_donnees, so a grid that is already minimal is not written to and
    // note_pas is not called.
    if (minimum.retirees.empty()) {
        forme.boite().message_dlg("Aucune donnée n'est superflue : la grille est minimale.",
                                  TypeMessage::Information, OK);
        return;
    }
    pose_donnees(forme, minimum.grille);
    forme.boite().message_dlg(nombre_de_donnees(minimum.retirees.size(), "retirée") +
                                  " : la grille garde une solution unique.",
                              TypeMessage::Information, OK);
}

namespace {

// The digits 1 to 9 of what the player typed, in order, blanks and commas passed over; nothing
// when anything else is there.
std::optional<std::vector<int>> chiffres_saisis(const std::string& texte) {
    // Each character stands alone, so "13" and "1 3" both give 1 then 3. A "0" or a letter refuses
    // the whole text, while an empty text gives an empty list, which callers refuse by its size.
    std::vector<int> chiffres;
    for (char c : texte) {
        if (c >= '1' && c <= '9')
            chiffres.push_back(c - '0');
        else if (c != ' ' && c != ',' && c != '\t')
            return std::nullopt;
    }
    return chiffres;
}

// Two different numbers of 1 to `maximum` asked for, in the same group of three when
// `meme_groupe`; 0-based. Nothing when the player cancels or types something else (told).
std::optional<std::pair<int, int>> demande_paire(TForm1& forme, const std::string& titre,
                                                 const std::string& invite, int maximum,
                                                 bool meme_groupe, const std::string& erreur) {
    std::string valeur = "1 2";
    if (!forme.boite().input_query(titre, invite, valeur)) return std::nullopt;
    const auto chiffres = chiffres_saisis(valeur);
    if (chiffres && chiffres->size() == 2) {
        const int a = (*chiffres)[0] - 1, b = (*chiffres)[1] - 1;
        // For lines, "4 6" becomes 3 and 5, both in group 1, and is accepted; "3 4" becomes 2 and
        // 3, groups 0 and 1, and is refused. With a maximum of 3, "1 4" fails because 3 is not
        // below 3.
        if (a != b && a < maximum && b < maximum && (!meme_groupe || a / 3 == b / 3))
            return std::pair{a, b};
    }
    forme.boite().message_dlg(erreur, TypeMessage::Avertissement, OK);
    return std::nullopt;
}

// An empty result means the player cancelled or has already seen the error message, so the caller
// adds none.
std::optional<Transformation> transformation_choisie(TForm1& forme, SorteTransformation sorte) {
    switch (sorte) {
    case SorteTransformation::quart_de_tour:
        return quart_de_tour();
    case SorteTransformation::miroir_gauche_droite:
        return miroir_gauche_droite();
    case SorteTransformation::miroir_haut_bas:
        return miroir_haut_bas();
    case SorteTransformation::diagonale:
        return transposition();
    case SorteTransformation::bandes:
        if (auto p = demande_paire(forme, "Échanger deux bandes", "Les deux bandes (1 à 3) :", 3,
                                   false, "Il faut deux bandes différentes de 1 à 3, « 1 3 »."))
            return echange_bandes(p->first, p->second);
        return std::nullopt;
    case SorteTransformation::piles:
        if (auto p = demande_paire(forme, "Échanger deux piles", "Les deux piles (1 à 3) :", 3,
                                   false, "Il faut deux piles différentes de 1 à 3, « 1 3 »."))
            return echange_piles(p->first, p->second);
        return std::nullopt;
    case SorteTransformation::lignes:
        if (auto p = demande_paire(forme, "Échanger deux lignes",
                                   "Les deux lignes (1 à 9) d'une même bande :", 9, true,
                                   "Il faut deux lignes différentes d'une même bande, « 4 6 »."))
            return echange_lignes(p->first / 3, p->first % 3, p->second % 3);
        return std::nullopt;
    case SorteTransformation::colonnes:
        if (auto p = demande_paire(forme, "Échanger deux colonnes",
                                   "Les deux colonnes (1 à 9) d'une même pile :", 9, true,
                                   "Il faut deux colonnes différentes d'une même pile, « 4 6 »."))
            return echange_colonnes(p->first / 3, p->first % 3, p->second % 3);
        return std::nullopt;
    case SorteTransformation::chiffres: {
        std::string valeur = "123456789";
        if (!forme.boite().input_query("Renuméroter les chiffres",
                                       "Les chiffres qui prennent la place de 1, 2, … 9 :", valeur))
            return std::nullopt;
        const auto chiffres = chiffres_saisis(valeur);
        std::array<std::uint8_t, 9> image{};
        unsigned vus = 0;
        // The size is checked before the loop, which reads exactly nine digits.
        if (chiffres && chiffres->size() == 9) {
            for (size_t i = 0; i < 9; ++i) {
                image[i] = static_cast<std::uint8_t>((*chiffres)[i]);
                vus |= 1u << (*chiffres)[i];
            }
            // Bits 1 to 9 set make 0x3FE, so nine digits pass only if none repeats: "112345678"
            // lacks 9, gives 0x1FE and is refused. "912345678" passes, with 9 taking the place of
            // 1 and 1 that of 2.
            if (vus == 0x3FEu) return renumerotation(image);
        }
        forme.boite().message_dlg("Il faut les neuf chiffres de 1 à 9, chacun une fois, "
                                  "« 912345678 ».",
                                  TypeMessage::Avertissement, OK);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

// The choice is made before anything is written, so cancelling a dialog leaves the grid as it was.
void transformer(TForm1& forme, SorteTransformation sorte) {
    if (!en_conception(forme, "Il n'y a pas de grille à transformer.")) return;
    const std::optional<Transformation> t = transformation_choisie(forme, sorte);
    if (!t) return;
    pose_donnees(forme, transforme(donnees_de(forme.partie.grille), *t));
}

} // namespace korvane
