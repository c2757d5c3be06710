/*
 * Turns grid text into 81 cell codes and writes a grid's givens back as text. Whole texts, files
 * read in blocks and one-line puzzles all go through the same character-by-character analyser,
 * which remembers a failure until its result is asked for. The result is moved out, so it is taken
 * once.
 */
#include "io/lecture_grille.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "io/fichiers.h"

namespace korvane {

bool AnalyseurGrille::pousse(char c) {
    if (fini_) return false;
    // Ends the text without making it invalid: resultat still decides whether enough rows came
    // before it.
    if (c == 26) {
        fini_ = true;
        return false;
    }
    if (c == '\r') return true; // a line end with the LF, otherwise not part of the line
    if (c == '\n') {
        if (colonne_ != 9) return invalide();
        ++ligne_;
        colonne_ = 0;
        return true;
    }
    if (c < '0' || c > '9' || ligne_ >= 9 || colonne_ >= 9) return invalide();
    // The braces matter: std::string('1', c) would mean 49 copies of c, not the two characters.
    codes_[static_cast<size_t>(indice_case(colonne_++, ligne_))] =
        c == '0' ? std::string("0") : std::string{'1', c};
    return true;
}

CodesGrille AnalyseurGrille::resultat() {
    // The second case is a ninth row that no LF ended: eight rows counted, nine digits in the
    // current one.
    const bool complet = ligne_ == 9 || (ligne_ == 8 && colonne_ == 9);
    if (invalide_ || !complet) throw ErreurFormat();
    return std::move(codes_);
}

bool AnalyseurGrille::invalide() {
    invalide_ = true;
    fini_ = true;
    return false;
}

CodesGrille analyse_grille_texte(std::string_view texte) {
    AnalyseurGrille analyseur;
    for (char c : texte)
        if (!analyseur.pousse(c)) break;
    return analyseur.resultat();
}

CodesGrille lit_grille(const std::string& chemin, bool tubes) {
    // Only a failure to open becomes ErreurOuverture; one raised by the reads below keeps its own
    // type.
    const Descripteur fd = [&] {
        try {
            return ouvre_en_lecture(chemin, tubes);
        } catch (const ErreurES& erreur) {
            throw ErreurOuverture(erreur);
        }
    }();
    AnalyseurGrille analyseur;
    char tampon[512];
    for (;;) {
        const std::size_t lu = lit_morceau(fd.get(), tampon, sizeof tampon, chemin);
        if (lu == 0) break;
        bool suite = true;
        for (std::size_t i = 0; i < lu && suite; ++i) suite = analyseur.pousse(tampon[i]);
        if (!suite) break;
    }
    return analyseur.resultat();
}

void enregistre_grille(const std::string& chemin, const ListeTextes& grille) {
    std::string texte;
    texte.reserve(90);
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = grille.lit(i);
        texte += static_cast<char>('0' + (est_donnee(code) ? chiffre_decide(code) : 0));
        if (i % 9 == 8) texte += '\n';
    }
    ecrit_atomiquement(chemin, texte);
}

std::optional<CodesGrille> grille_en_ligne(std::string_view ligne) {
    if (ligne.ends_with('\r')) ligne.remove_suffix(1);
    if (ligne.size() != nombre_cases) return std::nullopt;
    // The same checks as a grid file, its nine rows one after the other.
    AnalyseurGrille analyseur;
    for (size_t i = 0; i < ligne.size(); ++i) {
        if (!analyseur.pousse(ligne[i] == '.' ? '0' : ligne[i])) return std::nullopt;
        // The result can be ignored: a CR inside the line leaves its row one digit short, this LF
        // then marks the text invalid, and the next pousse or resultat reports it.
        if (i % 9 == 8) analyseur.pousse('\n');
    }
    try {
        return analyseur.resultat();
    } catch (const ErreurFormat&) {
        return std::nullopt;
    }
}

// The first "." of the whole path counts: "a.txt" gives "a.sdk", "a.sdk" gives "a2.sdk", and
// "a.b.sdk" gives "a.sdk".
std::string nom_affiche(const std::string& chemin) {
    const size_t point = chemin.find('.');
    if (point != std::string::npos && chemin.compare(point + 1, std::string::npos, "sdk") != 0)
        return chemin.substr(0, point + 1) + "sdk";
    return chemin.substr(0, point == std::string::npos ? 0 : point) + "2.sdk";
}

} // namespace korvane
