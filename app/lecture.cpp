/*
 * Turns the look of a cell, or the hint panel, into French phrases for a screen reader.
 * annonce_case starts from the cell's name and appends contenu_lu and etat_lu through ajoute,
 * which drops empty parts, so commas fall only between parts that say something. Digit sets arrive
 * as bit masks and are spelled out by liste_chiffres. The functions share no state and need no
 * order of calls.
 */
#include "app/lecture.h"

#include <cstdint>
#include <vector>

#include "model/grille.h"
#include "solver/indice.h"

namespace korvane {

namespace {

// The digits of `masque` (digit d being bit `decalage` + d − 1) as French lists them: "4",
// "4 et 9", "1, 4 et 9".
std::string liste_chiffres(unsigned masque, int decalage, int* nombre = nullptr) {
    std::vector<char> chiffres;
    for (int d = 1; d <= 9; ++d)
        if (masque & (1u << (decalage + d - 1))) chiffres.push_back(static_cast<char>('0' + d));
    if (nombre) *nombre = static_cast<int>(chiffres.size());
    std::string texte;
    for (size_t i = 0; i < chiffres.size(); ++i) {
        // The separator precedes each digit but the first: for 1, 4 and 9, i = 1 adds ", " and i =
        // 2, the last, adds " et ".
        if (i > 0) texte += i + 1 == chiffres.size() ? " et " : ", ";
        texte += chiffres[i];
    }
    return texte;
}

void ajoute(std::string& texte, const std::string& partie) {
    if (partie.empty()) return;
    if (!texte.empty()) texte += ", ";
    texte += partie;
}

// The text as it is drawn: blanks and control characters around it left out.
std::string sans_blancs(const std::string& texte) {
    size_t debut = 0, fin = texte.size();
    // Without the cast, where char is signed, the bytes of a UTF-8 accented letter would be
    // negative and trimmed as blanks.
    const auto blanc = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (debut < fin && blanc(texte[debut])) ++debut;
    while (fin > debut && blanc(texte[fin - 1])) --fin;
    return texte.substr(debut, fin - debut);
}

} // namespace

std::string contenu_lu(const AspectCase& a) {
    // A hint's candidates win over the genre. Digit 1 is bit 0 here, hence the 0 passed below:
    // 0b100010 reads "candidats 2 et 6".
    if (a.candidats.tous) {
        int nombre = 0;
        const std::string liste = liste_chiffres(a.candidats.tous, 0, &nombre);
        return (nombre > 1 ? "candidats " : "candidat ") + liste;
    }
    const std::string contenu = sans_blancs(a.contenu);
    switch (a.genre) {
    case genre_donnee:
        return "donnée " + contenu;
    case genre_valeur:
        return "valeur " + contenu;
    case genre_notes: {
        if (contenu.empty()) return "vide";
        int nombre = 0;
        // In this mask digit d is bit d, hence the 1: 0b10010 reads "notes 1 et 4". With no digit
        // found, the text is quoted instead.
        const std::string liste = liste_chiffres(chiffres_de_note(contenu), 1, &nombre);
        if (nombre == 0) return "note « " + contenu + " »";
        return (nombre > 1 ? "notes " : "note ") + liste;
    }
    case genre_vide:
        return "vide";
    default:
        return "";
    }
}

std::string etat_lu(const AspectCase& a) {
    std::string etat;
    if (a.courante) ajoute(etat, "case courante");
    if (a.accent.conflit || a.marque == Surlignage::conflit) ajoute(etat, "en conflit");
    if (a.marque == Surlignage::fausse) ajoute(etat, "marquée comme fausse");
    if (a.marque == Surlignage::ambigu) ajoute(etat, "diffère entre deux solutions");
    if (a.marque == Surlignage::appui || a.marque == Surlignage::conclusion || a.candidats.tous) {
        ajoute(etat, "marquée par l'indice");
        if (a.candidats.retraits) {
            int nombre = 0;
            const std::string liste = liste_chiffres(a.candidats.retraits, 0, &nombre);
            ajoute(etat, (nombre > 1 ? "qui retire " : "qui retire le ") + liste);
        }
        // A digit, not a mask; 0 means nothing is placed.
        if (a.candidats.place)
            ajoute(etat,
                   "qui place le " + std::string(1, static_cast<char>('0' + a.candidats.place)));
    }
    return etat;
}

std::string annonce_case(int indice, const AspectCase& a) {
    std::string texte = nom_case(indice);
    ajoute(texte, contenu_lu(a));
    ajoute(texte, etat_lu(a));
    return texte;
}

std::string annonce_indice(const PanneauIndice& panneau) {
    if (!panneau.ouvert) return "";
    std::string texte = panneau.titre;
    std::string ligne;
    // Paragraphs run on as sentences: a screen reader reads no blank line.
    for (const char c : panneau.texte) {
        if (c == '\n') {
            // A run of line breaks leaves one space: the second finds ligne already ending in one.
            if (!ligne.empty() && ligne.back() != ' ') ligne += ' ';
            continue;
        }
        ligne += c;
    }
    ligne = sans_blancs(ligne);
    if (!ligne.empty()) texte += (texte.empty() ? "" : ". ") + ligne;
    return texte;
}

} // namespace korvane
