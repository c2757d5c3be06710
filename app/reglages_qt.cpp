#include "app/reglages_qt.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include "io/fichiers.h"
#include "model/erreurs.h"

namespace korvane {

namespace {

QString nom_qt(const std::string& chemin) {
    return QFile::decodeName(QByteArray::fromStdString(chemin));
}

// True when the file at `chemin` may be read or written by the toolkit without waiting on it
// or handling megabytes.
bool sain(const std::string& chemin) {
    try {
        return examine_fichier(chemin, taille_max_reglages) != EtatFichier::trop_gros;
    } catch (const ErreurES&) {
        return false;
    }
}

} // namespace

std::string chemin_reglages() {
    return QFile::encodeName(
               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               "/korvane/korvane.conf")
        .toStdString();
}

Reglages::Reglages(std::string chemin) : chemin_(std::move(chemin)) {
    const std::string defauts = "Korvane démarre avec les réglages par défaut";
    try {
        if (examine_fichier(chemin_, taille_max_reglages) == EtatFichier::trop_gros) {
            const std::string a_cote = chemin_ + ".mis-de-cote";
            if (std::rename(chemin_.c_str(), a_cote.c_str()) == 0) {
                avertissement_ = "Le fichier des choix mémorisés " + chemin_ +
                                 " est trop gros pour être celui de Korvane : il est mis de "
                                 "côté sous le nom " +
                                 a_cote + ". " + defauts + ".";
            } else {
                en_memoire_ = true;
                avertissement_ = "Le fichier des choix mémorisés " + chemin_ +
                                 " est trop gros pour être celui de Korvane et ne peut être mis "
                                 "de côté (" +
                                 raison_systeme(errno) + "). " + defauts +
                                 ", qui ne seront pas enregistrés.";
            }
            return;
        }
    } catch (const ErreurES& e) {
        en_memoire_ = true;
        avertissement_ = "Les choix mémorisés ne peuvent pas être lus. " + std::string(e.what()) +
                         ".\n" + defauts + ", qui ne seront pas enregistrés.";
        return;
    }
    const QSettings fichier(nom_qt(chemin_), QSettings::IniFormat);
    for (const QString& cle : fichier.allKeys())
        valeurs_[cle.toStdString()] = fichier.value(cle).toString().toStdString();
}

Reglages::~Reglages() {
    {
        const std::lock_guard garde(verrou_);
        arret_ = true;
    }
    reveil_.notify_all();
    if (fil_.joinable()) fil_.join();
}

Reglages& Reglages::du_programme() {
    static Reglages reglages(chemin_reglages());
    return reglages;
}

std::string Reglages::lit(const std::string& cle) const {
    const std::lock_guard garde(verrou_);
    const auto trouve = valeurs_.find(cle);
    return trouve == valeurs_.end() ? std::string() : trouve->second;
}

void Reglages::ecrit(const std::string& cle, const std::string& valeur) {
    {
        const std::lock_guard garde(verrou_);
        valeurs_[cle] = valeur;
        if (en_memoire_) return;
        a_ecrire_.emplace_back(cle, valeur);
        if (!fil_.joinable()) fil_ = std::thread([this] { travaille(); });
    }
    reveil_.notify_all();
}

void Reglages::attend() {
    std::unique_lock garde(verrou_);
    fait_.wait(garde, [this] { return a_ecrire_.empty() && !en_cours_; });
}

std::optional<std::string> Reglages::prend_avertissement() {
    const std::lock_guard garde(verrou_);
    return std::exchange(avertissement_, std::nullopt);
}

void Reglages::travaille() {
    std::unique_lock garde(verrou_);
    for (;;) {
        reveil_.wait(garde, [this] { return arret_ || !a_ecrire_.empty(); });
        if (arret_) return;
        const auto changements = std::exchange(a_ecrire_, {});
        en_cours_ = true;
        garde.unlock();
        // Checked again at each write: what another program put there since is not waited on.
        if (sain(chemin_)) {
            QSettings fichier(nom_qt(chemin_), QSettings::IniFormat);
            for (const auto& [cle, valeur] : changements)
                fichier.setValue(QString::fromStdString(cle), QString::fromStdString(valeur));
            fichier.sync();
        }
        garde.lock();
        en_cours_ = false;
        fait_.notify_all();
    }
}

} // namespace korvane
