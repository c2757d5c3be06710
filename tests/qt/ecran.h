// What the tests of the real window share: showing it, a game put straight into it, and the
// client area as shown.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/fenetre_qt.h"
#include "model/grille.h"

namespace korvane::ecran {

// Shows the window and lets it settle; false when it never reaches the screen.
inline bool montre(FenetreQt& fenetre) {
    fenetre.show();
    const bool vue = QTest::qWaitForWindowExposed(&fenetre);
    QApplication::processEvents();
    return vue;
}

// A game in play mode named "grille.sdk", cell (1, 1) current, painted at once: 81 cell codes;
// or the cell codes given (index, code), every other cell empty; or the givens of 81 digits.
inline void pose_grille(FenetreQt& fenetre, const std::vector<std::string>& codes);

inline void pose_grille(FenetreQt& fenetre,
                        std::initializer_list<std::pair<int, const char*>> cases) {
    std::vector<std::string> codes(81, "0");
    for (const auto& [indice, code] : cases) codes[indice] = code;
    pose_grille(fenetre, codes);
}

// The same with the givens of 81 digits (0 for an empty cell).
inline void pose_grille(FenetreQt& fenetre, const std::string& donnees) {
    std::vector<std::string> codes;
    for (const char c : donnees) codes.push_back(c == '0' ? "0" : std::string("1") + c);
    pose_grille(fenetre, codes);
}

inline void pose_grille(FenetreQt& fenetre, const std::vector<std::string>& codes) {
    Partie& partie = fenetre.forme().partie;
    partie.grille = ListeTextes(codes);
    partie.case_courante = 10;
    partie.nom_grille = "grille.sdk";
    partie.grille_presente = true;
    fenetre.peint_maintenant();
}

// The client area as shown, toolbar strip and status bar included, once the events waiting
// (a paint asked for among them) have run.
inline QImage rendu(FenetreQt& fenetre) {
    QApplication::processEvents();
    return fenetre.toile()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace korvane::ecran
