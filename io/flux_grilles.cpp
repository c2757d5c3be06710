#include "io/flux_grilles.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "io/lecture_grille.h"
#include "model/erreurs.h"

namespace korvane {

namespace {

// The longest line of a puzzle: 81 characters, a CR and the LF.
constexpr std::size_t ligne_max = 83;

constexpr const char* pas_une_grille = "pas une grille de 81 caractères (0 à 9 ou .)";

bool est_case(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

// After the 81 cells, any character that is not a cell may begin any text: a rating, a seed, a
// name, as collections (";11.9;11.9;11.3") and `korvane-solve --generate` write them.
bool suite_de_ligne(char c) {
    return !est_case(c);
}

// A line whose 82nd character is a cell again: what it holds, counted in the `longueur` bytes
// at hand (`entiere`: the whole line, else only its start).
std::string trop_longue(const char* ligne, std::size_t longueur, bool entiere) {
    std::size_t cases = 0;
    while (cases < longueur && est_case(ligne[cases])) ++cases;
    const bool tout = cases == longueur && !entiere;
    return "ligne trop longue : " + std::string(tout ? "au moins " : "") + std::to_string(cases) +
           " cases (0 à 9 ou .) à la suite, là où une grille en a 81";
}

// The 81 cells of a puzzle line (without its LF) into `chiffres`; false when it is not one.
// Byte arithmetic without branches, which the compiler turns into vector instructions.
bool analyse_ligne(const char* ligne, std::size_t longueur, std::uint8_t* chiffres) {
    if (longueur > 81 && suite_de_ligne(ligne[81])) longueur = 81;
    if (longueur > 0 && ligne[longueur - 1] == '\r') --longueur;
    if (longueur != 81) return false;
    const auto* octets = reinterpret_cast<const unsigned char*>(ligne);
    unsigned char mauvais = 0;
    for (std::size_t i = 0; i < 81; ++i) {
        const unsigned char c = octets[i];
        const auto chiffre = static_cast<unsigned char>(c - '0');
        const bool est_chiffre = chiffre <= 9;
        chiffres[i] = est_chiffre ? chiffre : 0;
        mauvais |= static_cast<unsigned char>(!est_chiffre & (c != '.'));
    }
    return mauvais == 0;
}

} // namespace

FluxGrilles::FluxGrilles(const std::string& chemin)
    : chemin_(chemin), fd_(ouvre_en_lecture(chemin, true)), tampon_(new char[taille_tampon]) {}

void FluxGrilles::faute(std::int64_t ligne, const std::string& quoi) const {
    throw ErreurContenu(chemin_, ligne, quoi);
}

bool FluxGrilles::remplit() {
    if (fin_fichier_) return false;
    if (debut_ > 0) {
        std::memmove(tampon_.get(), tampon_.get() + debut_, fin_ - debut_);
        fin_ -= debut_;
        debut_ = 0;
    }
    const std::size_t lu =
        lit_morceau(fd_.get(), tampon_.get() + fin_, taille_tampon - fin_, chemin_);
    if (lu == 0) {
        fin_fichier_ = true;
        return false;
    }
    fin_ += lu;
    return true;
}

void FluxGrilles::decide_forme() {
    const auto a_ligne = [this] {
        return std::memchr(tampon_.get() + debut_, '\n', fin_ - debut_) != nullptr;
    };
    while (fin_ - debut_ < ligne_max && !a_ligne() && remplit()) {
    }
    if (fin_ == debut_) faute(0, "aucune grille (le fichier est vide)");
    // The first line's characters, as the grid file's rules count them: a CR is not one, and
    // a character 26 ends the text.
    std::size_t caracteres = 0;
    for (std::size_t i = debut_; i < fin_ && caracteres <= ligne_max; ++i) {
        const char c = tampon_[i];
        if (c == '\n' || c == 26) break;
        if (c != '\r') ++caracteres;
    }
    forme_ = caracteres == 9 ? Forme::grille : Forme::lignes;
}

void FluxGrilles::lit_grille_entiere(std::uint8_t* chiffres) {
    // The window's reader, fed as the file comes: it stops at the first byte that cannot
    // belong to a grid, so nothing beyond a grid's size is ever read.
    AnalyseurGrille analyseur;
    for (bool suite = true; suite;) {
        while (debut_ < fin_ && (suite = analyseur.pousse(tampon_[debut_++]))) {
        }
        if (suite && !remplit()) break;
    }
    CodesGrille codes;
    try {
        codes = analyseur.resultat();
    } catch (const ErreurFormat& erreur) {
        faute(0, erreur.what());
    }
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = codes[static_cast<std::size_t>(i)];
        chiffres[i] = static_cast<std::uint8_t>(code == "0" ? 0 : code[1] - '0');
    }
    ligne_ = 1;
}

bool FluxGrilles::suivante(std::uint8_t* chiffres) {
    if (forme_ == Forme::inconnue) decide_forme();
    if (forme_ == Forme::grille) {
        if (grilles_ > 0) return false;
        lit_grille_entiere(chiffres);
        ++grilles_;
        return true;
    }
    for (;;) {
        const std::size_t reste = fin_ - debut_;
        const auto* lf = static_cast<const char*>(
            std::memchr(tampon_.get() + debut_, '\n', std::min(reste, ligne_max)));
        if (!lf && reste >= ligne_max) {
            const char* debut = tampon_.get() + debut_;
            if (!analyse_ligne(debut, 81, chiffres)) faute(ligne_ + 1, pas_une_grille);
            if (!suite_de_ligne(debut[81])) faute(ligne_ + 1, trop_longue(debut, reste, false));
            // A grid followed by a long text: the text is passed over as it comes, in
            // bounded memory, up to its LF or the end of the file.
            ++ligne_;
            debut_ += 81;
            for (;;) {
                const auto* fin_ligne = static_cast<const char*>(
                    std::memchr(tampon_.get() + debut_, '\n', fin_ - debut_));
                if (fin_ligne) {
                    debut_ = static_cast<std::size_t>(fin_ligne - tampon_.get()) + 1;
                    break;
                }
                debut_ = fin_;
                if (!remplit()) break;
            }
            ++grilles_;
            return true;
        }
        if (!lf && remplit()) continue;
        // A line, or at the end of the file the last one without its LF (remplit may have
        // moved the bytes).
        const char* debut = tampon_.get() + debut_;
        const std::size_t longueur = lf ? static_cast<std::size_t>(lf - debut) : fin_ - debut_;
        if (!lf && longueur == 0) {
            if (grilles_ == 0) faute(0, "aucune grille (le fichier est vide)");
            return false;
        }
        ++ligne_;
        if (longueur > 81 && !suite_de_ligne(debut[81]) && analyse_ligne(debut, 81, chiffres)) {
            const bool cr = debut[longueur - 1] == '\r';
            faute(ligne_, trop_longue(debut, longueur - cr, true));
        }
        if (!analyse_ligne(debut, longueur, chiffres))
            faute(ligne_, ligne_ == 1 ? "ni une grille de 81 caractères (0 à 9 ou .) ni la "
                                        "première ligne d'une grille de 9 lignes de 9 chiffres"
                                      : pas_une_grille);
        debut_ += lf ? longueur + 1 : longueur;
        ++grilles_;
        return true;
    }
}

bool FluxGrilles::prete() const {
    switch (forme_) {
    case Forme::inconnue:
        return false;
    case Forme::grille:
        return true;
    case Forme::lignes:
        break;
    }
    const std::size_t reste = fin_ - debut_;
    return fin_fichier_ || reste >= ligne_max ||
           std::memchr(tampon_.get() + debut_, '\n', reste) != nullptr;
}

} // namespace korvane
