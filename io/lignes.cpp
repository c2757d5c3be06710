/*
 * Reads line-based text formats strictly. A file is loaded up to a bound, then a reader walks
 * through it, handing out views of the text and counting lines so that each refusal can name its
 * own. The views copy nothing, so the text must outlive the reader and what it returned.
 */
#include "io/lignes.h"

#include <algorithm>
#include <sys/stat.h>

#include "io/fichiers.h"
#include "model/erreurs.h"
#include "model/texte.h"

namespace korvane::lignes {

namespace {

constexpr char chiffres_hexa[] = "0123456789ABCDEF";

} // namespace

// The limit counts bytes of the source, before citation rewrites any: after 39 ASCII letters, a
// two-byte character would reach 41 and is left out whole. The ellipsis appears only when
// something was cut.
std::string cite(std::string_view texte) {
    constexpr std::size_t garde = 40;
    std::size_t fin = 0;
    while (fin < texte.size()) {
        const std::size_t taille = caractere_utf8(texte, fin).taille;
        if (fin + taille > garde) break;
        fin += taille;
    }
    return "« " + citation(texte.substr(0, fin)) + (fin < texte.size() ? "… »" : " »");
}

// At most 12 digits are taken, so the sum cannot overflow. "007" and "-0" are refused, giving each
// number a single spelling. There is no lower bound: a caller that wants no negative value checks
// for it.
std::optional<long long> nombre(std::string_view texte, long long maximum) {
    const bool negatif = !texte.empty() && texte[0] == '-';
    const std::string_view chiffres = texte.substr(negatif ? 1 : 0);
    if (chiffres.empty() || chiffres.size() > 12 || (chiffres[0] == '0' && chiffres.size() > 1) ||
        (negatif && chiffres == "0"))
        return std::nullopt;
    long long n = 0;
    for (const char c : chiffres) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (negatif) n = -n;
    if (n > maximum) return std::nullopt;
    return n;
}

void Lecteur::faute_ligne(long long ligne, const std::string& quoi) const {
    throw ErreurContenu(nom_, ligne, quoi);
}

std::string_view Lecteur::suivante(const char* attendu) {
    if (position_ >= texte_.size()) {
        // Counted even though the line does not exist, so the message points just past the last
        // one.
        ++ligne_;
        faute(std::string("fin du fichier inattendue, ") + attendu +
              " attendu (fichier tronqué ?)");
    }
    ++ligne_;
    const std::size_t fin = texte_.find('\n', position_);
    std::string_view ligne = texte_.substr(
        position_, fin == std::string_view::npos ? std::string_view::npos : fin - position_);
    position_ = fin == std::string_view::npos ? texte_.size() : fin + 1;
    // Without an LF, a final CR stays in the line and is refused below as control character 0x0D.
    if (fin != std::string_view::npos && ligne.ends_with('\r')) ligne.remove_suffix(1);
    for (const char c : ligne) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet == 0) faute("octet nul : ce n'est pas un fichier texte");
        if (octet < 32 || octet == 127) {
            std::string code = "0x";
            code += chiffres_hexa[octet >> 4];
            code += chiffres_hexa[octet & 15];
            faute("caractère de contrôle " + code + " : ce n'est pas un " + format_);
        }
    }
    return ligne;
}

std::string_view Lecteur::valeur(std::string_view cle, bool vide_permis) {
    const std::string attendu = "« " + std::string(cle) + " »";
    const std::string_view ligne = suivante(attendu.c_str());
    if (ligne == cle && vide_permis) return {};
    // Exactly one space separates the two, and the value cannot be empty here. For the key "nom",
    // "nom x" gives "x", while "nom " and "nombre 3" are refused.
    if (ligne.size() > cle.size() + 1 && ligne.starts_with(cle) && ligne[cle.size()] == ' ')
        return ligne.substr(cle.size() + 1);
    faute(attendu + " attendu, " + cite(ligne) + " trouvé");
}

std::string lit_borne(const std::string& chemin, std::size_t limite_texte) {
    const Descripteur fd = ouvre_en_lecture(chemin);
    // One byte past the limit is enough to know the file is too big.
    const std::size_t limite = limite_texte + 1;
    struct stat infos;
    std::size_t prevue = 64 * 1024;
    // The size is only a first guess, as the file may change meanwhile. The extra byte leaves room
    // for the read that finds the end: a 100-byte file gets 101 bytes and no doubling.
    if (::fstat(fd.get(), &infos) == 0 && S_ISREG(infos.st_mode) && infos.st_size >= 0)
        prevue = std::min(limite, static_cast<std::size_t>(infos.st_size) + 1);
    std::string texte;
    texte.resize(std::max<std::size_t>(prevue, 1));
    std::size_t lu_total = 0;
    while (lu_total < limite) {
        if (lu_total == texte.size()) texte.resize(std::min(limite, texte.size() * 2));
        const std::size_t lu =
            lit_morceau(fd.get(), texte.data() + lu_total, texte.size() - lu_total, chemin);
        if (lu == 0) break;
        lu_total += lu;
    }
    // Drops the unused room; a result longer than limite_texte is how the caller learns that the
    // file is too big.
    texte.resize(lu_total);
    return texte;
}

} // namespace korvane::lignes
