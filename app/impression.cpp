// "Imprimer…" and "Exporter…": the grid on paper or in an image file, its name and level above
// it. The handlers choose what goes on the sheet; the toolkit draws it, with the same painting
// code as the board on screen.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "app/tform1.h"
#include "io/fichiers.h"
#include "model/conversion.h"
#include "model/grille.h"
#include "model/texte.h"
#include "solver/generation.h"
#include "solver/raisonnement.h"

namespace korvane {

std::optional<FormatExport> format_export(const std::string& chemin) {
    const size_t barre = chemin.rfind('/');
    const size_t point = chemin.rfind('.');
    if (point == std::string::npos || (barre != std::string::npos && point < barre)) return {};
    std::string extension = chemin.substr(point + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "pdf") return FormatExport::pdf;
    if (extension == "svg") return FormatExport::svg;
    if (extension == "png") return FormatExport::png;
    return {};
}

namespace {

constexpr const char* filtre_export = "PDF|*.pdf|SVG|*.svg|PNG|*.png";
constexpr const char* cle_cote_png = "export/cote_png";

// The level a rating falls in, by the bands the generator deals.
std::string texte_niveau(const ListeTextes& donnees) {
    std::array<std::uint8_t, nombre_cases> chiffres{};
    for (int i = 0; i < nombre_cases; ++i)
        if (const std::string& code = donnees.lit(i); est_donnee(code))
            chiffres[static_cast<size_t>(i)] = static_cast<std::uint8_t>(chiffre_decide(code));
    const Note note = note_grille(chiffres);
    if (note.solutions != 1) return "";
    if (!note.resolue) return "Difficulté : au moins " + texte_difficulte_fr(note.difficulte);
    for (int n = 0; n < nombre_niveaux; ++n) {
        const Bande b = bande(static_cast<Niveau>(n));
        if (b.min <= note.difficulte && note.difficulte <= b.max)
            return "Niveau : " + std::string(nom_niveau(static_cast<Niveau>(n))) + " (" +
                   texte_difficulte_fr(note.difficulte) + ")";
    }
    return "Difficulté : " + texte_difficulte_fr(note.difficulte);
}

bool a_du_jeu(const ListeTextes& grille) {
    for (int i = 0; i < grille.nombre(); ++i)
        if (const int genre = decode_case(grille, i).genre;
            genre == genre_valeur || genre == genre_notes)
            return true;
    return false;
}

// A file's name without its folder and extension ("facile" for "/home/x/facile.txt"); any
// other name as it is ("Facile n° 42").
std::string titre_de(const std::string& nom_grille) {
    std::string nom(sans_blancs(nom_grille));
    if (const size_t barre = nom.rfind('/'); barre != std::string::npos) {
        nom.erase(0, barre + 1);
        if (const size_t point = nom.rfind('.'); point != std::string::npos && point > 0)
            nom.erase(point);
    }
    return nom.empty() ? "Grille sans nom" : nom;
}

// The folder of a file, its last "/" included; "" (the working folder) for none.
std::string dossier_de(const std::string& chemin) {
    const size_t barre = chemin.rfind('/');
    return barre == std::string::npos ? "" : chemin.substr(0, barre + 1);
}

// A grid's name as a file's: a "/" or a control character would name another file or none.
std::string nom_de_fichier(const std::string& titre) {
    std::string nom = titre;
    for (char& c : nom)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '-';
    if (nom.starts_with('.')) nom.insert(0, "grille ");
    return nom;
}

} // namespace

Feuille TForm1::feuille() const {
    Feuille f;
    f.titre = titre_de(partie.nom_grille);
    f.complete = partie.grille;
    f.donnees = partie.grille;
    for (int i = 0; i < f.donnees.nombre(); ++i)
        if (decode_case(f.donnees, i).genre != genre_donnee) f.donnees.remplace(i, "0");
    f.niveau = texte_niveau(f.donnees);
    f.fichier = dossier_de(!chemin_grille_.empty() ? chemin_grille_ : chemin_partie_) +
                nom_de_fichier(f.titre);
    return f;
}

void TForm1::Imprimer1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à imprimer.", TypeMessage::Information, OK);
        return;
    }
    boite().imprime(feuille());
}

void TForm1::Exporter1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à exporter.", TypeMessage::Information, OK);
        return;
    }
    const Feuille f = feuille();
    const auto chemin = boite().dialogue_enregistrement(filtre_export, f.fichier + ".pdf");
    if (!chemin) return;
    const auto format = format_export(*chemin);
    if (!format) {
        boite().message_dlg("Impossible d'exporter vers « " + *chemin +
                                " » : le nom doit finir par .pdf, .svg ou .png.",
                            TypeMessage::Erreur, OK);
        return;
    }
    bool valeurs = false;
    if (a_du_jeu(f.complete)) {
        const Bouton reponse = boite().message_dlg("Exporter aussi vos valeurs et vos notes ?",
                                                   TypeMessage::Question, Oui | Non | Annuler);
        if (reponse == Annuler) return;
        valeurs = reponse == Oui;
    }
    int cote = cote_png_defaut;
    if (*format == FormatExport::png) {
        std::string texte = boite().reglage(cle_cote_png);
        if (texte.empty()) texte = std::to_string(cote_png_defaut);
        if (!boite().input_query("Exporter", "Côté de l'image en pixels :", texte)) return;
        const auto valeur = entier_depuis_texte(texte);
        if (!valeur || *valeur < cote_png_min || *valeur > cote_png_max) {
            boite().message_dlg("Côté invalide : « " + texte + " » (un nombre entier de " +
                                    std::to_string(cote_png_min) + " à " +
                                    std::to_string(cote_png_max) + " pixels).",
                                TypeMessage::Erreur, OK);
            return;
        }
        cote = *valeur;
        boite().ecrit_reglage(cle_cote_png, std::to_string(cote));
    }
    // Drawn whole in memory first: a failure leaves the earlier file as it was.
    ecrit_atomiquement(*chemin, boite().rend_feuille(f, valeurs, *format, cote));
}

} // namespace korvane
