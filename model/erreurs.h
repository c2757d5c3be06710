// Errors of the program. Each carries the French message that the player sees in the
// error box; only app/ turns them into dialogs.
#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

// Base of every error the program reports to the player as it is.
class Erreur : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A list read or replaced outside its entries.
class ErreurIndiceListe : public Erreur {
public:
    explicit ErreurIndiceListe(long long indice);
};

// A text that is not a whole number.
class ErreurConversion : public Erreur {
public:
    explicit ErreurConversion(const std::string& texte);
};

// A failed file operation: the message names the file and the system's reason.
class ErreurES : public Erreur {
public:
    // `action` completes "Impossible ... le fichier", e.g. "de créer", "d'écrire", "d'ouvrir".
    ErreurES(const std::string& action, const std::string& fichier, int code_systeme);
    // The same with a reason of the program's own, for what the system does not refuse (a
    // pipe where a file is expected).
    ErreurES(const std::string& action, const std::string& fichier, const std::string& raison);
    // Any other failure, told by its whole message.
    explicit ErreurES(const std::string& message);
};

// A file whose content is refused, by any of the readers: "Fichier NOM, ligne L : QUOI", or
// "Fichier NOM : QUOI" for a fault of no line (a line of 0).
class ErreurContenu : public ErreurES {
public:
    ErreurContenu(const std::string& fichier, long long ligne, const std::string& quoi);

protected:
    // For a format whose message is fixed.
    explicit ErreurContenu(const std::string& message) : ErreurES(message) {}
};

// The system's reason for an errno value, in French.
std::string raison_systeme(int code_systeme);

} // namespace korvane
