#include "solver/resout.h"

#include <array>
#include <bit>
#include <exception>
#include <string_view>

#include "io/fichiers_solution.h"
#include "model/conversion.h"
#include "model/grille.h"
#include "model/voisinage.h"
#include "solver/compte.h"
#include "solver/ecrivain_solutions.h"
#include "solver/recherche.h"

namespace korvane {

int valeur_rang(const std::string& code, int rang) {
    std::string_view reste = std::string_view(code).substr(std::min<size_t>(1, code.size()));
    int valeur = 0;
    for (int i = 0; i < rang; ++i) {
        const size_t virgule = reste.find(',');
        if (virgule != std::string_view::npos) {
            valeur = convertit_entier(reste.substr(0, virgule));
            reste.remove_prefix(virgule + 1);
        } else if (reste.empty()) {
            valeur = -1;
        } else {
            valeur = convertit_entier(reste);
            reste = {};
        }
    }
    return valeur;
}

namespace {

// The game grid made ready for a run: the digits of its decided cells, and the rebuilt work
// grid (decided codes kept, every other cell "0") when the run writes files.
struct Depart {
    std::array<std::string, nombre_cases> codes;
    GrilleDepart grille;
    bool illisible[81] = {}; // decided, but its value text is not a whole number
    bool un_illisible = false;
};

// The search reads a decided value as the candidate scan does: a value text that is not one
// digit is still a whole number (1 to 9 counts, any other is ignored) or it is unreadable.
void prepare_depart(const ListeTextes& grille, Depart& d, bool avec_codes) {
    d.grille = depart_de(grille.entrees(), Decidees::donnees_et_valeurs);
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = grille.lit(i);
        if (avec_codes) {
            if (d.grille.decidee[i])
                d.codes[i] = code;
            else
                d.codes[i].assign(1, '0');
        }
        if (!d.grille.decidee[i] || d.grille.chiffre[i]) continue;
        if (const auto v = entier_depuis_texte(texte_valeur(code))) {
            if (*v >= 1 && *v <= 9) d.grille.chiffre[i] = static_cast<std::uint8_t>(*v);
        } else {
            d.illisible[i] = d.un_illisible = true;
        }
    }
}

// The first propagation passes of the step-by-step search, cell by cell as written, on the
// codes of `d`: they alone can meet an unreadable value (each later pass visits only cells the
// first pass visited), and when the search never branches they give the work grid's end state.
// Throws ErreurConversion as the first pass would; `codes` then holds the grid at that point.
struct Propagation {
    bool morte = false;
    bool branche = false; // an open cell with several candidates is left: the search branches
};

Propagation propage_comme_ecrit(const Depart& d, std::array<std::string, nombre_cases>& codes) {
    codes = d.codes;
    bool decidee[81];
    unsigned chiffre[81]; // bit d - 1 for digit d, 0 for none
    for (int i = 0; i < 81; ++i) {
        decidee[i] = d.grille.decidee[i];
        chiffre[i] = d.grille.chiffre[i] ? 1u << (d.grille.chiffre[i] - 1) : 0;
    }
    Propagation r;
    for (;;) {
        bool pose = false;
        r.morte = r.branche = false;
        for (int n = 0; n < 81 && !r.morte; ++n) {
            if (decidee[n]) continue;
            unsigned pris = 0;
            for (const int p : pairs[n]) {
                if (!decidee[p]) continue;
                if (d.illisible[p]) convertit_entier(texte_valeur(codes[p]));
                pris |= chiffre[p];
            }
            const unsigned libres = ~pris & 0x1FF;
            if (libres == 0) {
                r.morte = true;
                pose = false;
            } else if (std::has_single_bit(libres)) {
                codes[n].assign(1, '2');
                codes[n] += static_cast<char>('1' + std::countr_zero(libres));
                decidee[n] = true;
                chiffre[n] = libres;
                pose = true;
            } else {
                std::string liste = "3";
                for (int v = 0; v < 9; ++v) {
                    if (!(libres >> v & 1)) continue;
                    if (liste.size() > 1) liste += ',';
                    liste += static_cast<char>('1' + v);
                }
                codes[n] = std::move(liste);
                r.branche = true;
            }
        }
        if (!pose) {
            r.branche = r.branche && !r.morte;
            return r;
        }
    }
}

void remplit(ListeTextes& grille_travail, const std::array<std::string, nombre_cases>& codes) {
    grille_travail.vide();
    for (const auto& code : codes) grille_travail.ajoute(code);
}

// The start grid of a run that writes nothing, read in one pass when every decided code is a
// kind digit and a digit 1 to 9, as in any grid read from a file; otherwise through the codes,
// with the passes of the written search that throw on an unreadable value.
GrilleDepart depart_sans_fichier(const ListeTextes& grille) {
    const GrilleDepart d = depart_de(grille.entrees(), Decidees::donnees_et_valeurs);
    for (int i = 0; i < nombre_cases; ++i) {
        if (!d.decidee[i] || d.chiffre[i]) continue;
        Depart depart;
        prepare_depart(grille, depart, true);
        if (depart.un_illisible) {
            std::array<std::string, nombre_cases> propagees;
            propage_comme_ecrit(depart, propagees);
        }
        return depart.grille;
    }
    return d;
}

} // namespace

ResultatRecherche resout(const ListeTextes& grille, ListeTextes& grille_travail,
                         ControleRecherche* controle) {
    Depart depart;
    prepare_depart(grille, depart, true);
    std::array<std::string, nombre_cases> codes;
    Propagation propagation;
    try {
        propagation = propage_comme_ecrit(depart, codes);
    } catch (const ErreurConversion&) {
        remplit(grille_travail, codes);
        efface_solutions();
        throw;
    }
    remplit(grille_travail, depart.codes);

    ResultatRecherche resultat;
    {
        EcrivainSolutions ecrivain(depart.codes);
        try {
            resultat = parcourt(depart.grille, ecrivain, controle);
        } catch (const EcrivainSolutions::Arret&) {
        }
        ecrivain.arrete();
        if (ecrivain.erreur()) {
            efface_solutions_sauf(ecrivain.derniere_ecrite());
            std::rethrow_exception(ecrivain.erreur());
        }
    }
    if (controle) controle->nettoyage = true;
    efface_solutions_sauf(resultat.solutions);
    if (!propagation.branche && !resultat.interrompue) remplit(grille_travail, codes);
    return resultat;
}

ResultatRecherche parcourt_solutions(const ListeTextes& grille, PuitsSolutions& puits,
                                     ControleRecherche* controle) {
    return parcourt(depart_sans_fichier(grille), puits, controle);
}

ResultatRecherche compte_solutions(const ListeTextes& grille, ControleRecherche* controle,
                                   int fils) {
    return compte_depart(depart_sans_fichier(grille), controle, fils);
}

} // namespace korvane
