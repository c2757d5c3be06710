// "Vérifier la grille" and "Vérifier mes valeurs": checks that write no file, mark the cells they
// point at until the next event that is not a pointer move or a paint, and say what they found.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "app/tform1.h"
#include "model/grille.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {

namespace {

using Marques = std::array<Surlignage, nombre_cases>;

const char* const sans_grille = "Il n'y a pas de grille à vérifier.";

bool au_moins_une(const std::array<bool, nombre_cases>& cases) {
    return std::find(cases.begin(), cases.end(), true) != cases.end();
}

// "1 valeur fausse", "2 valeurs fausses".
std::string compte(int nombre, const char* singulier, const char* pluriel) {
    return std::to_string(nombre) + " " + (nombre == 1 ? singulier : pluriel);
}

// "Difficulté : 4.2 (XY-wing)": the hardest step that reasoning from the givens needs.
std::string texte_note(const ListeTextes& grille) {
    std::array<std::uint8_t, nombre_cases> donnees{};
    for (int i = 0; i < nombre_cases; ++i)
        if (const std::string& code = grille.lit(i); est_donnee(code))
            donnees[static_cast<size_t>(i)] = static_cast<std::uint8_t>(chiffre_decide(code));
    const Note note = note_grille(donnees);
    return std::string("Difficulté : ") + (note.resolue ? "" : "au moins ") +
           texte_difficulte(note.difficulte) + " (" + nom_technique(note.technique) + ")";
}

} // namespace

void TForm1::pose_surlignage(const std::array<Surlignage, 81>& marques) {
    surlignage_pose_ = true;
    surlignage_ = marques;
}

void TForm1::efface_surlignage_perime() {
    if (evenement_passif_ || surlignage_pose_) return;
    surlignage_.fill(Surlignage::aucun);
}

void TForm1::Verifiergrille1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg(sans_grille, TypeMessage::Information, OK);
        return;
    }
    Marques marques{};
    const std::array<bool, nombre_cases> conflits =
        cases_en_conflit(partie.grille, Decidees::donnees);
    if (au_moins_une(conflits)) {
        for (size_t i = 0; i < marques.size(); ++i)
            if (conflits[i]) marques[i] = Surlignage::conflit;
        pose_surlignage(marques);
        boite().message_dlg("La grille contient des données en conflit", TypeMessage::Avertissement,
                            OK);
        return;
    }

    const Completions trouvees = completions_des_donnees(partie.grille);
    if (trouvees.nombre < 2) {
        pose_surlignage(marques);
        if (trouvees.nombre == 0)
            boite().message_dlg("La grille n'a aucune solution", TypeMessage::Avertissement, OK);
        else
            boite().message_dlg("La grille a une solution unique\n" + texte_note(partie.grille),
                                TypeMessage::Information, OK);
        return;
    }
    // A given taken from any of these cells rules one of the two solutions out.
    int differentes = 0;
    for (size_t i = 0; i < marques.size(); ++i)
        if (trouvees.premiere[i] != trouvees.seconde[i]) {
            marques[i] = Surlignage::ambigu;
            ++differentes;
        }
    pose_surlignage(marques);
    boite().message_dlg("La grille a plusieurs solutions : " +
                            (differentes == 1 ? std::string("1 case diffère")
                                              : std::to_string(differentes) + " cases diffèrent") +
                            " entre deux d'entre elles",
                        TypeMessage::Avertissement, OK);
}

void TForm1::Verifiervaleurs1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg(sans_grille, TypeMessage::Information, OK);
        return;
    }
    Marques marques{};
    // Givens in conflict are marked too, but only the player's values count as errors.
    int en_conflit = 0;
    const std::array<bool, nombre_cases> conflits =
        cases_en_conflit(partie.grille, Decidees::donnees_et_valeurs);
    for (int i = 0; i < nombre_cases; ++i) {
        if (!conflits[static_cast<size_t>(i)]) continue;
        marques[static_cast<size_t>(i)] = Surlignage::conflit;
        if (!est_donnee(partie.grille.lit(i))) ++en_conflit;
    }

    // Values are compared with the solution only when the givens settle it.
    int fausses = 0;
    std::string remarque;
    if (au_moins_une(cases_en_conflit(partie.grille, Decidees::donnees))) {
        remarque = "La grille contient des données en conflit : les valeurs ne sont pas comparées "
                   "à une solution.";
    } else if (const Completions trouvees = completions_des_donnees(partie.grille);
               trouvees.nombre != 1) {
        remarque = "La grille n'a pas de solution unique : les valeurs ne sont pas comparées à une "
                   "solution.";
    } else {
        for (int i = 0; i < nombre_cases; ++i) {
            const std::string& code = partie.grille.lit(i);
            Surlignage& marque = marques[static_cast<size_t>(i)];
            if (code.empty() || code[0] != '2' || marque != Surlignage::aucun) continue;
            const int valeur = chiffre_decide(code);
            if (valeur == 0 || valeur == trouvees.premiere[static_cast<size_t>(i)]) continue;
            marque = Surlignage::fausse;
            ++fausses;
        }
    }
    pose_surlignage(marques);

    std::string texte;
    if (en_conflit > 0) texte = compte(en_conflit, "valeur en conflit", "valeurs en conflit");
    if (fausses > 0)
        texte += (texte.empty() ? "" : ", ") + compte(fausses, "valeur fausse", "valeurs fausses");
    if (texte.empty()) texte = "Aucune erreur pour l'instant";
    if (!remarque.empty()) texte += "\n" + remarque;
    const bool marquee = std::any_of(marques.begin(), marques.end(),
                                     [](Surlignage marque) { return marque != Surlignage::aucun; });
    boite().message_dlg(texte, marquee ? TypeMessage::Avertissement : TypeMessage::Information, OK);
}

} // namespace korvane
