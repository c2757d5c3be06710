// The options of the "Affichage" menu: comforts that change how the board is drawn and which keys
// do something, never a file, a message or a rule. All are off at first, and off the window is
// exactly as it has always been. Each is remembered from one run to the next under its key.
#pragma once

#include <array>
#include <string_view>

namespace korvane {

struct OptionsAffichage {
    bool petits_chiffres = false;   // a note of digits drawn as pencil marks, 3 × 3 in the cell
    bool taille_fenetre = false;    // the board scales with the window, square and centred
    bool clavier = false;           // arrows, Tab, digits and Suppr play
    bool surligne_courante = false; // the current cell's row, column, box and digit shaded
    bool conflits = false;          // a value or given repeating a digit drawn in red
    bool chronometre = false;       // the time spent on the grid, in the window title
    bool theme_sombre = false;      // dark colours for the board and the window
    bool reprise_demarrage = false; // start on the last game
    bool notes_a_jour = false;      // a value placed leaves the notes of its row, column, box

    bool operator==(const OptionsAffichage&) const = default;
};

// One option: its member, the remembered choice's key, the menu item's name and caption.
struct DescriptionOption {
    bool OptionsAffichage::*membre;
    const char* cle;
    const char* nom;
    const char* texte;
};

// The options in the order of their menu.
inline constexpr std::array<DescriptionOption, 9> options_affichage{{
    {&OptionsAffichage::petits_chiffres, "affichage/petits_chiffres", "Petitschiffres1",
     "Notes en petits chiffres"},
    {&OptionsAffichage::taille_fenetre, "affichage/taille_fenetre", "Taillefenetre1",
     "Plateau à la taille de la fenêtre"},
    {&OptionsAffichage::clavier, "affichage/clavier", "Clavier1", "Jouer au clavier"},
    {&OptionsAffichage::surligne_courante, "affichage/surligne_courante", "Surlignecourante1",
     "Surligner la case courante"},
    {&OptionsAffichage::conflits, "affichage/conflits", "Conflits1", "Signaler les conflits"},
    {&OptionsAffichage::chronometre, "affichage/chronometre", "Chronometre1", "Chronomètre"},
    {&OptionsAffichage::theme_sombre, "affichage/theme_sombre", "Themesombre1", "Thème sombre"},
    {&OptionsAffichage::reprise_demarrage, "affichage/reprise_demarrage", "Reprisedemarrage1",
     "Reprendre la partie au démarrage"},
    {&OptionsAffichage::notes_a_jour, "affichage/notes_a_jour", "Notesajour1",
     "Mettre à jour les notes"},
}};

// A remembered choice as it is kept: "1" for on, anything else (never set included) for off.
inline const char* texte_option(bool valeur) {
    return valeur ? "1" : "0";
}
inline bool lit_option(const std::string_view texte) {
    return texte == "1";
}

} // namespace korvane
