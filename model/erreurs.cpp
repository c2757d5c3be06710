#include "model/erreurs.h"

#include <cerrno>

namespace korvane {

ErreurIndiceListe::ErreurIndiceListe(long long indice)
    : Erreur("Indice de liste hors limites (" + std::to_string(indice) + ")") {}

ErreurConversion::ErreurConversion(const std::string& texte)
    : Erreur("'" + texte + "' n'est pas une valeur entière correcte") {}

ErreurES::ErreurES(const std::string& action, const std::string& fichier, int code_systeme)
    : Erreur("Impossible " + action + " le fichier " + fichier + " : " +
             raison_systeme(code_systeme)) {}

ErreurES::ErreurES(const std::string& action, const std::string& fichier, const std::string& raison)
    : Erreur("Impossible " + action + " le fichier " + fichier + " : " + raison) {}

ErreurES::ErreurES(const std::string& message) : Erreur(message) {}

ErreurContenu::ErreurContenu(const std::string& fichier, long long ligne, const std::string& quoi)
    : ErreurES("Fichier " + fichier + (ligne > 0 ? ", ligne " + std::to_string(ligne) : "") +
               " : " + quoi) {}

std::string raison_systeme(int code) {
    // Own table: the C library speaks the system locale, the player reads French.
    switch (code) {
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EACCES:
        return "permission refusée";
    case EPERM:
        return "opération non permise";
    case ENOSPC:
        return "plus de place sur le périphérique";
    case EDQUOT:
        return "quota de disque dépassé";
    case EROFS:
        return "système de fichiers en lecture seule";
    case EEXIST:
        return "un fichier de ce nom existe déjà";
    case EISDIR:
        return "c'est un dossier";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case ENAMETOOLONG:
        return "nom de fichier trop long";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case EIO:
        return "erreur d'entrée/sortie";
    case EFBIG:
        return "fichier trop gros";
    case ELOOP:
        return "trop de liens symboliques";
    case ETXTBSY:
        return "fichier occupé";
    case EBUSY:
        return "périphérique ou ressource occupé";
    case ENOMEM:
        return "mémoire insuffisante";
    case EBADF:
        return "mauvais descripteur de fichier";
    case EPIPE:
        return "tube rompu (plus personne ne lit)";
    case EINVAL:
        return "argument invalide";
    case EAGAIN:
        return "ressource momentanément indisponible";
    case EINTR:
        return "appel interrompu";
    case ENXIO:
        return "périphérique ou adresse introuvable";
    case ENODEV:
        return "périphérique introuvable";
    case ESPIPE:
        return "déplacement impossible dans un tube";
    case EXDEV:
        return "les deux noms sont sur des systèmes de fichiers différents";
    case ENOTEMPTY:
        return "le dossier n'est pas vide";
    case EMLINK:
        return "trop de liens";
    case EOPNOTSUPP:
        return "opération non prise en charge";
    case ESTALE:
        return "fichier réseau périmé";
    case ENOLCK:
        return "plus de verrou disponible";
    case ETIMEDOUT:
        return "délai dépassé";
    case ENOTCONN:
        return "non connecté";
    case ECONNRESET:
        return "connexion réinitialisée";
    default:
        return "erreur système " + std::to_string(code);
    }
}

} // namespace korvane
