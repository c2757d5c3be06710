// The window drawn from the session's state: the board, and the status texts. Handlers only
// change the state; what they changed is drawn here at the end of the event, or before a dialog
// opens over it.
#include <string>

#include "app/conception.h"
#include "app/dessin_plateau.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

namespace {

// The order in which a full paint writes the panels.
constexpr int ordre_panneaux[4] = {0, 2, 1, 3};

} // namespace

StyleDessin TForm1::style_dessin() const {
    StyleDessin style;
    if (affichage.theme_sombre) style.palette = &Palette::sombre;
    if (affichage.taille_fenetre) {
        const Surface& surface = boite_.surface();
        style.geometrie = Geometrie::ajustee(surface.largeur(), surface.hauteur());
    }
    style.petits_chiffres = affichage.petits_chiffres;
    style.surligne_courante = affichage.surligne_courante;
    style.conflits = affichage.conflits;
    return style;
}

std::array<std::string, 4> TForm1::panneaux() const {
    const std::string coups = texte_nombre_coups(partie.coups.nombre());
    if (!partie.grille_presente) {
        // Design mode may be entered before any grid exists ("Modifier grille" at start).
        if (!partie.mode_conception) return {};
        return {texte_fixe(partie.nom_grille, 30), "Conception ", coups, ""};
    }
    // The last panel is design mode's; play leaves it as it was.
    return {texte_fixe(partie.nom_grille, 60),
            partie.mode_conception ? " Conception " : "   Jeu     ", coups,
            partie.mode_conception ? std::string(21, ' ') : montre_.panneaux[3]};
}

Surlignage TForm1::surlignage(int indice) const {
    for (const Surlignage& marque : surlignage_)
        if (marque != Surlignage::aucun) return surlignage_.at(static_cast<size_t>(indice));
    const Surlignage du_indice = marques_de_l_indice().at(static_cast<size_t>(indice));
    if (du_indice != Surlignage::aucun) return du_indice;
    return marque_de_l_analyse(*this, indice);
}

AspectCase TForm1::aspect(int indice, const ListeTextes& grille,
                          const std::array<Surlignage, nombre_cases>& marques,
                          const AccentCase& accent) const {
    const CaseDecodee cellule = decode_case(grille, indice);
    AspectCase a{cellule.genre,
                 cellule.contenu,
                 indice == partie.case_courante,
                 vue.montre_solution ? Surlignage::aucun : marques[static_cast<size_t>(indice)],
                 accent,
                 candidats_de_l_indice(indice)};
    // A hint's candidates take the place of what the cell shows.
    if (a.candidats.tous) {
        a.genre = genre_vide;
        a.contenu.clear();
    }
    return a;
}

void TForm1::dessine(int indice, const AspectCase& a, const StyleDessin& style) {
    Surface& surface = boite_.surface();
    if (!a.candidats.tous) {
        dessine_case(surface, indice, a.genre, a.contenu, a.courante, a.marque, style, a.accent);
        return;
    }
    // The candidates on the cell's own fill, so that their colours stand out; a framed mark
    // keeps its frame.
    const Surlignage cadre{nullptr, style.palette->marque(a.marque).cadre};
    dessine_case(surface, indice, a.genre, a.contenu, a.courante, cadre, style, a.accent);
    dessine_candidats(surface, indice, a.candidats,
                      fond_de_case(a.courante, cadre, style, a.accent), style);
}

std::array<Surlignage, nombre_cases> TForm1::marques() const {
    std::array<Surlignage, nombre_cases> m{};
    for (int i = 0; i < nombre_cases; ++i) m[static_cast<size_t>(i)] = surlignage(i);
    return m;
}

std::array<AspectCase, nombre_cases> TForm1::aspects() const {
    std::array<AspectCase, nombre_cases> a{};
    if (!partie.grille_presente) return a;
    // The marks are about the game grid, not about a solution being shown.
    const ListeTextes& grille = vue.montre_solution ? vue.grille_travail : partie.grille;
    std::array<AccentCase, nombre_cases> accent =
        accents(grille, partie.case_courante, style_dessin());
    marque_attente(*this, accent);
    const std::array<Surlignage, nombre_cases> m = marques();
    for (int i = 0; i < nombre_cases; ++i)
        a[static_cast<size_t>(i)] = aspect(i, grille, m, accent[static_cast<size_t>(i)]);
    return a;
}

void TForm1::FormPaint() {
    montre_.valide = false;
    if (!partie.grille_presente) {
        montre_.grille = false;
        montre_.style = style_dessin();
        montre_.valide = true;
        return;
    }
    const StyleDessin style = style_dessin();
    const std::array<AspectCase, nombre_cases> nouveaux = aspects();
    Surface& surface = boite_.surface();
    dessine_fond_et_lignes(surface, style);
    for (int i = 0; i < nombre_cases; ++i) {
        AspectCase& a = montre_.cases[static_cast<size_t>(i)];
        a = nouveaux[static_cast<size_t>(i)];
        dessine(i, a, style);
    }
    montre_.surimpression = surimpression();
    dessine_surimpression(surface, montre_.surimpression, style);
    const std::array<std::string, 4> textes = panneaux();
    for (int panneau : ordre_panneaux) {
        // A full paint in play mode leaves the design panel alone.
        if (panneau == 3 && !partie.mode_conception) continue;
        boite_.texte_panneau(panneau, textes[static_cast<size_t>(panneau)]);
        montre_.panneaux[static_cast<size_t>(panneau)] = textes[static_cast<size_t>(panneau)];
    }
    montre_.grille = true;
    montre_.solution = vue.montre_solution;
    montre_.style = style;
    montre_.valide = true;
}

void TForm1::montre_etat() {
    const StyleDessin style = style_dessin();
    const bool meme_fond = montre_.valide && montre_.grille == partie.grille_presente &&
                           montre_.style == style && montre_.solution == vue.montre_solution;
    if (!partie.grille_presente && !meme_fond) {
        // The board goes (the start undone, or the window's colours changed): the window colour,
        // and the status texts with it.
        montre_.valide = false;
        Surface& surface = boite_.surface();
        surface.couleur_pinceau(*style.palette->fond);
        surface.remplit_rectangle(0, 0, surface.largeur(), surface.hauteur());
        montre_.panneaux = {};
        for (int panneau = 0; panneau < 4; ++panneau) boite_.texte_panneau(panneau, "");
        montre_.grille = false;
        montre_.style = style;
        montre_.valide = true;
    } else if (partie.grille_presente && !meme_fond) {
        FormPaint();
        montre_indice();
        return;
    } else if (partie.grille_presente) {
        const std::array<AspectCase, nombre_cases> nouveaux = aspects();
        const bool change = nouveaux != montre_.cases;
        // What lies over the cells crosses them: it is drawn again with all of them.
        const Surimpression dessus = surimpression();
        if (dessus != montre_.surimpression || (change && !dessus.vide())) {
            FormPaint();
            montre_indice();
            return;
        }
        montre_.valide = false;
        for (int i = 0; i < nombre_cases; ++i) {
            AspectCase& montre = montre_.cases[static_cast<size_t>(i)];
            if (nouveaux[static_cast<size_t>(i)] == montre) continue;
            montre = nouveaux[static_cast<size_t>(i)];
            dessine(i, montre, style);
        }
        montre_.valide = true;
    }
    const std::array<std::string, 4> textes = panneaux();
    for (int panneau : ordre_panneaux) {
        std::string& montre = montre_.panneaux[static_cast<size_t>(panneau)];
        if (montre == textes[static_cast<size_t>(panneau)]) continue;
        montre = textes[static_cast<size_t>(panneau)];
        boite_.texte_panneau(panneau, montre);
    }
    montre_indice();
}

void TForm1::montre_indice() {
    const PanneauIndice panneau = panneau_indice();
    if (panneau == montre_.indice) return;
    montre_.indice = panneau;
    boite_.panneau_indice(panneau);
}

void TForm1::montre_etat_si_possible() {
    try {
        montre_etat();
    } catch (const std::exception&) {
        // Left to the next paint request, which reports it.
    }
}

BoiteOutils& TForm1::boite() {
    montre_etat_si_possible();
    return boite_;
}

} // namespace korvane
