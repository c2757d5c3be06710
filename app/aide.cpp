// The "Aide" menu: the pages of help, and what the program is.
#include <string>

#include "app/clavier.h"
#include "app/commandes.h"
#include "app/gestes.h"
#include "app/page_aide.h"
#include "solver/exemples_techniques.h"
#include "version.h"

namespace korvane {

namespace {

// Replaces the characters HTML would read as markup. Working byte by byte suits UTF-8, whose
// longer sequences contain no ASCII byte, so accents pass unchanged. Quotes are kept, so the
// result is meant for text between tags and not for attribute values.
std::string echappe(const std::string& texte) {
    std::string s;
    // Each input character is looked at once, so the & of an added entity is not escaped again:
    // "a<b" gives "a&lt;b". Escaping the result a second time would show the entity itself on the
    // page.
    for (const char c : texte) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

// A name that opens a sentence or a heading takes a capital.
std::string capitale(std::string nom) {
    // In UTF-8 é is two bytes, so it is replaced as a string; changing the first byte alone would
    // break the letter. Otherwise only a plain a to z is raised, and an empty name, a digit or a
    // capital comes back as it was.
    if (nom.starts_with("é"))
        nom.replace(0, std::string("é").size(), "É");
    else if (!nom.empty() && nom[0] >= 'a' && nom[0] <= 'z')
        nom[0] = static_cast<char>(nom[0] - 'a' + 'A');
    return nom;
}

// What each technique says, in the engine's order; the techniques that share a name (the hidden
// single of a box and of a line) share their paragraph.
struct Explication {
    // Gives the paragraph its name through nom_technique and its anchor through its number.
    Technique technique;
    // Plain text, escaped when the page is built, so a tag written here would appear as such to
    // the reader.
    const char* texte;
};
// The order of the rows is that of the page and of its list of links. The wording depends on it:
// the direct techniques send the reader "plus bas" to a paragraph that must come later, and the
// wings on five and six cells refer back to the one on four. A technique without a row, or a row
// sharing its name, gets no paragraph.
constexpr Explication explications[] = {
    {Technique::derniere_case,
     "La seule case vide d'une ligne, d'une colonne ou d'un carré reçoit le seul chiffre qui y "
     "manque."},
    {Technique::singleton_cache_carre,
     "Dans un carré, une ligne ou une colonne, un chiffre n'a plus qu'une case possible : il y "
     "va, même si la case a d'autres candidats."},
    {Technique::pointage_direct,
     "Un pointage (plus bas) retire un chiffre de quelques cases, et ce chiffre n'a alors plus "
     "qu'une place dans une unité : il y va."},
    {Technique::ligne_carre_direct,
     "Une interaction ligne-carré (plus bas) retire un chiffre de quelques cases, et ce chiffre "
     "n'a alors plus qu'une place dans une unité : il y va."},
    {Technique::paire_cachee_directe,
     "Une paire cachée (plus bas) libère une case de ses autres candidats, et un chiffre n'a "
     "alors plus qu'une place : il y va."},
    {Technique::singleton_nu,
     "Une case n'a plus qu'un candidat : ses voisins de ligne, de colonne et de carré ont pris "
     "tous les autres chiffres. Elle reçoit celui-là."},
    {Technique::triplet_cache_direct,
     "Un triplet caché (plus bas) libère des cases de leurs autres candidats, et un chiffre n'a "
     "alors plus qu'une place : il y va."},
    {Technique::pointage,
     "Dans un carré, un chiffre ne peut aller que sur une même ligne (ou une même colonne) : "
     "quelle que soit sa place, il occupera cette ligne, et il est retiré du reste de la ligne, "
     "hors du carré."},
    {Technique::ligne_carre,
     "Dans une ligne (ou une colonne), un chiffre ne peut aller que dans un même carré : il est "
     "retiré des autres cases de ce carré."},
    {Technique::paire_nue,
     "Deux cases d'une unité n'ont que les deux mêmes candidats : ces deux chiffres iront dans "
     "ces deux cases, et sont retirés des autres cases de l'unité."},
    {Technique::x_wing,
     "Dans deux lignes, un chiffre n'a que deux places, sur les deux mêmes colonnes : il occupe "
     "ces colonnes aux croisements, et il est retiré du reste des deux colonnes (de même en "
     "échangeant lignes et colonnes)."},
    {Technique::paire_cachee,
     "Dans une unité, deux chiffres n'ont que les deux mêmes cases : ces deux cases leur "
     "reviennent et perdent leurs autres candidats."},
    {Technique::triplet_nu,
     "Trois cases d'une unité n'ont, à elles trois, que trois candidats : ces chiffres sont "
     "retirés des autres cases de l'unité."},
    {Technique::swordfish,
     "Le X-wing sur trois lignes : un chiffre n'y a de places que dans les trois mêmes colonnes, "
     "et il est retiré du reste de ces colonnes."},
    {Technique::triplet_cache,
     "Dans une unité, trois chiffres n'ont que les trois mêmes cases : ces cases perdent leurs "
     "autres candidats."},
    {Technique::deux_liens_forts,
     "Un lien fort relie les deux seules places d'un chiffre dans une unité : l'une des deux le "
     "porte. Deux liens forts du même chiffre, reliés par un lien faible, ont un bout vrai : le "
     "chiffre est retiré des cases qui voient les deux bouts (gratte-ciel, cerf-volant)."},
    {Technique::xy_wing,
     "Un pivot à deux candidats XY voit deux pinces XZ et YZ : quel que soit le chiffre du "
     "pivot, l'une des pinces vaut Z, qui est retiré des cases voyant les deux pinces."},
    {Technique::xyz_wing,
     "Comme l'XY-wing, avec un pivot à trois candidats XYZ : Z est retiré des cases qui voient "
     "le pivot et les deux pinces."},
    {Technique::rectangle_unicite,
     "Quatre cases sur deux lignes, deux colonnes et deux carrés ne peuvent garder toutes les "
     "deux mêmes candidats : la grille aurait alors deux solutions. Un candidat est retiré pour "
     "l'éviter."},
    {Technique::quadruplet_nu,
     "Quatre cases d'une unité n'ont, à elles quatre, que quatre candidats : ces chiffres sont "
     "retirés des autres cases de l'unité."},
    {Technique::jellyfish, "Le X-wing sur quatre lignes et quatre colonnes."},
    {Technique::trois_liens_forts,
     "Trois liens forts du même chiffre reliés bout à bout : l'un des deux bouts de la chaîne "
     "porte le chiffre, qui est retiré des cases qui les voient tous les deux."},
    {Technique::quadruplet_cache,
     "Dans une unité, quatre chiffres n'ont que les quatre mêmes cases : ces cases perdent leurs "
     "autres candidats."},
    {Technique::aile_4,
     "Quatre cases qui ne portent, à elles quatre, que quatre chiffres, où chacun sauf un, Z, "
     "n'a que des places qui se voient : Z va forcément dans l'une d'elles, et il est retiré des "
     "cases qui voient toutes celles qui le portent."},
    {Technique::bug,
     "Toutes les cases vides ont deux candidats sauf une : celle-là reçoit le candidat qui "
     "apparaît trois fois dans ses unités, sinon la grille aurait plusieurs solutions."},
    {Technique::aile_5, "La même idée que le WXYZ-wing, sur cinq cases et cinq chiffres."},
    {Technique::aile_6, "La même idée que le WXYZ-wing, sur six cases et six chiffres."},
    {Technique::cycle_y,
     "Une boucle de cases à deux candidats, chacune reliée à la suivante par un chiffre "
     "commun : les candidats qui voient les deux bouts d'un lien de la boucle sont retirés."},
    {Technique::cycle,
     "Une boucle qui alterne liens forts et liens faibles : chaque lien faible est alors fort, et "
     "les candidats qui en voient les deux bouts sont retirés."},
    {Technique::x_chaine,
     "On suppose un chiffre dans une case et on suit ses conséquences sur ce seul chiffre : si "
     "elles se contredisent, la supposition est fausse."},
    {Technique::xy_chaine,
     "Une chaîne de cases à deux candidats : si le premier chiffre est faux, le suivant est vrai, "
     "et ainsi de suite jusqu'à une contradiction, qui écarte le chiffre supposé."},
    {Technique::chaine_forcee,
     "Une chaîne qui alterne « si ce candidat est vrai, celui-là est faux » et « si celui-ci est "
     "faux, celui-là est vrai », sur plusieurs chiffres, jusqu'à une contradiction ou une "
     "conclusion."},
    {Technique::nishio,
     "On suppose un chiffre dans une case et on pose toutes les places qu'il lui reste ensuite ; "
     "si cela mène à une contradiction, il n'y va pas."},
    {Technique::chaines_case,
     "Chaque candidat d'une case, supposé vrai à son tour, mène à la même conclusion : elle est "
     "donc vraie."},
    {Technique::chaines_unite,
     "Chaque place d'un chiffre dans une unité, supposée à son tour, mène à la même "
     "conclusion : elle est donc vraie."},
    {Technique::chaine_dynamique,
     "Des chaînes forcées où chaque chiffre trouvé en route compte pour la suite."},
    {Technique::chaines_imbriquees,
     "Des chaînes forcées dont chaque lien peut lui-même reposer sur d'autres chaînes."},
};

} // namespace

std::string ancre_technique(const std::string& nom) {
    // Rows are matched by name and not by technique, so techniques that share a name lead to the
    // same paragraph. The anchor uses the number, which keeps spaces and accents out of the link.
    for (const Explication& e : explications)
        if (nom == nom_technique(e.technique))
            return "technique-" + std::to_string(static_cast<int>(e.technique));
    // A name that no row bears has no paragraph to point to, and its anchor is empty.
    return {};
}

std::string touches_lisibles(const std::string& raccourci) {
    std::string s = raccourci;
    // The search starts over after each replacement and ends because "Maj" does not contain
    // "Shift", whose length is the 5 below. "Ctrl+Shift+Z" becomes "Ctrl+Maj+Z".
    for (std::string::size_type i; (i = s.find("Shift")) != std::string::npos;)
        s.replace(i, 5, "Maj");
    return s;
}

PageAide page_premiers_pas() {
    PageAide page;
    page.titre = "Premiers pas";
    // This text is already HTML and does not go through echappe, so a literal & or < must be
    // written as an entity. Its shortcuts and menu names are typed by hand, unlike those of
    // page_raccourcis, and the options listed for "Tout le confort de jeu" repeat the list in
    // tout_le_confort: a change there has to be made here too.
    page.html = R"(<h2>Premiers pas</h2>
<p><b>Une grille.</b> <i>Fichier › Nouvelle partie</i> tire une grille du niveau choisi, de
Facile à Diabolique ; Ctrl+N en tire une autre du même niveau. <i>Fichier › Importer</i> lit une
grille d'un fichier texte, <i>Coller une grille</i> (Ctrl+V) en prend une copiée d'une page web.</p>
<p><b>Les notes.</b> Cliquez une case pour la rendre courante (en argent), puis tapez des chiffres
séparés par des virgules : c'est une note (en vert), la liste des chiffres possibles de la case.
Retour arrière efface. <i>Jeu › Remplir les notes</i> écrit dans chaque case vide les chiffres
que sa ligne, sa colonne et son carré laissent.</p>
<p><b>Poser une valeur.</b> Quand la note d'une case ne garde qu'un chiffre, un double clic sur
la case le pose comme valeur (en bleu). Korvane vous félicite quand la grille est finie.
<i>Jeu › Annuler</i> (Ctrl+Z) et <i>Rétablir</i> (Ctrl+Y) reviennent d'un pas en arrière ou en
avant.</p>
<p><b>Jouer au clavier.</b> Avec <i>Affichage › Jouer au clavier</i>, les flèches déplacent la case
courante, un chiffre pose une valeur, Ctrl et un chiffre l'ajoute à la note ou l'en retire, Suppr
vide la case. F10, ou Alt et la lettre d'un menu, ouvre les menus ; les flèches les parcourent et
Entrée choisit (voir <i>Aide › Raccourcis clavier</i>).</p>
<p><b>Les options.</b> Le menu <i>Affichage</i> ajoute ce que l'on attend d'un jeu : notes en petits
chiffres, case courante et chiffres pareils surlignés, conflits en rouge, chronomètre, thème
sombre, plateau à la taille de la fenêtre. Toutes sont éteintes au départ ; <i>Affichage › Tout le
confort de jeu</i> allume d'un coup Jouer au clavier, Notes en petits chiffres, Signaler les
conflits, Surligner la case courante et Chronomètre. Chacune se coche et se décoche ensuite à part.</p>
<p><b>Les indices.</b> <i>Jeu › Indice</i> (Ctrl+I) ouvre un panneau à côté de la grille. Il signale
d'abord une valeur fausse ou une note qui écarte le bon chiffre ; sinon il donne la prochaine
étape de raisonnement, un peu plus à chaque Ctrl+I : où regarder, les candidats sur la grille,
l'explication, puis l'étape appliquée. Le bouton <i>Voir la technique</i> ouvre la technique de
l'étape dans <i>Aide › Techniques</i>. <i>Jeu › Chemin de résolution</i> montre toutes les étapes
jusqu'à la fin.</p>
<p><b>Garder sa partie.</b> La partie est enregistrée après chaque coup : <i>Fichier › Reprendre la
dernière partie</i> la retrouve. <i>Enregistrer la partie</i> (Ctrl+S) la garde dans un fichier de
votre choix ; <i>Imprimer</i> (Ctrl+P) et <i>Exporter</i> la mettent sur papier ou en image.</p>
<p><b>Concevoir.</b> <i>Conception › Nouvelle grille</i> : les chiffres tapés sont des données ;
<i>Vérifier la grille</i> dit si elle a une seule solution, et <i>Jouer</i> commence la partie.</p>
)";
    return page;
}

// Builds the menu and command rows from the table it is given, so a shortcut changed there shows
// on the page. The rows for the arrows, Entrée and Échap are fixed text.
PageAide page_raccourcis(const std::vector<Commande>& table) {
    PageAide page;
    page.titre = "Raccourcis clavier";
    std::string& h = page.html;
    h = "<h2>Raccourcis clavier</h2>\n<h3>Les menus</h3>\n<table cellpadding=\"3\">\n";
    // Both columns are escaped here, so callers pass plain text. The lambda appends through its
    // reference to page.html, which puts the rows in the order of the calls, inside whichever
    // table is open.
    const auto ligne = [&h](const std::string& touches, const std::string& effet) {
        h += "<tr><td><b>" + echappe(touches) + "</b></td><td>" + echappe(effet) + "</td></tr>\n";
    };
    const std::vector<LettreMenu> lettres = lettres_menus(table);
    // The test guards front(), which is undefined on an empty vector; without menus the F10 row is
    // left out.
    if (!lettres.empty()) ligne("F10", "ouvre le menu " + lettres.front().texte);
    for (const LettreMenu& l : lettres)
        if (l.lettre) ligne(std::string("Alt+") + l.lettre, "ouvre le menu " + l.texte);
    ligne("Flèches", "passent d'un menu à l'autre et d'une commande à l'autre");
    ligne("Entrée", "choisit la commande");
    ligne("Échap", "ferme le menu, une fenêtre d'aide ou un dialogue");
    h += "</table>\n<h3>Les commandes</h3>\n<table cellpadding=\"3\">\n";
    // Each command by its menu's path, as the menu bar shows it.
    const auto chemin = [&table](const Commande& c) {
        std::string s = c.texte;
        // Climbs from the command to its menu, then to that menu's own menu, until one has no
        // parent, adding each caption in front. A command "Indice" in a menu captioned "Jeu" gives
        // "Jeu › Indice". The climb ends only if the table's menus form no loop.
        for (std::string dans = c.menu; !dans.empty();) {
            const Commande* parent = nullptr;
            for (const Commande& m : table)
                if (m.nom == dans) parent = &m;
            // A menu name that the table does not hold ends the climb, and the path found so far
            // is used.
            if (!parent) break;
            s = parent->texte + " › " + s;
            dans = parent->menu;
        }
        return s;
    };
    for (const Commande& c : table) {
        // A command without a shortcut has nothing to show in this table; the menus themselves are
        // skipped the same way when they have none.
        if (c.raccourcis.empty()) continue;
        std::string touches;
        // The separator is added only once something is there, so one shortcut stands alone and
        // two read "Ctrl+Y ou Ctrl+Maj+Z".
        for (const std::string& r : c.raccourcis)
            touches += (touches.empty() ? "" : " ou ") + touches_lisibles(r);
        ligne(touches, chemin(c));
    }
    h += "</table>\n<h3>Jouer au clavier</h3>\n<p>Quand <i>Affichage › Jouer au clavier</i> est "
         "coché :</p>\n<table cellpadding=\"3\">\n";
    // These keys are not menu commands, so they come from a table of their own and not from the
    // commands.
    for (const DescriptionTouche& t : touches_jeu) ligne(t.touches, t.effet);
    h += "</table>\n<p>Sans cette option, les chiffres tapés écrivent une note et un double clic "
         "pose la valeur.</p>\n";
    return page;
}

PageAide page_techniques(const std::string& nom) {
    PageAide page;
    page.titre = "Techniques";
    // The anchor goes with the page as the place to open it at, and it is empty when the name
    // matches no paragraph.
    page.ancre = ancre_technique(nom);
    std::string& h = page.html;
    h = "<h2>Techniques</h2>\n<p>Les techniques des indices, de la plus simple à la plus "
        "difficile, avec leur cote (de 1,0 à environ 11) et un exemple pris d'une vraie grille. "
        "Sur la grille de l'exemple, les cases en bleu portent ce sur quoi l'étape s'appuie, "
        "celles en vert ce qu'elle conclut.</p>\n<ul>\n";
    // A first pass writes the links and a second the paragraphs. Both take their anchors from
    // ancre_technique, so a link and its heading cannot differ.
    for (const Explication& e : explications)
        h += "<li><a href=\"#" + ancre_technique(nom_technique(e.technique)) + "\">" +
             echappe(capitale(nom_technique(e.technique))) + "</a></li>\n";
    h += "</ul>\n";
    for (const Explication& e : explications) {
        const std::string nom_t = nom_technique(e.technique);
        h += "<h3><a name=\"" + ancre_technique(nom_t) + "\"></a>" + echappe(capitale(nom_t)) +
             "</h3>\n<p>" + echappe(e.texte) + "</p>\n";
        const ExempleTechnique* exemple = nullptr;
        // The loop has no early exit, so the last example of the very technique wins. For the
        // hidden single of a box, an example on a line is accepted if nothing was found before it,
        // and a later one on a box still replaces it.
        for (const ExempleTechnique& x : exemples_techniques())
            if (x.technique == e.technique ||
                (e.technique == Technique::singleton_cache_carre &&
                 x.technique == Technique::singleton_cache_ligne && !exemple))
                exemple = &x;
        // A technique without an example keeps its heading and explanation and simply gets no
        // picture.
        if (!exemple) continue;
        // The step is worked out again from the example each time the page is built, which is the
        // slow part of this function.
        const EtapeChemin etape = etape_exemple(*exemple);
        // The number in the image's address is the size of page.images before the push_back below,
        // hence the index the picture is about to get: the first is "plateau:0". Adding the
        // picture before this line would shift every reference by one.
        h += "<p><img src=\"plateau:" + std::to_string(page.images.size()) + "\"></p>\n<p><i>" +
             "Exemple (cote " + etape.cotation + ") :</i> " + echappe(etape.texte) + "</p>\n";
        page.images.push_back({etape.grille, etape.marques});
    }
    return page;
}

void a_propos(TForm1& session) {
    // Starting from a std::string makes each + a joining of strings, since two character pointers
    // cannot be added.
    session.boite().message_dlg(std::string("Korvane ") + KORVANE_VERSION +
                                    "\n\nSudoku : jouer, concevoir des grilles, trouver toutes "
                                    "les solutions et des indices expliqués.",
                                TypeMessage::Information, OK);
}

// The page is fixed text, ready at once, so it is shown without the wait used for the techniques.
void premiers_pas(TForm1& session) {
    session.boite().montre_page(page_premiers_pas());
}

// The page is built at each opening from the command table, so nothing has to be kept up to date
// between two openings.
void raccourcis_clavier(TForm1& session) {
    session.boite().montre_page(page_raccourcis(commandes()));
}

void techniques(TForm1& session) {
    // Declared outside the lambda, which fills it by reference, because it must still exist when
    // it is shown after the wait.
    PageAide page;
    // The examples' steps are found again by the engine: a chain's may take a moment.
    session.boite().attend([&page] { page = page_techniques(); }, {.titre = "Techniques"});
    session.boite().montre_page(page);
}

void technique_de_l_indice(TForm1& session) {
    // The name is copied before the wait, so the page is built for the hint shown when the command
    // was given, whatever happens to the panel meanwhile.
    const std::string nom = session.panneau_indice().technique;
    PageAide page;
    // Builds the same full page as the menu command does; the name only sets the anchor, so a hint
    // whose technique has no paragraph still opens the page.
    session.boite().attend([&page, &nom] { page = page_techniques(nom); }, {.titre = "Techniques"});
    session.boite().montre_page(page);
}

} // namespace korvane
