/*
 * Finds the cells that repeat a digit, counts completions up to two, and turns both findings into
 * marks and French text for the player. The grid checks look for repeats first and search for
 * completions only when the givens are free of them, so a clash is reported as such and not as a
 * number of solutions. The single-grid checks read the codes of a text list, while the batch check
 * takes start grids already built and spreads the counting over threads. Nothing is kept between
 * calls.
 */
#include "solver/verification.h"

#include <algorithm>

#include "model/grille.h"
#include "model/voisinage.h"
#include "solver/candidats.h"
#include "solver/compte.h"
#include "solver/raisonnement.h"
#include "solver/recherche_libre.h"

namespace korvane {

// Every cell looks at its own peers, so both cells of a clashing pair get marked without a second
// write. Skipping cells with digit 0 matters: two decided cells without a usable digit would
// otherwise compare equal.
std::array<bool, 81> cases_en_conflit(const GrilleDepart& grille) {
    std::array<bool, 81> conflit{};
    for (int i = 0; i < 81; ++i) {
        if (!grille.decidee[i] || !grille.chiffre[i]) continue;
        for (const int p : pairs[i])
            if (grille.decidee[p] && grille.chiffre[p] == grille.chiffre[i]) conflit[i] = true;
    }
    return conflit;
}

std::array<bool, 81> cases_en_conflit(const ListeTextes& grille, Decidees decidees) {
    return cases_en_conflit(depart_de(grille.entrees(), decidees));
}

// Runs the free-order search with a limit of 2, which is enough to tell none, one and several
// apart. The search fills one row of `tampon` per completion, hence a capacity equal to the limit.
Completions completions(const GrilleDepart& depart, ControleRecherche* controle) {
    plan::Noeud racine;
    plan::Regles regles;
    plan::charge(depart, racine, regles);
    std::uint8_t tampon[2][81] = {};
    RechercheLibre libre(regles, racine.ouvertes);
    RechercheLibre::Options options;
    options.limite = 2;
    options.tampon = tampon;
    options.capacite = 2;
    if (controle) options.annulee = &controle->annulee;
    Completions c;
    c.nombre = static_cast<int>(libre.compte(racine, options));
    // A stop that arrives once two completions are found changes nothing, since the answer is
    // already "several"; only a lower count is left in doubt.
    c.interrompue = libre.interrompue() && c.nombre < 2;
    if (controle) controle->solutions.store(static_cast<std::uint64_t>(c.nombre));
    std::array<std::uint8_t, 81>* const sorties[2] = {&c.premiere, &c.seconde};
    // Decided cells are copied from the start grid and only open ones from the buffer. With one
    // completion `seconde` stays all 0, and after an interruption both arrays do.
    for (int k = 0; k < c.nombre && !c.interrompue; ++k)
        for (int i = 0; i < 81; ++i)
            (*sorties[k])[i] = depart.decidee[i] ? depart.chiffre[i] : tampon[k][i];
    return c;
}

Completions completions_des_donnees(const ListeTextes& grille, ControleRecherche* controle) {
    return completions(depart_de(grille.entrees(), Decidees::donnees), controle);
}

void verifie_grilles(const std::vector<GrilleDepart>& grilles, int fils,
                     const std::function<void(std::size_t, Verdict)>& rend) {
    // Conflicts first, on this thread; the other grids are counted up to 2 on the threads.
    std::vector<bool> conflit(grilles.size());
    std::vector<GrilleDepart> a_compter;
    std::vector<std::size_t> numero;
    for (std::size_t i = 0; i < grilles.size(); ++i) {
        for (const bool c : cases_en_conflit(grilles[i])) conflit[i] = conflit[i] || c;
        if (conflit[i]) continue;
        a_compter.push_back(grilles[i]);
        numero.push_back(i);
    }
    // The first grid not yet reported. Everything between it and the next counted grid is in
    // conflict, because only conflicting grids are left out of `numero`.
    std::size_t suivante = 0;
    const auto rend_conflits = [&](std::size_t jusqua) {
        for (; suivante < jusqua; ++suivante) rend(suivante, Verdict::conflit);
    };
    // Needs the counts to come back in increasing k, one at a time, as `suivante` has no lock.
    // With grids 0 and 2 in conflict out of four, `numero` is {1, 3}: k = 0 reports 0 then 1, k =
    // 1 reports 2 then 3.
    compte_grilles(a_compter, 2, fils, [&](std::size_t k, std::uint64_t n) {
        rend_conflits(numero[k]);
        rend(numero[k], n == 0 ? Verdict::aucune : n == 1 ? Verdict::unique : Verdict::plusieurs);
        suivante = numero[k] + 1;
    });
    // Reports the conflicts after the last counted grid, or all the grids when none was counted.
    rend_conflits(grilles.size());
}

namespace {

bool au_moins_une(const std::array<bool, 81>& cases) {
    return std::find(cases.begin(), cases.end(), true) != cases.end();
}

// "1 valeur fausse", "2 valeurs fausses".
std::string compte(int nombre, const char* singulier, const char* pluriel) {
    return std::to_string(nombre) + " " + (nombre == 1 ? singulier : pluriel);
}

} // namespace

Constat verifie_grille(const ListeTextes& grille) {
    Constat constat;
    const std::array<bool, 81> conflits = cases_en_conflit(grille, Decidees::donnees);
    if (au_moins_une(conflits)) {
        for (size_t i = 0; i < constat.marques.size(); ++i)
            if (conflits[i]) constat.marques[i] = Marque::conflit;
        constat.texte = "La grille contient des données en conflit";
        constat.genre = GenreMessage::avertissement;
        return constat;
    }

    // Placed values play no part here, so a player's mistake cannot change the verdict on the
    // puzzle.
    const Completions trouvees = completions_des_donnees(grille);
    if (trouvees.nombre == 0) {
        constat.texte = "La grille n'a aucune solution";
        constat.genre = GenreMessage::avertissement;
        return constat;
    }
    if (trouvees.nombre == 1) {
        constat.texte = "La grille a une solution unique\n" + texte_note(grille);
        return constat;
    }
    // A given taken from any of these cells rules one of the two solutions out.
    int differentes = 0;
    // Both arrays are full here, as the count is 2. The cells compared come from just two
    // completions, so a third may differ in others.
    for (size_t i = 0; i < constat.marques.size(); ++i)
        if (trouvees.premiere[i] != trouvees.seconde[i]) {
            constat.marques[i] = Marque::ambigue;
            ++differentes;
        }
    constat.texte = "La grille a plusieurs solutions : " +
                    (differentes == 1 ? std::string("1 case diffère")
                                      : std::to_string(differentes) + " cases diffèrent") +
                    " entre deux d'entre elles";
    constat.genre = GenreMessage::avertissement;
    return constat;
}

Constat verifie_valeurs(const ListeTextes& grille) {
    Constat constat;
    Marques& marques = constat.marques;
    // Givens in conflict are marked too, but only the player's values count as errors.
    int en_conflit = 0;
    const std::array<bool, 81> conflits = cases_en_conflit(grille, Decidees::donnees_et_valeurs);
    for (int i = 0; i < nombre_cases; ++i) {
        if (!conflits[static_cast<size_t>(i)]) continue;
        marques[static_cast<size_t>(i)] = Marque::conflit;
        if (!est_donnee(grille.lit(i))) ++en_conflit;
    }

    // Values are compared with the solution only when the givens settle it.
    int fausses = 0;
    std::string remarque;
    // Tests the givens alone, unlike `conflits` above: a placed value that clashes must not
    // prevent the comparison of the others.
    if (au_moins_une(cases_en_conflit(grille, Decidees::donnees))) {
        remarque = "La grille contient des données en conflit : les valeurs ne sont pas comparées "
                   "à une solution.";
    } else if (const Completions trouvees = completions_des_donnees(grille); trouvees.nombre != 1) {
        remarque = "La grille n'a pas de solution unique : les valeurs ne sont pas comparées à une "
                   "solution.";
    } else {
        for (int i = 0; i < nombre_cases; ++i) {
            const std::string& code = grille.lit(i);
            Marque& marque = marques[static_cast<size_t>(i)];
            // Code '2' is a placed value. One already marked in conflict is skipped, so it is
            // counted once and keeps its conflict mark even if it is also wrong.
            if (code.empty() || code[0] != '2' || marque != Marque::aucune) continue;
            const int valeur = chiffre_decide(code);
            if (valeur == 0 || valeur == trouvees.premiere[static_cast<size_t>(i)]) continue;
            marque = Marque::fausse;
            ++fausses;
        }
    }

    std::string& texte = constat.texte;
    // Two clashing values and one wrong one give "2 valeurs en conflit, 1 valeur fausse".
    if (en_conflit > 0) texte = compte(en_conflit, "valeur en conflit", "valeurs en conflit");
    if (fausses > 0)
        texte += (texte.empty() ? "" : ", ") + compte(fausses, "valeur fausse", "valeurs fausses");
    if (texte.empty()) texte = "Aucune erreur pour l'instant";
    if (!remarque.empty()) texte += "\n" + remarque;
    const bool marquee = std::any_of(marques.begin(), marques.end(),
                                     [](Marque marque) { return marque != Marque::aucune; });
    // Follows the marks, not the counts: clashing givens alone raise a warning though no value of
    // the player is counted, while a remark alone stays information.
    constat.genre = marquee ? GenreMessage::avertissement : GenreMessage::information;
    return constat;
}

std::string texte_note(const ListeTextes& grille) {
    // Cells that are not givens stay 0, so the rating does not depend on how far the player has
    // got.
    std::array<std::uint8_t, 81> donnees{};
    for (int i = 0; i < nombre_cases; ++i)
        if (const std::string& code = grille.lit(i); est_donnee(code))
            donnees[static_cast<size_t>(i)] = static_cast<std::uint8_t>(chiffre_decide(code));
    const Note note = note_grille(donnees);
    return std::string("Difficulté : ") + (note.resolue ? "" : "au moins ") +
           texte_difficulte_fr(note.difficulte) + " (" + nom_technique(note.technique) + ")";
}

Avancement avancement(const ListeTextes& grille) {
    const ResultatAnalyse analyse = analyse_grille(grille);
    // -1 means no such cell. This test comes first, so a grid with a repeat or a dead cell is
    // still `en_cours` while another open cell can take a digit.
    if (analyse.unique != -1 || analyse.moins != -1) return Avancement::en_cours;
    const std::array<bool, nombre_cases> conflits =
        cases_en_conflit(grille, Decidees::donnees_et_valeurs);
    const bool sans_repetition =
        std::find(conflits.begin(), conflits.end(), true) == conflits.end();
    return analyse.morte == -1 && sans_repetition ? Avancement::resolue : Avancement::fausse;
}

} // namespace korvane
