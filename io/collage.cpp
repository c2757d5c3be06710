#include "io/collage.h"

#include <vector>

#include "model/texte.h"

namespace korvane {

namespace {

// A character of the pasted text, read strictly (model/texte.h), or a single byte that is no
// UTF-8.
struct Caractere {
    std::string_view octets;
    bool valide;
};

// The character that starts at `i`.
Caractere caractere(std::string_view t, std::size_t i) {
    const CaractereUtf8 c = caractere_utf8(t, i);
    return {t.substr(i, c.taille), c.valide};
}

bool est_case(std::string_view c) {
    return c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || c[0] == '.');
}

// A vertical stroke of a drawn frame: "|", or "│", "┃", "║" of the box-drawing characters.
bool est_trait_vertical(std::string_view c) {
    return c == "|" || c == "\u2502" || c == "\u2503" || c == "\u2551";
}

// Passed over between cells: spaces (the no-break space of web pages too), tabs, a CR, the
// strokes and corners of a drawn frame (box-drawing characters included), a byte-order mark.
bool est_separateur(std::string_view c) {
    if (c.size() == 1) {
        switch (c[0]) {
        case ' ':
        case '\t':
        case '\r':
        case '|':
        case '-':
        case '+':
            return true;
        default:
            return false;
        }
    }
    if (c == "\u00A0" || c == "\uFEFF") return true;
    // U+2500 to U+257F
    return c.size() == 3 && c[0] == '\xE2' && (c[1] == '\x94' || c[1] == '\x95');
}

// How the message names a character that is not allowed.
std::string decrit(const Caractere& c) {
    if (!c.valide)
        return "l'octet " + octet_hexa(static_cast<unsigned char>(c.octets[0])) +
               " (le texte n'est pas en UTF-8)";
    const auto o = static_cast<unsigned char>(c.octets[0]);
    if (c.octets.size() == 1 && (o < 0x20 || o == 0x7F))
        return "un caractère de contrôle (code " + std::to_string(o) + ")";
    return "le caractère « " + std::string(c.octets) + " »";
}

CodesGrille codes(std::string_view cases) {
    CodesGrille g;
    for (int i = 0; i < nombre_cases; ++i) {
        const char c = cases[static_cast<std::size_t>(i)];
        g[static_cast<std::size_t>(i)] =
            c == '0' || c == '.' || c == ' ' ? std::string("0") : std::string{'1', c};
    }
    return g;
}

// A blank line or a stroke of the frame: only separators. A line of vertical strokes and
// spaces alone is a row of empty cells, drawn.
bool ligne_de_cadre(std::string_view ligne) {
    bool traits_verticaux = false, traits_horizontaux = false;
    for (std::size_t i = 0; i < ligne.size();) {
        const Caractere c = caractere(ligne, i);
        if (!c.valide || !est_separateur(c.octets)) return false;
        i += c.octets.size();
        if (est_trait_vertical(c.octets))
            traits_verticaux = true;
        else if (c.octets != " " && c.octets != "\t" && c.octets != "\r")
            traits_horizontaux = true;
    }
    return !traits_verticaux || traits_horizontaux;
}

// The lines of the text that hold more than separators, without their end (LF, CR LF, or a CR
// alone as in old Mac text); no more than ten, enough to tell nine lines from others.
std::vector<std::string_view> lignes_pleines(std::string_view texte) {
    std::vector<std::string_view> v;
    for (std::size_t debut = 0; debut <= texte.size() && v.size() < 10;) {
        const std::size_t fin = std::min(texte.find_first_of("\r\n", debut), texte.size());
        const std::string_view ligne = texte.substr(debut, fin - debut);
        if (!ligne_de_cadre(ligne)) v.push_back(ligne);
        debut = fin + (texte.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
    }
    return v;
}

// A line of nine cells where a space is an empty cell, perhaps between vertical strokes.
bool ligne_de_neuf(std::string_view ligne, std::string& cases) {
    std::string neuf;
    for (std::size_t i = 0; i < ligne.size();) {
        const Caractere c = caractere(ligne, i);
        i += c.octets.size();
        if (c.valide && est_trait_vertical(c.octets)) continue;
        if (!est_case(c.octets) && c.octets != " ") return false;
        if (neuf.size() == 9) return false;
        neuf += c.octets[0];
    }
    if (neuf.size() != 9) return false;
    cases += neuf;
    return true;
}

// A line whose first word is 81 cells, what follows a space or a tab being a comment.
bool ligne_commentee(std::string_view ligne, std::string& cases) {
    std::size_t i = ligne.find_first_not_of(" \t");
    if (i == std::string_view::npos) return false;
    const std::size_t debut = i;
    while (i < ligne.size() && est_case(ligne.substr(i, 1))) ++i;
    if (i - debut != 81) return false;
    if (i < ligne.size() && ligne[i] != ' ' && ligne[i] != '\t') return false;
    cases = ligne.substr(debut, 81);
    return true;
}

} // namespace

ErreurCollage::ErreurCollage(const std::string& raison)
    : Erreur("Le texte collé n'est pas une grille : " + raison +
             ". Une grille se colle en 81 cases (un chiffre de 1 à 9 pour une case donnée, 0 ou . "
             "pour une case vide), sur une ligne ou en 9 lignes de 9.") {}

CodesGrille analyse_collage(std::string_view texte) {
    // 81 cells with the separators passed over.
    std::string cases;
    std::size_t nombre = 0;
    std::string fautif;
    int ligne_fautive = 0;
    int ligne = 1;
    for (std::size_t i = 0; i < texte.size();) {
        const Caractere c = caractere(texte, i);
        i += c.octets.size();
        if (c.octets == "\n" || (c.octets == "\r" && texte.compare(i, 1, "\n") != 0)) {
            ++ligne;
        } else if (est_case(c.octets)) {
            if (++nombre <= 81) cases += c.octets[0];
        } else if (!c.valide || !est_separateur(c.octets)) {
            if (fautif.empty()) fautif = decrit(c), ligne_fautive = ligne;
        }
    }
    if (fautif.empty() && nombre == 81) return codes(cases);

    const std::vector<std::string_view> pleines = lignes_pleines(texte);
    // One line of a puzzle collection: the 81 cells, then perhaps a rating or a name.
    if (pleines.size() == 1 && ligne_commentee(pleines[0], cases)) return codes(cases);
    // Nine lines of nine, a space for an empty cell.
    if (pleines.size() == 9) {
        cases.clear();
        bool neuf = true;
        for (const std::string_view l : pleines) neuf = neuf && ligne_de_neuf(l, cases);
        if (neuf) return codes(cases);
    }

    if (!fautif.empty())
        throw ErreurCollage(fautif + ", ligne " + std::to_string(ligne_fautive) +
                            ", n'est ni un chiffre ni un point");
    if (nombre == 0) throw ErreurCollage("il ne contient aucune case");
    throw ErreurCollage("il contient " + std::to_string(nombre) +
                        (nombre == 1 ? " case" : " cases"));
}

} // namespace korvane
