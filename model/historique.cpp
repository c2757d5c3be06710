#include "model/historique.h"

#include <algorithm>

namespace korvane {

namespace {

std::size_t octets_de(const std::vector<std::pair<int, std::string>>& cases) {
    std::size_t n = 0;
    for (const auto& [i, code] : cases) n += sizeof(i) + sizeof(code) + code.capacity();
    return n;
}
std::size_t octets_de(const std::vector<std::string>& textes) {
    std::size_t n = 0;
    for (const std::string& texte : textes) n += sizeof(texte) + texte.capacity();
    return n;
}
std::size_t octets_de(const EntetePartie& entete) {
    return entete.code_entree.capacity() + entete.nom_grille.capacity();
}

} // namespace

void Historique::reinitialise(const Partie& partie) {
    pas_.clear();
    curseur_ = 0;
    octets_ = 0;
    present_ = partie;
}

bool Historique::note(const Partie& partie) {
    const std::vector<std::string>& grille = partie.grille.entrees();
    const std::vector<std::string>& avant = present_.grille.entrees();
    const std::vector<std::string>& coups = partie.coups.entrees();
    const std::vector<std::string>& coups_avant = present_.coups.entrees();
    const bool meme_reste = partie.mode_conception == present_.mode_conception &&
                            partie.nom_grille == present_.nom_grille &&
                            partie.grille_presente == present_.grille_presente;
    if (meme_reste && grille == avant && coups == coups_avant) {
        // The current cell alone moved: the present follows it, no step.
        static_cast<EntetePartie&>(present_) = partie;
        return false;
    }

    Pas pas;
    const std::size_t cases = std::max(grille.size(), avant.size());
    for (std::size_t i = 0; i < cases; ++i) {
        const bool a_avant = i < avant.size(), a_apres = i < grille.size();
        if (a_avant && a_apres && avant[i] == grille[i]) continue;
        if (a_avant) pas.cases_avant.emplace_back(static_cast<int>(i), avant[i]);
        if (a_apres) pas.cases_apres.emplace_back(static_cast<int>(i), grille[i]);
    }
    pas.longueur_avant = present_.grille.nombre();
    pas.longueur_apres = partie.grille.nombre();
    const auto [fin_avant, fin_apres] =
        std::mismatch(coups_avant.begin(), coups_avant.end(), coups.begin(), coups.end());
    pas.coups_communs = static_cast<std::size_t>(fin_avant - coups_avant.begin());
    pas.coups_avant.assign(fin_avant, coups_avant.end());
    pas.coups_apres.assign(fin_apres, coups.end());
    pas.avant = present_;
    pas.apres = partie;
    pas.octets = sizeof(Pas) + octets_de(pas.cases_avant) + octets_de(pas.cases_apres) +
                 octets_de(pas.coups_avant) + octets_de(pas.coups_apres) + octets_de(pas.avant) +
                 octets_de(pas.apres);

    // A new step forgets what could be redone.
    while (pas_.size() > curseur_) {
        octets_ -= pas_.back().octets;
        pas_.pop_back();
    }
    octets_ += pas.octets;
    pas_.push_back(std::move(pas));
    ++curseur_;
    pose(pas_.back(), true, present_);
    borne();
    return true;
}

void Historique::borne() {
    while (pas_.size() > 1 && (pas_.size() > pas_max_ || octets_ > octets_max_)) {
        octets_ -= pas_.front().octets;
        pas_.pop_front();
        --curseur_;
    }
}

void Historique::pose(const Pas& pas, bool vers_apres, Partie& partie) {
    const auto& cases = vers_apres ? pas.cases_apres : pas.cases_avant;
    const auto& coups = vers_apres ? pas.coups_apres : pas.coups_avant;
    const int longueur = vers_apres ? pas.longueur_apres : pas.longueur_avant;

    // In place: a long move log is not copied for one step.
    if (partie.grille.nombre() == longueur) {
        for (const auto& [i, code] : cases) partie.grille.remplace(i, code);
    } else {
        std::vector<std::string> grille = partie.grille.entrees();
        grille.resize(static_cast<std::size_t>(longueur), "0");
        for (const auto& [i, code] : cases) grille[static_cast<std::size_t>(i)] = code;
        partie.grille = ListeTextes(std::move(grille));
    }
    partie.coups.tronque(static_cast<int>(pas.coups_communs));
    for (const std::string& coup : coups) partie.coups.ajoute(coup);
    static_cast<EntetePartie&>(partie) = vers_apres ? pas.apres : pas.avant;
}

bool Historique::annule(Partie& partie) {
    if (curseur_ == 0) return false;
    --curseur_;
    pose(pas_[curseur_], false, partie);
    pose(pas_[curseur_], false, present_);
    return true;
}

bool Historique::retablit(Partie& partie) {
    if (curseur_ == pas_.size()) return false;
    pose(pas_[curseur_], true, partie);
    pose(pas_[curseur_], true, present_);
    ++curseur_;
    return true;
}

} // namespace korvane
