#include "solver/analyse_conception.h"

#include <algorithm>

#include "model/grille.h"
#include "solver/compte.h"

namespace korvane {

namespace {

std::string texte_de(const AnalyseConception& a) {
    switch (a.issue) {
    case IssueAnalyse::conflit:
        return "données en conflit";
    case IssueAnalyse::aucune:
        return "aucune solution";
    case IssueAnalyse::unique:
        if (a.note_en_cours) return "1 solution, difficulté en cours de calcul…";
        return std::string("1 solution, difficulté ") + (a.resolue ? "" : "au moins ") +
               texte_difficulte_fr(a.difficulte) + " (" + nom_technique(a.technique) + ")";
    case IssueAnalyse::plusieurs:
        return (a.bornee ? "au moins " : "") + std::to_string(a.solutions) + " solutions";
    case IssueAnalyse::interrompue:
        break;
    }
    return "";
}

} // namespace

AnalyseConception analyse_conception(const ListeTextes& grille, std::uint64_t borne,
                                     ControleRecherche* controle) {
    AnalyseConception a = compte_conception(grille, borne, controle);
    note_conception(a, grille, controle);
    return a;
}

void note_conception(AnalyseConception& a, const ListeTextes& grille, ControleRecherche* controle) {
    if (a.issue != IssueAnalyse::unique || !a.note_en_cours) return;
    const GrilleDepart depart = depart_de(grille.entrees(), Decidees::donnees);
    std::array<std::uint8_t, 81> donnees{};
    for (int i = 0; i < nombre_cases; ++i)
        if (depart.decidee[i]) donnees[static_cast<size_t>(i)] = depart.chiffre[i];
    const Note note = note_grille(donnees, 0, controle ? &controle->annulee : nullptr);
    if (note.interrompue || (controle && controle->annulee)) {
        a.issue = IssueAnalyse::interrompue;
        a.texte.clear();
        return;
    }
    a.note_en_cours = false;
    a.difficulte = note.difficulte;
    a.technique = note.technique;
    a.resolue = note.resolue;
    a.texte = texte_de(a);
}

AnalyseConception compte_conception(const ListeTextes& grille, std::uint64_t borne,
                                    ControleRecherche* controle) {
    AnalyseConception a;
    const GrilleDepart depart = depart_de(grille.entrees(), Decidees::donnees);
    ControleRecherche propre;
    ControleRecherche& c = controle ? *controle : propre;
    const auto fini = [&](IssueAnalyse issue) {
        a.issue = c.annulee ? IssueAnalyse::interrompue : issue;
        a.texte = texte_de(a);
        return a;
    };

    const std::array<bool, 81> conflits = cases_en_conflit(depart);
    if (std::find(conflits.begin(), conflits.end(), true) != conflits.end()) {
        for (size_t i = 0; i < a.marques.size(); ++i)
            if (conflits[i]) a.marques[i] = Marque::conflit;
        return fini(IssueAnalyse::conflit);
    }

    const Completions trouvees = completions(depart, &c);
    if (trouvees.interrompue || c.annulee) return fini(IssueAnalyse::interrompue);
    if (trouvees.nombre == 0) return fini(IssueAnalyse::aucune);
    if (trouvees.nombre == 1) {
        a.note_en_cours = true;
        return fini(IssueAnalyse::unique);
    }
    // A given taken from any of these cells rules one of the two solutions out.
    for (size_t i = 0; i < a.marques.size(); ++i)
        if (trouvees.premiere[i] != trouvees.seconde[i]) a.marques[i] = Marque::ambigue;
    c.solutions = 0;
    c.limite = std::max<std::uint64_t>(borne, 2);
    const ResultatRecherche compte = compte_depart(depart, &c, 1);
    a.solutions = compte.solutions;
    a.bornee = compte.interrompue && !c.annulee;
    return fini(IssueAnalyse::plusieurs);
}

std::array<bool, 81> cases_en_attente(const ListeTextes& grille, Symetrie symetrie) {
    std::array<bool, 81> attente{};
    if (symetrie == Symetrie::aucune) return attente;
    const GrilleDepart depart = depart_de(grille.entrees(), Decidees::donnees);
    for (int i = 0; i < nombre_cases; ++i) {
        if (!depart.decidee[i]) continue;
        const Orbite o = orbite(symetrie, i);
        for (int k = 0; k < o.nombre; ++k)
            if (grille.lit(o.cases[static_cast<size_t>(k)]) == "0")
                attente[o.cases[static_cast<size_t>(k)]] = true;
    }
    return attente;
}

} // namespace korvane
