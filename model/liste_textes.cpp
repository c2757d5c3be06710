#include "model/liste_textes.h"

#include "model/erreurs.h"

namespace korvane {

const std::string& ListeTextes::lit(int indice) const {
    if (indice < 0 || indice >= nombre()) throw ErreurIndiceListe(indice);
    return entrees_[static_cast<size_t>(indice)];
}

void ListeTextes::remplace(int indice, std::string texte) {
    if (indice < 0 || indice >= nombre()) throw ErreurIndiceListe(indice);
    entrees_[static_cast<size_t>(indice)] = std::move(texte);
}

} // namespace korvane
