#include "io/sauvegarde_auto.h"

#include <filesystem>
#include <utility>

#include "io/fichiers.h"
#include "model/erreurs.h"

namespace korvane {

namespace {

// Writes `texte` as `chemin`, creating its folder and the folders above it when missing (they
// may have been removed since the last save).
void sauvegarde(const std::string& chemin, const std::string& texte) {
    const std::filesystem::path dossier = std::filesystem::path(chemin).parent_path();
    if (!dossier.empty()) {
        std::error_code code;
        std::filesystem::create_directories(dossier, code);
        if (code)
            throw ErreurES("Impossible de créer le dossier " + dossier.string() + " : " +
                           raison_systeme(code.value()));
    }
    ecrit_atomiquement(chemin, texte);
}

} // namespace

SauvegardeAuto::SauvegardeAuto(std::string chemin, std::function<void(const std::string&)> verifie)
    : chemin_(std::move(chemin)), verifie_(std::move(verifie)), fil_([this] { travaille(); }) {}

SauvegardeAuto::~SauvegardeAuto() {
    {
        std::lock_guard garde(verrou_);
        arret_ = true;
    }
    reveil_.notify_one();
    fil_.join();
}

void SauvegardeAuto::demande(std::string texte) {
    std::optional<std::string> remplace;
    {
        std::lock_guard garde(verrou_);
        remplace = std::exchange(en_attente_, std::move(texte));
        numero_attente_ = ++demandes_;
    }
    reveil_.notify_one();
    // The text it replaces, never written, is freed here rather than under the lock.
}

void SauvegardeAuto::attend() {
    std::unique_lock garde(verrou_);
    fait_.wait(garde, [this] { return !en_attente_ && !en_cours_; });
}

void SauvegardeAuto::signale_echec(std::string message) {
    std::lock_guard garde(verrou_);
    // A text still waiting is an older game, yet a good one: it is still written.
    note_resultat(++demandes_, std::move(message));
}

std::optional<std::string> SauvegardeAuto::echec_en_cours() {
    std::lock_guard garde(verrou_);
    return dernier_echec_;
}

void SauvegardeAuto::note_resultat(std::uint64_t numero, std::optional<std::string> echec) {
    // The result of an older game says nothing of whether the newest is on disk; its failure
    // is still told.
    const bool dernier = numero == demandes_;
    if (dernier) dernier_echec_ = echec;
    if (!echec) {
        if (!dernier) return;
        // The file now holds the newest game: an earlier failure is no longer news.
        erreur_.reset();
        erreur_prise_ = false;
    } else if (!erreur_prise_) {
        erreur_ = std::move(echec);
    }
}

std::optional<std::string> SauvegardeAuto::prend_erreur() {
    std::lock_guard garde(verrou_);
    if (!erreur_) return std::nullopt;
    erreur_prise_ = true;
    return std::exchange(erreur_, std::nullopt);
}

void SauvegardeAuto::travaille() {
    std::unique_lock garde(verrou_);
    for (;;) {
        reveil_.wait(garde, [this] { return en_attente_ || arret_; });
        // The end waits for what is still to write.
        if (!en_attente_) break;
        const std::string texte = std::move(*en_attente_);
        const std::uint64_t numero = numero_attente_;
        en_attente_.reset();
        en_cours_ = true;
        garde.unlock();
        std::optional<std::string> echec;
        try {
            if (verifie_) verifie_(texte);
            sauvegarde(chemin_, texte);
        } catch (const std::exception& e) {
            echec = e.what();
        }
        garde.lock();
        en_cours_ = false;
        note_resultat(numero, std::move(echec));
        fait_.notify_all();
    }
}

} // namespace korvane
