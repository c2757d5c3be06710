// The menus and their commands, each written once, in the order they appear: the window builds
// its menu bar from this table, and the tests read it to reach every command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/tform1.h"

namespace korvane {

// An item of a list made when its submenu opens (recent games, say).
struct EntreeListe {
    std::string texte;
    std::function<void(TForm1&)> action;
};

struct Commande {
    enum class Sorte {
        menu,       // a menu of the menu bar or, inside another menu, a submenu
        commande,   // runs its handler
        option,     // a checkable item: checked while `coche` is true; choosing it runs its handler
        separateur, // a line between items
        liste,      // a submenu of items made by `entrees` each time it opens
    };
    Sorte sorte = Sorte::commande;
    std::string nom;   // the component's name, by which tests find it
    std::string menu;  // the name of the menu or submenu it is in; "" for the menu bar
    std::string texte; // the caption ("-" for a separator)
    // Key sequences in Qt's portable text ("Ctrl+Shift+Z"). The first items, those the program
    // was written with, have none: only the commands added after them do.
    std::vector<std::string> raccourcis;
    std::string evenement;                     // the handler's name, as the window reports it
    std::function<void(TForm1&)> gestionnaire; // commande, option
    std::function<bool(const TForm1&)> coche;  // option
    std::function<std::vector<EntreeListe>(const TForm1&)> entrees; // liste
    std::string vide; // liste: the disabled item shown when `entrees` gives none
    // option: the options of one group ("niveaux") are radio items, one checked at a time.
    std::string groupe;
};

// Rows of the table. `dans` is the menu they go in; a handler may be a method of TForm1
// (&TForm1::Importer1Click) or any function of a TForm1.
Commande menu(std::string nom, std::string texte, std::string dans = "");
Commande separateur(std::string nom, std::string dans);
Commande article(std::string nom, std::string dans, std::string texte, std::string evenement,
                 std::function<void(TForm1&)> gestionnaire,
                 std::vector<std::string> raccourcis = {});
Commande option(std::string nom, std::string dans, std::string texte, std::string evenement,
                std::function<void(TForm1&)> gestionnaire, std::function<bool(const TForm1&)> coche,
                std::vector<std::string> raccourcis = {});
Commande liste(std::string nom, std::string dans, std::string texte, std::string evenement,
               std::function<std::vector<EntreeListe>(const TForm1&)> entrees, std::string vide);

// Every menu and item of the main window, menus before their items, items in their order.
const std::vector<Commande>& commandes();

// The row named `nom`; throws std::out_of_range when there is none.
const Commande& commande(const std::string& nom);

// The letter that opens a menu of the menu bar with Alt, the captions staying as they are
// written: the first letter of its caption that no menu before it took ("Aide" after
// "Affichage": I), as a capital; '\0' when none is left.
struct LettreMenu {
    std::string nom;   // the menu's row
    std::string texte; // its caption
    char lettre = '\0';
};
std::vector<LettreMenu> lettres_menus(const std::vector<Commande>& table);

} // namespace korvane
