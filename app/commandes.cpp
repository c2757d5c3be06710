/*
 * Describes the program's menus as one table of commands, each with its name, parent menu, text,
 * shortcuts and the functions it runs. Small builders fill the fields that a kind of entry needs,
 * and commandes() assembles them once, in menu order. Entries hold no state of the form: handlers,
 * check marks and lists receive the TForm1 when they are called. commande() finds an entry by
 * name, and lettres_menus() picks a distinct letter for the top-level menus where one is free.
 */
#include "app/commandes.h"

#include <stdexcept>

#include "app/gestes.h"

namespace korvane {

using Sorte = Commande::Sorte;

namespace {

// The fields common to all kinds, set in one place for the builders below; whatever a kind does
// not set keeps the default of Commande. Strings come by value and are moved on, so a temporary is
// not copied again.
Commande rangee(Sorte sorte, std::string nom, std::string dans, std::string texte) {
    Commande c;
    c.sorte = sorte;
    c.nom = std::move(nom);
    c.menu = std::move(dans);
    c.texte = std::move(texte);
    return c;
}

} // namespace

// `dans` names the parent menu. It is empty for a top-level menu, which is how lettres_menus()
// tells one from a submenu.
Commande menu(std::string nom, std::string texte, std::string dans) {
    return rangee(Sorte::menu, std::move(nom), std::move(dans), std::move(texte));
}

// A separator has a name like other entries, so commande() can find it too; its text is a plain
// dash.
Commande separateur(std::string nom, std::string dans) {
    return rangee(Sorte::separateur, std::move(nom), std::move(dans), "-");
}

// `evenement` is the handler's name as text, kept beside the function itself. Nothing here checks
// that the two agree, so a renamed handler needs both changed unless the table's macro writes
// them.
Commande article(std::string nom, std::string dans, std::string texte, std::string evenement,
                 std::function<void(TForm1&)> gestionnaire, std::vector<std::string> raccourcis) {
    Commande c = rangee(Sorte::commande, std::move(nom), std::move(dans), std::move(texte));
    c.raccourcis = std::move(raccourcis);
    c.evenement = std::move(evenement);
    c.gestionnaire = std::move(gestionnaire);
    return c;
}

// `coche` is a function and not a stored flag: it reads the form's current state when asked, so a
// mark cannot drift from the setting it shows, provided it is asked again after a change.
Commande option(std::string nom, std::string dans, std::string texte, std::string evenement,
                std::function<void(TForm1&)> gestionnaire, std::function<bool(const TForm1&)> coche,
                std::vector<std::string> raccourcis) {
    Commande c = article(std::move(nom), std::move(dans), std::move(texte), std::move(evenement),
                         std::move(gestionnaire), std::move(raccourcis));
    // article() has marked this as a plain command; the kind must be changed after that call.
    c.sorte = Sorte::option;
    c.coche = std::move(coche);
    return c;
}

// A list has no handler of its own: each entry that `entrees` returns carries its action.
// `entrees` takes the form, so the contents can be computed afresh at each call, and `vide` is the
// text for a list without entries.
Commande liste(std::string nom, std::string dans, std::string texte, std::string evenement,
               std::function<std::vector<EntreeListe>(const TForm1&)> entrees, std::string vide) {
    Commande c = rangee(Sorte::liste, std::move(nom), std::move(dans), std::move(texte));
    c.evenement = std::move(evenement);
    c.entrees = std::move(entrees);
    c.vide = std::move(vide);
    return c;
}

namespace {

// The games to resume, newest first, each by its grid, mode and time; each entry brings back
// the game it showed when the menu opened.
std::vector<EntreeListe> parties_a_reprendre(const TForm1& forme) {
    // In the loop, the label is made before the game is moved into the entry's action; the other
    // way round it would describe a moved-from game. Each action owns its game, so it still works
    // if the form's list changes meanwhile.
    std::vector<EntreeListe> entrees;
    for (PartieRecente& partie : forme.parties_a_reprendre()) {
        std::string libelle = libelle_partie(partie);
        entrees.push_back({std::move(libelle),
                           [sauvee = std::move(partie)](TForm1& f) { f.reprend_partie(sauvee); }});
    }
    return entrees;
}

// An option of the "Affichage" menu: choosing it turns it on or off.
Commande option_affichage(const DescriptionOption& o) {
    // `membre` points to a member of the display settings, so the same two lambdas serve whichever
    // option is described. It is captured by value, leaving nothing that refers to `o` after the
    // return.
    return option(
        o.nom, "Affichage1", o.texte, "bascule_affichage",
        [membre = o.membre](TForm1& forme) { forme.bascule_affichage(membre); },
        [membre = o.membre](const TForm1& forme) { return forme.affichage.*membre; });
}

// "Nouvelle partie": the submenu of the levels, whose shortcut deals a grid of the level last
// chosen, the one its mark shows.
Commande nouvelle_partie() {
    // The entry stays of kind menu although it has a shortcut and a handler. Those fields are set
    // by hand because menu() does not take them.
    Commande c = menu("Nouvellepartie1", "Nouvelle partie", "Fichier1");
    c.raccourcis = {"Ctrl+N"};
    c.evenement = "Nouvellepartie1Click";
    c.gestionnaire = &TForm1::Nouvellepartie1Click;
    return c;
}

// A level of "Nouvelle partie": deals a grid of it, and is checked while it is the level last
// chosen; the levels are radio items, one of them always the one chosen.
Commande niveau(std::string nom, std::string texte, Niveau niveau) {
    // Inside this function `niveau` is the parameter, hiding the function's own name. The lambdas
    // copy it, so each item keeps its own level.
    Commande c = option(
        std::move(nom), "Nouvellepartie1", std::move(texte), "nouvelle_partie",
        [niveau](TForm1& forme) { forme.nouvelle_partie(niveau); },
        [niveau](const TForm1& forme) { return forme.niveau_choisi() == niveau; });
    // The shared group name is what ties the levels together; a level added without it would be an
    // ordinary option.
    c.groupe = "niveaux";
    return c;
}

// A symmetry of "Conception › Symétrie": chooses it, and is checked while it is the one chosen.
Commande symetrie(std::string nom, Symetrie s) {
    // The label comes from nom_symetrie(), so changing the wording there changes the menu as well.
    // The mark compares with the form's current choice, so choosing one symmetry unchecks the
    // previous one without any code for it.
    return option(
        std::move(nom), "Symetrie1", std::string(nom_symetrie(s)), "choisit_symetrie",
        [s](TForm1& forme) { choisit_symetrie(forme, s); },
        [s](const TForm1& forme) { return symetrie_choisie(forme) == s; });
}

// An item of "Conception › Transformer".
Commande transformation(std::string nom, std::string texte, SorteTransformation sorte) {
    // The items share the handler name "transformer" and differ by the kind captured here, so an
    // item is identified by its own name and not by its event.
    return article(std::move(nom), "Transformer1", std::move(texte), "transformer",
                   [sorte](TForm1& forme) { transformer(forme, sorte); });
}

} // namespace

// The handler's name written once, beside the method it names.
#define GESTIONNAIRE(nom) #nom, &TForm1::nom

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. Being const, it can be read without locking once built.
const std::vector<Commande>& commandes() {
    static const std::vector<Commande> table = [] {
        // An entry stands after the menu it names, and entries of one menu follow in the order
        // written. GESTIONNAIRE(Quitter1Click) expands to two arguments, "Quitter1Click" and
        // &TForm1::Quitter1Click; free functions such as `minimiser` have their name spelled out
        // instead. An entry's name need not match its handler's: "Jouer3" runs Jouer1Click.
        std::vector<Commande> t{
            menu("Fichier1", "Fichier"),
            article("Importer1", "Fichier1", "Importer", GESTIONNAIRE(Importer1Click)),
            nouvelle_partie(),
            niveau("Facile1", "Facile", Niveau::facile),
            niveau("Moyen1", "Moyen", Niveau::moyen),
            niveau("Difficile1", "Difficile", Niveau::difficile),
            niveau("Expert1", "Expert", Niveau::expert),
            niveau("Diabolique1", "Diabolique", Niveau::diabolique),
            article("Collergrille1", "Fichier1", "Coller une grille",
                    GESTIONNAIRE(Collergrille1Click), {"Ctrl+V"}),
            article("Ouvrirpartie1", "Fichier1", "Ouvrir une partie…",
                    GESTIONNAIRE(Ouvrirpartie1Click), {"Ctrl+O"}),
            liste("Reprendrepartie1", "Fichier1", "Reprendre la dernière partie", "reprend_partie",
                  parties_a_reprendre, "Aucune partie à reprendre"),
            article("Enregistrerpartie1", "Fichier1", "Enregistrer la partie…",
                    GESTIONNAIRE(Enregistrerpartie1Click), {"Ctrl+S"}),
            article("Enregistrergrille1", "Fichier1", "Enregistrer la grille…",
                    GESTIONNAIRE(Enregistrergrille1Click), {"Ctrl+Shift+S"}),
            article("Imprimer1", "Fichier1", "Imprimer…", GESTIONNAIRE(Imprimer1Click), {"Ctrl+P"}),
            article("Exporter1", "Fichier1", "Exporter…", GESTIONNAIRE(Exporter1Click)),
            separateur("Quitter2", "Fichier1"),
            article("Quitter1", "Fichier1", "Quitter", GESTIONNAIRE(Quitter1Click)),

            menu("Jeu1", "Jeu"),
            article("Affichesolution1", "Jeu1", "Affiche solution",
                    GESTIONNAIRE(Affichesolution1Click)),
            article("Rinitialiser1", "Jeu1", "Réinitialiser", GESTIONNAIRE(Rinitialiser1Click)),
            article("Remplirnotes1", "Jeu1", "Remplir les notes", GESTIONNAIRE(Remplirnotes1Click)),
            separateur("Annuler2", "Jeu1"),
            article("Annuler1", "Jeu1", "Annuler", GESTIONNAIRE(Annuler1Click), {"Ctrl+Z"}),
            article("Retablir1", "Jeu1", "Rétablir", GESTIONNAIRE(Retablir1Click),
                    {"Ctrl+Shift+Z", "Ctrl+Y"}),
            separateur("Verifiervaleurs2", "Jeu1"),
            article("Indice1", "Jeu1", "Indice", GESTIONNAIRE(Indice1Click), {"Ctrl+I"}),
            article("Appliquerindice1", "Jeu1", "Appliquer l'indice",
                    GESTIONNAIRE(Appliquerindice1Click)),
            article("Cheminresolution1", "Jeu1", "Chemin de résolution", "chemin_de_resolution",
                    chemin_de_resolution),
            article("Verifiervaleurs1", "Jeu1", "Vérifier mes valeurs",
                    GESTIONNAIRE(Verifiervaleurs1Click)),
            separateur("Statistiques2", "Jeu1"),
            article("Statistiques1", "Jeu1", "Statistiques", "statistiques", statistiques),

            menu("Coception1", "Conception"),
            article("Nouvellegrille1", "Coception1", "Nouvelle grille",
                    GESTIONNAIRE(Nouvellegrille1Click)),
            article("Modifiergrille1", "Coception1", "Modifier grille",
                    GESTIONNAIRE(Modifiergrille1Click)),
            separateur("Jouer2", "Coception1"),
            article("Jouer3", "Coception1", "Jouer", GESTIONNAIRE(Jouer1Click)),
            separateur("Verifiergrille2", "Coception1"),
            article("Verifiergrille1", "Coception1", "Vérifier la grille",
                    GESTIONNAIRE(Verifiergrille1Click)),
            article("Rendreunique1", "Coception1", "Rendre unique", "rendre_unique", rendre_unique),
            article("Minimiser1", "Coception1", "Minimiser", "minimiser", minimiser),
            menu("Transformer1", "Transformer", "Coception1"),
            transformation("Quartdetour1", "Tourner d'un quart de tour",
                           SorteTransformation::quart_de_tour),
            transformation("Miroirgauchedroite1", "Miroir gauche-droite",
                           SorteTransformation::miroir_gauche_droite),
            transformation("Miroirhautbas1", "Miroir haut-bas",
                           SorteTransformation::miroir_haut_bas),
            transformation("Diagonale1", "Reflet sur la diagonale", SorteTransformation::diagonale),
            transformation("Bandes1", "Échanger deux bandes…", SorteTransformation::bandes),
            transformation("Piles1", "Échanger deux piles…", SorteTransformation::piles),
            transformation("Lignes1", "Échanger deux lignes d'une bande…",
                           SorteTransformation::lignes),
            transformation("Colonnes1", "Échanger deux colonnes d'une pile…",
                           SorteTransformation::colonnes),
            transformation("Chiffres1", "Renuméroter les chiffres…", SorteTransformation::chiffres),
            separateur("Symetrie2", "Coception1"),
            menu("Symetrie1", "Symétrie", "Coception1"),
            symetrie("Symetrieaucune1", Symetrie::aucune),
            symetrie("Symetriedemitour1", Symetrie::demi_tour),
            symetrie("Symetriequart1", Symetrie::quart_de_tour),
            symetrie("Symetriediagonale1", Symetrie::diagonale),
            symetrie("Symetriemiroir1", Symetrie::miroir),
            option("Analysedirect1", "Coception1", "Analyse en direct", "bascule_analyse_en_direct",
                   bascule_analyse_en_direct, analyse_en_direct),

            menu("Affichage1", "Affichage"),
        };
        // One item per described option, so an option added to `options_affichage` gets its item
        // without a change here. The loop runs at this point, between the two halves of the table,
        // to put the options right after their menu's entry and before the separator that closes
        // them.
        for (const DescriptionOption& o : options_affichage) t.push_back(option_affichage(o));
        t.insert(t.end(),
                 {
                     separateur("Toutconfort2", "Affichage1"),
                     article("Toutconfort1", "Affichage1", "Tout le confort de jeu",
                             "tout_le_confort", tout_le_confort),
                     menu("Aide1", "Aide"),
                     article("Premierspas1", "Aide1", "Premiers pas", "premiers_pas", premiers_pas),
                     article("Raccourcis1", "Aide1", "Raccourcis clavier", "raccourcis_clavier",
                             raccourcis_clavier),
                     article("Techniques1", "Aide1", "Techniques", "techniques", techniques),
                     separateur("Apropos2", "Aide1"),
                     article("Apropos1", "Aide1", "À propos de Korvane", "a_propos", a_propos),
                 });
        return t;
    }();
    return table;
}

#undef GESTIONNAIRE

// A plain search from the start, so if two entries had the same name only the first could be
// found: names must stay unique. An unknown name throws instead of returning an empty command, and
// the reference returned stays valid, as the table is never rebuilt.
const Commande& commande(const std::string& nom) {
    for (const Commande& c : commandes())
        if (c.nom == nom) return c;
    throw std::out_of_range("pas de commande " + nom);
}

// Menus choose in table order, each taking the first letter of its text that no earlier one holds.
// With this table, Fichier, Jeu, Conception and Affichage take F, J, C and A; Aide finds A taken
// and gets I. Moving or renaming a menu can therefore change the letters of those after it.
std::vector<LettreMenu> lettres_menus(const std::vector<Commande>& table) {
    std::vector<LettreMenu> lettres;
    // The letters already given, in capitals, so that "a" and "A" count as the same key.
    std::string prises;
    for (const Commande& c : table) {
        // Submenus are passed over: they have a parent, and take no letter away from the top-level
        // menus.
        if (c.sorte != Sorte::menu || !c.menu.empty()) continue;
        // Listed even if no letter turns out to be free; `lettre` then keeps its initial value.
        LettreMenu l{c.nom, c.texte};
        // Plain letters only: an accented one has no key of its own on every keyboard.
        for (const char car : c.texte) {
            // Only a to z is converted. The bytes of an accented UTF-8 character fall outside both
            // ranges, so the test below skips them one by one.
            const char majuscule =
                car >= 'a' && car <= 'z' ? static_cast<char>(car - 'a' + 'A') : car;
            if (majuscule >= 'A' && majuscule <= 'Z' &&
                prises.find(majuscule) == std::string::npos) {
                // Recorded in both places before leaving the loop: the menu gets its letter, and
                // later menus see it as taken.
                l.lettre = majuscule;
                prises += majuscule;
                break;
            }
        }
        lettres.push_back(std::move(l));
    }
    return lettres;
}

} // namespace korvane
