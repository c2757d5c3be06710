// The record per level: what the session counts, the file it is kept in, and the dialog's table.
#include "app/statistiques.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <utility>

#include "app/chronometre.h"
#include "app/gestes.h"
#include "io/fichier_statistiques.h"
#include "io/fichiers.h"
#include "model/grille.h"
#include "solver/verification.h"

namespace korvane {

namespace {

// A grid as the record knows it: its name and its givens. A new deal of the same seed is told
// apart by `commence`.
std::string cle(const Partie& partie) {
    std::string texte = partie.nom_grille;
    texte += '\n';
    for (const std::string& code : partie.grille.entrees())
        texte += est_donnee(code) && code.size() == 2 ? code[1] : '0';
    return texte;
}

constexpr const char* en_memoire =
    "\n\nLes statistiques de cette session sont gardées en mémoire seulement.";

} // namespace

bool grille_finie(const Partie& partie) {
    if (!partie.grille_presente || partie.mode_conception || partie.grille.nombre() != nombre_cases)
        return false;
    // Cheap first: a cell still open is the common case, at every tick of the clock.
    for (const std::string& code : partie.grille.entrees())
        if (est_ouverte(code)) return false;
    return avancement(partie.grille) == Avancement::resolue;
}

std::optional<Niveau> niveau_de_partie(const Partie& partie) {
    const std::string& nom = partie.nom_grille;
    for (int n = 0; n < nombre_niveaux; ++n) {
        const Niveau niveau = static_cast<Niveau>(n);
        const std::string prefixe = std::string(nom_niveau(niveau)) + " n° ";
        if (!nom.starts_with(prefixe)) continue;
        const std::string_view graine = std::string_view(nom).substr(prefixe.size());
        // A seed as nom_tirage writes it: decimal, no leading zero, at most 20 digits.
        if (graine.empty() || graine.size() > 20 || (graine[0] == '0' && graine.size() > 1))
            return std::nullopt;
        for (const char c : graine)
            if (c < '0' || c > '9') return std::nullopt;
        return niveau;
    }
    return std::nullopt;
}

TableauStatistiques tableau_statistiques(const Statistiques& statistiques) {
    TableauStatistiques tableau;
    tableau.colonnes = {"Niveau",         "Commencées",   "Finies",
                        "Meilleur temps", "Temps médian", "Indices"};
    const auto duree = [](std::optional<long long> secondes) {
        return secondes ? texte_duree(*secondes) : std::string("—");
    };
    for (int n = 0; n < nombre_niveaux; ++n) {
        const StatistiquesNiveau& s = statistiques.niveaux[static_cast<std::size_t>(n)];
        tableau.rangees.push_back({std::string(nom_niveau(static_cast<Niveau>(n))),
                                   std::to_string(s.commencees), std::to_string(s.finies),
                                   duree(s.meilleur), duree(temps_median(s)),
                                   std::to_string(s.indices)});
    }
    tableau.remarque =
        "Seules les grilles tirées par niveau (Nouvelle partie) sont comptées. Les temps sont "
        "ceux des grilles finies avec le Chronomètre en marche du début à la fin ; le temps "
        "médian porte sur les 10\u00a0000 derniers de chaque niveau.";
    static_assert(temps_gardes_max == 10'000, "the remark names the number");
    return tableau;
}

void CarnetStatistiques::active(std::string chemin) {
    chemin_ = std::move(chemin);
    en_memoire_ = false;
}

void CarnetStatistiques::avertit(std::string texte) {
    // The first reason is the one told; the next are its consequences.
    if (!avertissement_) avertissement_ = std::move(texte);
}

std::optional<std::string> CarnetStatistiques::prend_avertissement() {
    return std::exchange(avertissement_, std::nullopt);
}

Statistiques CarnetStatistiques::charge() {
    if (chemin_.empty() || en_memoire_) return memoire_;
    try {
        if (examine_fichier(chemin_, taille_max_statistiques) == EtatFichier::absent)
            return memoire_ = {};
        return memoire_ = lit_statistiques(chemin_);
    } catch (const ErreurContenu& refus) {
        // A damaged record never stops play, and is never lost: it goes aside, whole, and a
        // new one starts.
        try {
            const std::string ailleurs = met_de_cote(chemin_);
            avertit("Les statistiques n'ont pas pu être lues : " + std::string(refus.what()) +
                    "\n\nLe fichier est mis de côté sous " + ailleurs +
                    " et de nouvelles statistiques commencent.");
            return memoire_ = {};
        } catch (const Erreur& echec) {
            en_memoire_ = true;
            avertit("Les statistiques n'ont pas pu être lues : " + std::string(refus.what()) +
                    "\n\n" + echec.what() + en_memoire);
            return memoire_ = {};
        }
    } catch (const Erreur& echec) {
        // Something that is no file stands at its name, or it cannot be read: it is left as it
        // is.
        en_memoire_ = true;
        avertit("Les statistiques n'ont pas pu être lues : " + std::string(echec.what()) +
                en_memoire);
        return memoire_;
    }
}

void CarnetStatistiques::enregistre(const Statistiques& statistiques) {
    memoire_ = statistiques;
    if (chemin_.empty() || en_memoire_) return;
    try {
        std::error_code ignore;
        std::filesystem::create_directories(std::filesystem::path(chemin_).parent_path(), ignore);
        enregistre_statistiques(chemin_, statistiques);
    } catch (const Erreur& echec) {
        en_memoire_ = true;
        avertit("Les statistiques n'ont pas pu être enregistrées : " + std::string(echec.what()) +
                en_memoire);
    }
}

Statistiques CarnetStatistiques::lit() {
    return charge();
}

void CarnetStatistiques::efface() {
    memoire_ = {};
    if (chemin_.empty() || en_memoire_) return;
    if (::unlink(chemin_.c_str()) != 0 && errno != ENOENT) {
        const int code = errno;
        en_memoire_ = true;
        avertit(std::string(ErreurES("d'effacer", chemin_, code).what()) + en_memoire);
    }
}

void CarnetStatistiques::commence(Niveau niveau, const Partie& partie) {
    // A grid dealt again from the same seed is a new game of it.
    if (finie_ == cle(partie)) finie_.clear();
    if (sans_chronometre_ == cle(partie)) sans_chronometre_.clear();
    Statistiques s = charge();
    compte_un(s.niveaux[static_cast<std::size_t>(niveau)].commencees);
    enregistre(s);
}

void CarnetStatistiques::indice(const Partie& partie) {
    const auto niveau = niveau_de_partie(partie);
    if (!niveau) return;
    Statistiques s = charge();
    compte_un(s.niveaux[static_cast<std::size_t>(*niveau)].indices);
    enregistre(s);
}

void CarnetStatistiques::sans_chronometre(const Partie& partie) {
    if (!partie.grille_presente || !niveau_de_partie(partie) || grille_finie(partie)) return;
    sans_chronometre_ = cle(partie);
}

void CarnetStatistiques::finit(const Partie& partie, bool chronometre) {
    const auto niveau = niveau_de_partie(partie);
    if (!niveau) return;
    std::string grille = cle(partie);
    if (grille == finie_) return;
    Statistiques s = charge();
    StatistiquesNiveau& n = s.niveaux[static_cast<std::size_t>(*niveau)];
    compte_un(n.finies);
    if (chronometre && grille != sans_chronometre_) ajoute_temps(n, partie.temps);
    enregistre(s);
    finie_ = std::move(grille);
}

void statistiques(TForm1& session) {
    // Shown again after an erasure, or a refusal to erase, until the player closes it.
    while (session.boite().montre_statistiques(tableau_statistiques(session.statistiques.lit()))) {
        if (session.boite().message_dlg(
                "Effacer les statistiques de tous les niveaux ? Elles ne pourront pas être "
                "retrouvées.",
                TypeMessage::Avertissement, Oui | Non) == Oui)
            session.statistiques.efface();
    }
}

} // namespace korvane
