// The Qt window offscreen: the painted board pixel by pixel, the menus, the status bar, real
// mouse and keyboard input, the dialogs' answers, the watched search, and the real program.
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commandes.h"
#include "app/dessin_plateau.h"
#include "app/fenetre_qt.h"
#include "app/plateau.h"
#include "io/fichier_partie.h"
#include "io/lecture_grille.h"
#include "io/parties_recentes.h"
#include "model/grille.h"
#include "model/texte.h"
#include "qt/ecran.h"
#include "solver/contrat_recherche.h"
#include "version.h"

namespace korvane {
namespace {

// A window that records the handlers its events and menus run, and may skip running them.
class FenetreEspionne : public FenetreQt {
public:
    FenetreEspionne() : FenetreQt(false) {}
    std::vector<std::string> evenements;
    bool execute = true;

protected:
    void transmet(const char* evenement, const std::function<void()>& gestionnaire) override {
        evenements.push_back(evenement);
        if (execute) FenetreQt::transmet(evenement, gestionnaire);
    }
};

const QColor blanc(255, 255, 255), argent(192, 192, 192), noir(0, 0, 0), bleu(0, 0, 255),
    vert(0, 128, 0);

struct Fenetre : ::testing::Test {
    FenetreEspionne fenetre;

    void SetUp() override { ASSERT_TRUE(ecran::montre(fenetre)); }

    // Play mode; a given 5 in cell (0, 0), a placed 7 in (4, 4), the note 1,2 in (8, 8), and
    // cell (1, 1) current.
    void pose_grille() { ecran::pose_grille(fenetre, {{0, "15"}, {40, "27"}, {80, "31,2"}}); }

    QImage rendu() { return ecran::rendu(fenetre); }

    QPoint dans_fenetre(int x, int y) { return fenetre.toile()->mapTo(&fenetre, QPoint(x, y)); }
};

int compte(const QImage& image, QRect zone, QColor couleur) {
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) n += image.pixelColor(x, y) == couleur;
    return n;
}

TEST_F(Fenetre, RemplissagesEntreLesLignesDeLeurLargeur) {
    pose_grille();
    const QImage image = rendu();
    struct Cas {
        const char* cellule;
        QRect remplissage; // inclusive
        QColor fond;
        int gauche, haut, droite, bas; // widths of the lines around
    };
    const std::vector<Cas> cas{
        {"(0, 0)", QRect(QPoint(12, 32), QPoint(69, 89)), blanc, 3, 3, 1, 1},
        {"(1, 1) current", QRect(QPoint(71, 91), QPoint(129, 149)), argent, 1, 1, 1, 1},
        {"(4, 4)", QRect(QPoint(251, 271), QPoint(309, 329)), blanc, 1, 1, 1, 1},
        {"(8, 8)", QRect(QPoint(491, 511), QPoint(548, 568)), blanc, 1, 1, 3, 3},
    };
    for (const Cas& c : cas) {
        const QRect r = c.remplissage;
        SCOPED_TRACE(c.cellule);
        // The fill reaches the lines on every side, and the text stays off its edges.
        for (int x = r.left(); x <= r.right(); ++x) {
            EXPECT_EQ(image.pixelColor(x, r.top()), c.fond) << x;
            EXPECT_EQ(image.pixelColor(x, r.bottom()), c.fond) << x;
        }
        for (int y = r.top(); y <= r.bottom(); ++y) {
            EXPECT_EQ(image.pixelColor(r.left(), y), c.fond) << y;
            EXPECT_EQ(image.pixelColor(r.right(), y), c.fond) << y;
        }
        // Each line is solid black for its width, and no wider.
        const QRect gauche(r.left() - c.gauche, r.top(), c.gauche, r.height());
        const QRect droite(r.right() + 1, r.top(), c.droite, r.height());
        const QRect haut(r.left(), r.top() - c.haut, r.width(), c.haut);
        const QRect bas(r.left(), r.bottom() + 1, r.width(), c.bas);
        for (const QRect& trait : {gauche, droite, haut, bas})
            EXPECT_EQ(compte(image, trait, noir), trait.width() * trait.height());
        const int y = r.center().y(), x = r.center().x();
        EXPECT_NE(image.pixelColor(r.left() - c.gauche - 1, y), noir);
        EXPECT_NE(image.pixelColor(r.right() + c.droite + 1, y), noir);
        EXPECT_NE(image.pixelColor(x, r.top() - c.haut - 1), noir);
        EXPECT_NE(image.pixelColor(x, r.bottom() + c.bas + 1), noir);
    }
    // Around the board: the window colour.
    EXPECT_EQ(image.pixelColor(5, 300), fenetre.couleur_fond());
    EXPECT_EQ(image.pixelColor(552, 300), fenetre.couleur_fond());
    EXPECT_EQ(image.pixelColor(300, 572), fenetre.couleur_fond());
}

TEST_F(Fenetre, CouleurDuTexteDeChaqueGenreDansSaCase) {
    pose_grille();
    const QImage image = rendu();
    struct Cas {
        const char* cellule;
        QRect zone;
        QColor encre;
        int minimum; // pixels of exactly that colour
    };
    const std::vector<Cas> cas{
        {"given", QRect(QPoint(12, 32), QPoint(69, 89)), noir, 100},
        {"placed value", QRect(QPoint(251, 271), QPoint(309, 329)), bleu, 100},
        {"note", QRect(QPoint(491, 511), QPoint(548, 568)), vert, 5},
    };
    for (const Cas& c : cas) {
        EXPECT_GE(compte(image, c.zone, c.encre), c.minimum) << c.cellule;
        for (QColor autre : {noir, bleu, vert})
            if (autre != c.encre) {
                EXPECT_EQ(compte(image, c.zone, autre), 0) << c.cellule;
            }
    }
    // The text sits at its point: the given's ink starts right of x = 30 and below y = 32.
    EXPECT_EQ(compte(image, QRect(QPoint(12, 32), QPoint(29, 89)), noir), 0);
    // An empty current cell is silver throughout.
    EXPECT_EQ(compte(image, QRect(QPoint(71, 91), QPoint(129, 149)), argent), 59 * 59);
}

// One painting for every device: the board drawn on an image, by a painter opened for each
// operation or by one held open for the whole page (as a printer needs), is the window's, pixel
// for pixel.
TEST_F(Fenetre, UnePeintureSurToutAppareil) {
    pose_grille();
    const Partie& partie = fenetre.forme().partie;
    const QImage& attendue = fenetre.image();
    QImage image(attendue.size(), attendue.format());
    PeintreQt peintre(image, fenetre.couleur_fond());
    dessine_plateau(peintre, partie.grille, partie.case_courante);
    EXPECT_TRUE(image == attendue);

    QImage page(attendue.size(), attendue.format());
    {
        QPainter ouvert(&page);
        PeintreQt sur_la_page(ouvert, fenetre.couleur_fond());
        dessine_plateau(sur_la_page, partie.grille, partie.case_courante);
    }
    EXPECT_TRUE(page == attendue);
}

TEST_F(Fenetre, PoliceArialOuSaJumelleA96Ppp) {
    fenetre.peintre().nom_police("Arial Bold");
    fenetre.peintre().taille_police(32);
    const QFontInfo grande(fenetre.peintre().police());
    EXPECT_TRUE(grande.family() == "Arial" || grande.family() == "Liberation Sans")
        << grande.family().toStdString();
    EXPECT_TRUE(grande.bold());
    EXPECT_EQ(grande.pixelSize(), 43);
    fenetre.peintre().taille_police(8);
    EXPECT_EQ(QFontInfo(fenetre.peintre().police()).pixelSize(), 11);
}

TEST_F(Fenetre, SansGrilleLaCouleurDeLaFenetre) {
    const QRect plateau(0, 29, 559, 576 - 29);
    EXPECT_EQ(compte(rendu(), plateau, fenetre.couleur_fond()), plateau.width() * plateau.height());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fenetre.panneau(i)->text(), "") << i;

    // A grid that goes away (a rejected import): the next paint request leaves the window
    // colour, and the status texts stay.
    pose_grille();
    fenetre.forme().partie.grille_presente = false;
    fenetre.demande_peinture();
    EXPECT_EQ(compte(rendu(), plateau, fenetre.couleur_fond()), plateau.width() * plateau.height());
    EXPECT_EQ(fenetre.panneau(1)->text(), "   Jeu     ");
}

TEST_F(Fenetre, BarreDEtatEnBasEtPlateauFixe) {
    EXPECT_EQ(fenetre.toile()->size(), QSize(559, 595));
    EXPECT_EQ(fenetre.toile()->mapTo(&fenetre, QPoint(0, 0)).y(),
              fenetre.menuBar()->geometry().bottom() + 1);
    auto geometrie = [&](int i) {
        QLabel* panneau = fenetre.panneau(i);
        return QRect(panneau->mapTo(fenetre.toile(), QPoint(0, 0)), panneau->size());
    };
    EXPECT_EQ(geometrie(0), QRect(0, 576, 300, 19));
    EXPECT_EQ(geometrie(1), QRect(300, 576, 100, 19));
    EXPECT_EQ(geometrie(2), QRect(400, 576, 50, 19));
    EXPECT_EQ(geometrie(3), QRect(450, 576, 109, 19));

    pose_grille();
    fenetre.forme().partie.mode_conception = true;
    fenetre.peint_maintenant();
    EXPECT_EQ(fenetre.panneau(1)->text(), " Conception ");
    EXPECT_EQ(fenetre.panneau(3)->text(), QString(21, ' '));

    fenetre.resize(fenetre.width() + 100, fenetre.height() + 80);
    const QImage image = rendu();
    EXPECT_EQ(geometrie(0), QRect(0, 656, 300, 19));
    EXPECT_EQ(geometrie(3), QRect(450, 656, 209, 19));
    EXPECT_EQ(image.pixelColor(11, 300), noir);
    EXPECT_EQ(image.pixelColor(12, 32), blanc);
    EXPECT_EQ(image.pixelColor(600, 300), fenetre.couleur_fond());
    EXPECT_EQ(image.pixelColor(300, 620), fenetre.couleur_fond());
}

// Every menu and item of the command table, in its order, by component name, with its caption,
// its shortcuts and its handler; the first items, those of the written behaviour, are there in
// their order with no shortcut, the commands added after them have theirs.
TEST_F(Fenetre, MenusDansLOrdreRaccourcisDesSeulsAjouts) {
    const std::vector<std::tuple<const char*, const char*, const char*>> premiers{
        // menu, item, handler ("" for a separator)
        {"Fichier1", "Importer1", "Importer1Click"},
        {"Fichier1", "Quitter1", "Quitter1Click"},
        {"Jeu1", "Affichesolution1", "Affichesolution1Click"},
        {"Jeu1", "Rinitialiser1", "Rinitialiser1Click"},
        {"Coception1", "Nouvellegrille1", "Nouvellegrille1Click"},
        {"Coception1", "Modifiergrille1", "Modifiergrille1Click"},
        {"Coception1", "Jouer2", ""},
        {"Coception1", "Jouer3", "Jouer1Click"},
    };
    const std::map<std::string, const char*> titres{
        {"Fichier1", "Fichier"},
        {"Coception1", "Conception"},
        {"Jeu1", "Jeu"},
        {"Importer1", "Importer"},
        {"Quitter1", "Quitter"},
        {"Affichesolution1", "Affiche solution"},
        {"Rinitialiser1", "Réinitialiser"},
        {"Nouvellegrille1", "Nouvelle grille"},
        {"Modifiergrille1", "Modifier grille"},
        {"Jouer2", "-"},
        {"Jouer3", "Jouer"},
    };

    // The menu bar as built, "menu/item" in order.
    fenetre.execute = false;
    std::vector<std::string> vus;
    const QList<QAction*> menus = fenetre.menuBar()->actions();
    std::vector<const Commande*> attendus_menus;
    for (const Commande& c : commandes())
        if (c.sorte == Commande::Sorte::menu && c.menu.empty()) attendus_menus.push_back(&c);
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(attendus_menus.size()));
    for (qsizetype m = 0; m < menus.size(); ++m) {
        const Commande& rangee = *attendus_menus[static_cast<size_t>(m)];
        QAction* menu = menus[m];
        EXPECT_EQ(menu->objectName().toStdString(), rangee.nom);
        EXPECT_EQ(menu->text(), QString::fromUtf8(rangee.texte));
        std::vector<const Commande*> articles;
        for (const Commande& c : commandes())
            if (c.menu == rangee.nom) articles.push_back(&c);
        const QList<QAction*> actions = menu->menu()->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(articles.size())) << rangee.nom;
        for (size_t i = 0; i < articles.size(); ++i) {
            QAction* action = actions[static_cast<qsizetype>(i)];
            const Commande& a = *articles[i];
            vus.push_back(rangee.nom + "/" + a.nom);
            EXPECT_EQ(action->objectName().toStdString(), a.nom);
            EXPECT_EQ(action->isSeparator(), a.sorte == Commande::Sorte::separateur) << a.nom;
            if (action->isSeparator()) continue;
            EXPECT_EQ(action->text(), QString::fromUtf8(a.texte));
            QStringList touches, attendues;
            for (const QKeySequence& t : action->shortcuts()) touches << t.toString();
            for (const std::string& t : a.raccourcis) attendues << QString::fromStdString(t);
            EXPECT_EQ(touches, attendues) << a.nom;
            // Submenus and lists open; commands run their handler.
            EXPECT_EQ(action->menu() != nullptr,
                      a.sorte == Commande::Sorte::menu || a.sorte == Commande::Sorte::liste)
                << a.nom;
            if (a.sorte != Commande::Sorte::commande) continue;
            fenetre.evenements.clear();
            action->trigger();
            EXPECT_EQ(fenetre.evenements, std::vector<std::string>{a.evenement}) << a.nom;
        }
    }

    // The written items, in their order among the others.
    size_t suivant = 0;
    for (const auto& [menu, nom, evenement] : premiers) {
        const auto trouve = std::find(vus.begin() + static_cast<std::ptrdiff_t>(suivant), vus.end(),
                                      std::string(menu) + "/" + nom);
        ASSERT_NE(trouve, vus.end()) << nom << " in its place";
        suivant = static_cast<size_t>(trouve - vus.begin()) + 1;
        const Commande& rangee = commande(nom);
        EXPECT_EQ(rangee.texte, titres.at(nom));
        EXPECT_EQ(commande(menu).texte, titres.at(menu));
        EXPECT_TRUE(rangee.raccourcis.empty()) << nom;
        EXPECT_EQ(rangee.evenement, evenement);
    }
}

// The table's other rows: a submenu, a checkable option whose mark shows the handlers' state
// whenever its menu opens, and a list made each time its submenu opens.
TEST_F(Fenetre, SousMenusOptionsEtListes) {
    static bool cochee = false;
    static std::vector<std::string> recentes, choisies;
    static const std::vector<Commande> table{
        menu("Essai1", "Essai"),
        menu("Niveau1", "Niveau", "Essai1"),
        article("Facile1", "Niveau1", "Facile", "Facile1Click",
                [](TForm1&) { choisies.push_back("facile"); }),
        option(
            "Option1", "Essai1", "Une option", "Option1Click", [](TForm1&) { cochee = !cochee; },
            [](const TForm1&) { return cochee; }, {"Ctrl+K"}),
        liste(
            "Recentes1", "Essai1", "Récentes", "choisit",
            [](const TForm1&) {
                std::vector<EntreeListe> entrees;
                for (const std::string& r : recentes)
                    entrees.push_back({r, [r](TForm1&) { choisies.push_back(r); }});
                return entrees;
            },
            "Aucune"),
    };
    fenetre.cree_menus(table);
    QMenu* essai = fenetre.menuBar()->actions().last()->menu();
    ASSERT_NE(essai, nullptr);
    EXPECT_EQ(fenetre.menuBar()->actions().last()->objectName(), "Essai1");
    const QList<QAction*> actions = essai->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->objectName(), "Niveau1");
    EXPECT_EQ(actions[0]->text(), "Niveau");
    ASSERT_NE(actions[0]->menu(), nullptr);
    ASSERT_EQ(actions[0]->menu()->actions().size(), 1);
    fenetre.evenements.clear();
    actions[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(fenetre.evenements, std::vector<std::string>{"Facile1Click"});
    EXPECT_EQ(choisies, std::vector<std::string>{"facile"});

    QAction* option = actions[1];
    EXPECT_TRUE(option->isCheckable());
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(option->shortcut().toString(), "Ctrl+K");
    fenetre.evenements.clear();
    option->trigger();
    EXPECT_EQ(fenetre.evenements, std::vector<std::string>{"Option1Click"});
    EXPECT_TRUE(cochee);
    EXPECT_TRUE(option->isChecked());
    cochee = false; // changed elsewhere: the mark follows when the menu opens
    emit essai->aboutToShow();
    EXPECT_FALSE(option->isChecked());

    QMenu* liste_recentes = actions[2]->menu();
    ASSERT_NE(liste_recentes, nullptr);
    EXPECT_EQ(actions[2]->objectName(), "Recentes1");
    emit liste_recentes->aboutToShow();
    ASSERT_EQ(liste_recentes->actions().size(), 1);
    EXPECT_EQ(liste_recentes->actions()[0]->objectName(), "Recentes1_aucune");
    EXPECT_EQ(liste_recentes->actions()[0]->text(), "Aucune");
    EXPECT_FALSE(liste_recentes->actions()[0]->isEnabled());
    recentes = {"a & b", "c"};
    emit liste_recentes->aboutToShow();
    ASSERT_EQ(liste_recentes->actions().size(), 2);
    EXPECT_EQ(liste_recentes->actions()[0]->objectName(), "Recentes1_0");
    EXPECT_EQ(liste_recentes->actions()[0]->text(), "a && b");
    fenetre.evenements.clear();
    liste_recentes->actions()[1]->trigger();
    EXPECT_EQ(fenetre.evenements, std::vector<std::string>{"choisit"});
    EXPECT_EQ(choisies, (std::vector<std::string>{"facile", "c"}));
}

// The shortcuts of the new commands reach them from the keyboard and type nothing; a file
// dropped on the window is opened as from the command line.
TEST_F(Fenetre, RaccourcisEtFichierDepose) {
    pose_grille();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    fenetre.execute = false;
    const std::vector<std::pair<QKeyCombination, const char*>> cas{
        {Qt::CTRL | Qt::Key_Z, "Annuler1Click"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, "Retablir1Click"},
        {Qt::CTRL | Qt::Key_Y, "Retablir1Click"},
        {Qt::CTRL | Qt::Key_S, "Enregistrerpartie1Click"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "Enregistrergrille1Click"},
        {Qt::CTRL | Qt::Key_O, "Ouvrirpartie1Click"},
        {Qt::CTRL | Qt::Key_P, "Imprimer1Click"},
    };
    for (const auto& [touches, evenement] : cas) {
        fenetre.evenements.clear();
        QTest::keyClick(fenetre.windowHandle(), touches.key(), touches.keyboardModifiers());
        EXPECT_EQ(fenetre.evenements, std::vector<std::string>{evenement}) << evenement;
    }

    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile("/tmp/grille.txt")});
    const QPoint point = dans_fenetre(200, 200);
    QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fenetre, &entree);
    EXPECT_TRUE(entree.isAccepted());
    QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    fenetre.evenements.clear();
    QApplication::sendEvent(&fenetre, &depot);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fenetre.evenements.empty(); }));
    EXPECT_EQ(fenetre.evenements, std::vector<std::string>{"ouvre"});
}

TEST_F(Fenetre, VraisClicsDoubleClicsEtTouches) {
    pose_grille();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QWindow* fenetre_systeme = fenetre.windowHandle();
    Partie& partie = fenetre.forme().partie;
    const Vue& vue = fenetre.forme().vue;
    using Liste = std::vector<std::string>;

    QTest::mouseMove(fenetre_systeme, dans_fenetre(100, 200));
    EXPECT_EQ(std::pair(vue.souris_x, vue.souris_y), std::pair(100, 200));

    // Cell (2, 3) is index 29.
    fenetre.evenements.clear();
    QTest::mouseClick(fenetre_systeme, Qt::LeftButton, {}, dans_fenetre(160, 240));
    EXPECT_EQ(fenetre.evenements, (Liste{"FormMouseMove", "FormClick"}));
    EXPECT_EQ(std::pair(vue.souris_x, vue.souris_y), std::pair(160, 240));
    EXPECT_EQ(partie.case_courante, 29);

    // Typed characters, backspace among them; a key that types nothing does nothing.
    fenetre.evenements.clear();
    for (Qt::Key touche : {Qt::Key_5, Qt::Key_Comma, Qt::Key_Left, Qt::Key_Backspace})
        QTest::keyClick(fenetre_systeme, touche);
    EXPECT_EQ(fenetre.evenements, Liste(3, "FormKeyPress"));
    EXPECT_EQ(partie.grille.lit(29), "35");

    // A double click: the click of its first press, then the double click, and nothing more.
    fenetre.evenements.clear();
    QTest::mouseDClick(fenetre_systeme, Qt::LeftButton, {}, dans_fenetre(165, 245));
    EXPECT_EQ(fenetre.evenements, (Liste{"FormMouseMove", "FormClick", "FormDblClick"}));
    EXPECT_EQ(std::pair(vue.souris_x, vue.souris_y), std::pair(165, 245));
    EXPECT_EQ(partie.grille.lit(29), "25");

    // The status bar and the toolbar strip keep the mouse to themselves.
    fenetre.evenements.clear();
    QTest::mouseMove(fenetre_systeme, dans_fenetre(100, 585));
    QTest::mouseClick(fenetre_systeme, Qt::LeftButton, {}, dans_fenetre(100, 585));
    QTest::mouseClick(fenetre_systeme, Qt::LeftButton, {}, dans_fenetre(100, 10));
    EXPECT_EQ(fenetre.evenements, Liste{});
}

// Runs `dialogue` while `reponse` acts on the modal dialog it opens.
template <class Dialogue, class Action> void repond(Action reponse) {
    QTimer::singleShot(0, [reponse] {
        auto* ouvert = qobject_cast<Dialogue*>(QApplication::activeModalWidget());
        ASSERT_NE(ouvert, nullptr);
        reponse(ouvert);
    });
}

// Chooses `chemin` in an open file dialog as if typed, and accepts it.
void choisit(QFileDialog* dialogue, const QString& chemin) {
    // The dialog leaves its name field alone while that field has the focus.
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    dialogue->selectFile(chemin);
    static_cast<QDialog*>(dialogue)->accept();
}

QStringList libelles(QWidget* dialogue) {
    QStringList textes;
    for (QPushButton* bouton : dialogue->findChildren<QPushButton*>())
        if (bouton->isVisible()) textes << bouton->text();
    textes.sort();
    return textes;
}

// "Jouer au clavier" on: real key presses reach the keyboard handler as its keys, Ctrl+digit
// (French keyboards' top row too) included, while the menus' Ctrl shortcuts keep theirs.
TEST_F(Fenetre, JouerAuClavier) {
    pose_grille();
    fenetre.forme().affichage.clavier = true;
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QWindow* fenetre_systeme = fenetre.windowHandle();
    const Partie& partie = fenetre.forme().partie;
    const struct {
        QKeyCombination touches;
        const char* evenement;
        int courante;
        const char* code; // of the cell then current
    } cas[] = {
        {Qt::Key_Right, "FormKeyDown", 11, "0"},
        {Qt::Key_Down, "FormKeyDown", 20, "0"},
        {Qt::CTRL | Qt::Key_5, "FormKeyDown", 20, "35"},
        {Qt::CTRL | Qt::Key_Ampersand, "FormKeyDown", 20, "31,5"},
        {Qt::Key_Tab, "FormKeyDown", 21, "0"},
        {Qt::SHIFT | Qt::Key_Backtab, "FormKeyDown", 20, "31,5"},
        {Qt::Key_Delete, "FormKeyDown", 20, "0"},
        {Qt::KeypadModifier | Qt::Key_8, "FormKeyDown", 20, "28"},
        {Qt::Key_Backspace, "FormKeyDown", 20, "0"},
        {Qt::SHIFT | Qt::Key_4, "FormKeyDown", 20, "24"},
        {Qt::Key_Up, "FormKeyDown", 11, "0"},
        {Qt::Key_Left, "FormKeyDown", 10, "0"},
        {Qt::Key_Up, "FormKeyDown", 1, "0"},
        {Qt::Key_Left, "FormKeyDown", 8, "0"}, // past the given of cell 0, wrapping
        {Qt::Key_Comma, "FormKeyPress", 8, "3,"},
        {Qt::CTRL | Qt::Key_Z, "Annuler1Click", 8, "0"},
    };
    for (const auto& c : cas) {
        fenetre.evenements.clear();
        QTest::keyClick(fenetre_systeme, c.touches.key(), c.touches.keyboardModifiers());
        EXPECT_EQ(fenetre.evenements, std::vector<std::string>{c.evenement}) << c.evenement;
        EXPECT_EQ(partie.case_courante, c.courante) << c.evenement;
        EXPECT_EQ(partie.grille.lit(partie.case_courante), c.code) << c.evenement;
    }
}

// "Chronomètre" on: the title shows the time of the grid, which does not run while a dialog is
// open or the window is minimised.
TEST_F(Fenetre, ChronometreDansLeTitre) {
    pose_grille();
    long long maintenant = 0;
    fenetre.forme().change_horloge([&] { return maintenant; });
    EXPECT_EQ(fenetre.windowTitle(), "Korvane");
    fenetre.forme().traite([&] { fenetre.forme().affichage.chronometre = true; });
    maintenant += 727'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenetre.windowTitle() == "Korvane — 12:07"; }))
        << fenetre.windowTitle().toStdString();
    repond<QMessageBox>([&](QMessageBox* boite) {
        maintenant += 600'000;
        QTest::keyClick(boite, Qt::Key_Return);
    });
    fenetre.message_dlg("Une question", TypeMessage::Information, OK);
    maintenant += 1'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenetre.windowTitle() == "Korvane — 12:08"; }))
        << fenetre.windowTitle().toStdString();
    // Nor while the window is minimised.
    fenetre.showMinimized();
    maintenant += 300'000;
    fenetre.showNormal();
    maintenant += 1'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenetre.windowTitle() == "Korvane — 12:09"; }))
        << fenetre.windowTitle().toStdString();
    fenetre.forme().traite([&] { fenetre.forme().affichage.chronometre = false; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenetre.windowTitle() == "Korvane"; }));
}

// The window's own clock tick keeps the automatic save up with a running clock, with no event
// of the player's.
TEST_F(Fenetre, ChronometreSauveSansActionDuJoueur) {
    QTemporaryDir donnees;
    fenetre.forme().active_sauvegardes(QFile::encodeName(donnees.path()).toStdString());
    pose_grille();
    fenetre.forme().partie.code_entree = "0"; // what a game file needs of the current cell
    long long maintenant = 0;
    fenetre.forme().change_horloge([&] { return maintenant; });
    fenetre.forme().traite([&] { fenetre.forme().affichage.chronometre = true; });
    const std::string chemin = fenetre.forme().chemin_sauvegarde();
    const auto temps_sauve = [&] {
        fenetre.forme().attend_sauvegarde();
        return lit_partie(chemin).temps;
    };
    EXPECT_EQ(temps_sauve(), 0);
    maintenant += 6'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return temps_sauve() == 6; })) << temps_sauve();
}

TEST_F(Fenetre, BoitesDeMessageEtLeursReponses) {
    using Action = std::function<void(QMessageBox*)>;
    const Action echap = [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); };
    const Action entree = [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); };
    const Action case_fermeture = [](QMessageBox* b) { b->windowHandle()->close(); };
    const Action non = [](QMessageBox* b) {
        for (QAbstractButton* bouton : b->buttons())
            if (bouton->text() == "&Non") bouton->click();
    };
    struct Cas {
        const char* quoi;
        TypeMessage type;
        Boutons boutons;
        Action action;
        Bouton attendu;
        QString titre;
        QStringList libelles;
    };
    const std::vector<Cas> cas{
        {"Oui/Non, Escape",
         TypeMessage::Information,
         Oui | Non,
         echap,
         Non,
         "Information",
         {"&Non", "&Oui"}},
        {"Oui/Non, close box",
         TypeMessage::Information,
         Oui | Non,
         case_fermeture,
         Oui,
         "Information",
         {"&Non", "&Oui"}},
        {"Oui/Non, Enter",
         TypeMessage::Information,
         Oui | Non,
         entree,
         Oui,
         "Information",
         {"&Non", "&Oui"}},
        {"Oui/Non, Non",
         TypeMessage::Information,
         Oui | Non,
         non,
         Non,
         "Information",
         {"&Non", "&Oui"}},
        {"OK, Escape", TypeMessage::Erreur, OK, echap, OK, "Erreur", {"OK"}},
        {"OK/Annuler, Escape",
         TypeMessage::Avertissement,
         OK | Annuler,
         echap,
         Annuler,
         "Avertissement",
         {"Annuler", "OK"}},
    };
    for (const Cas& c : cas) {
        QString titre;
        QStringList vus;
        repond<QMessageBox>([&](QMessageBox* boite) {
            titre = boite->windowTitle();
            vus = libelles(boite);
            c.action(boite);
        });
        EXPECT_EQ(fenetre.message_dlg("Retour au jeu", c.type, c.boutons), c.attendu) << c.quoi;
        EXPECT_EQ(titre, c.titre) << c.quoi;
        EXPECT_EQ(vus, c.libelles) << c.quoi;
    }

    QString titre;
    repond<QMessageBox>([&](QMessageBox* boite) {
        titre = boite->windowTitle();
        EXPECT_EQ(libelles(boite), QStringList{"OK"});
        QTest::keyClick(boite, Qt::Key_Return);
    });
    fenetre.show_message("0 est trop petit");
    EXPECT_EQ(titre, "Korvane");
}

TEST_F(Fenetre, QuestionEtDialogueDOuverture) {
    std::string valeur = "0";
    repond<QInputDialog>([](QInputDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Il y a 3 solutions");
        EXPECT_EQ(d->labelText(), QString::fromUtf8("Saisir le numéro de la solution à afficher"));
        EXPECT_EQ(d->textValue(), "0");
        EXPECT_EQ(libelles(d), (QStringList{"Annuler", "OK"}));
        d->findChild<QLineEdit*>()->setText("007");
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_TRUE(fenetre.input_query("Il y a 3 solutions",
                                    "Saisir le numéro de la solution à afficher", valeur));
    EXPECT_EQ(valeur, "007");
    repond<QInputDialog>([](QInputDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(fenetre.input_query("Il y a 3 solutions", "?", valeur));
    EXPECT_EQ(valeur, "007");

    // A name that does not exist may be chosen; the import deals with it.
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("absente.txt");
    repond<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->nameFilters(), (QStringList{"Grilles Sudoku (*.txt)", "Tous fichiers (*)"}));
        EXPECT_EQ(d->selectedNameFilter(), "Grilles Sudoku (*.txt)");
        choisit(d, chemin);
    });
    EXPECT_EQ(fenetre.dialogue_ouverture("Grilles Sudoku|*.txt|Tous fichiers|*.*"),
              chemin.toStdString());
    repond<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(fenetre.dialogue_ouverture("Grilles Sudoku|*.txt|Tous fichiers|*.*"), std::nullopt);
}

// The open dialog starts in the folder asked for ("Importer" asks for the sample grids).
TEST_F(Fenetre, OuvertureDansUnDossier) {
    QTemporaryDir dossier;
    QString montre;
    repond<QFileDialog>([&](QFileDialog* d) {
        montre = d->directory().absolutePath();
        d->reject();
    });
    EXPECT_EQ(fenetre.dialogue_ouverture("Grilles Sudoku|*.txt", dossier.path().toStdString()),
              std::nullopt);
    EXPECT_EQ(montre, QDir(dossier.path()).absolutePath());
}

// Ctrl+N (the shortcut of the "Nouvelle partie" submenu) and Ctrl+V reach their handlers; the
// clipboard's text is read as UTF-8; a long deal shows its own progress, and "Annuler" stops it.
TEST_F(Fenetre, NouvellePartieEtCollage) {
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    fenetre.execute = false;
    for (const auto& [touche, evenement] : {std::pair{Qt::Key_N, "Nouvellepartie1Click"},
                                            std::pair{Qt::Key_V, "Collergrille1Click"}}) {
        fenetre.evenements.clear();
        QTest::keyClick(fenetre.windowHandle(), touche, Qt::ControlModifier);
        EXPECT_EQ(fenetre.evenements, std::vector<std::string>{evenement}) << evenement;
    }
    fenetre.execute = true;

    QGuiApplication::clipboard()->setText(QString::fromUtf8("..3.2.6.. « é »"));
    EXPECT_EQ(fenetre.texte_presse_papiers(), "..3.2.6.. « é »");
    // The bytes as copied, a byte that is no UTF-8 included (Qt's text would have repaired it
    // into U+FFFD), for the paste to name it.
    for (const char* format :
         {"text/plain;charset=utf-8", "text/plain;charset=UTF-8", "text/plain"}) {
        auto* donnees = new QMimeData;
        donnees->setData(format, QByteArray("1.\xED\xA0\x80.2"));
        QGuiApplication::clipboard()->setMimeData(donnees);
        EXPECT_EQ(fenetre.texte_presse_papiers(), "1.\xED\xA0\x80.2") << format;
    }

    ControleTirage controle;
    QString titre, texte;
    QTimer guetteur;
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        QWidget* dialogue = QApplication::activeModalWidget();
        if (!dialogue) return;
        guetteur.stop();
        titre = dialogue->windowTitle();
        for (QLabel* etiquette : dialogue->findChildren<QLabel*>()) texte += etiquette->text();
        for (QPushButton* bouton : dialogue->findChildren<QPushButton*>())
            if (bouton->text() == "Annuler") bouton->click();
    });
    guetteur.start(20);
    fenetre.attend(
        [&] {
            controle.essais = 42;
            while (!controle.annule) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        {.titre = "Nouvelle partie",
         .libelle = "Grilles essayées",
         .compte = &controle.essais,
         .annule = &controle.annule});
    EXPECT_EQ(titre, "Nouvelle partie");
    EXPECT_TRUE(texte.contains("Grilles essayées : 42")) << texte.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Fenetre, LongueRechercheBloqueLaSaisieEtSAnnule) {
    pose_grille();
    ControleRecherche controle;
    // Before the progress dialog: no dialog, and a click on the board is not taken.
    bool dialogue_tot = true;
    QTimer::singleShot(0, [&] {
        dialogue_tot = QApplication::activeModalWidget() != nullptr;
        QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, dans_fenetre(160, 240));
    });
    // Once it shows: the count, and its button cancels.
    QString texte;
    QTimer guetteur;
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        QWidget* dialogue = QApplication::activeModalWidget();
        if (!dialogue) return;
        guetteur.stop();
        for (QLabel* etiquette : dialogue->findChildren<QLabel*>()) texte += etiquette->text();
        for (QPushButton* bouton : dialogue->findChildren<QPushButton*>())
            if (bouton->text() == "Annuler") bouton->click();
    });
    guetteur.start(20);
    fenetre.evenements.clear();
    const Progression progression{.titre = "Recherche des solutions",
                                  .libelle = "Solutions trouvées",
                                  .compte = &controle.solutions,
                                  .annule = &controle.annulee};
    fenetre.attend(
        [&] {
            controle.solutions = 42;
            while (!controle.annulee) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        progression);
    EXPECT_FALSE(dialogue_tot);
    EXPECT_TRUE(fenetre.evenements.empty());
    EXPECT_TRUE(texte.contains("42")) << texte.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // An error of the search reaches the caller.
    EXPECT_THROW(fenetre.attend([] { throw std::runtime_error("disque"); }, progression),
                 std::runtime_error);
}

// Answers each modal dialog with its default button, noting its text, until stopped.
// Answers each modal dialog with its default button, noting its text, until stopped; a file
// dialog gets `fichier`. `a_chaque_message` runs while each message box is open.
struct Repondeur {
    QStringList textes;
    QString fichier;
    std::function<void(const QString&)> a_chaque_message;
    QTimer minuteur;
    explicit Repondeur(QString fichier_choisi = {}) : fichier(std::move(fichier_choisi)) {
        QObject::connect(&minuteur, &QTimer::timeout, [this] {
            QWidget* ouvert = QApplication::activeModalWidget();
            if (auto* boite = qobject_cast<QMessageBox*>(ouvert)) {
                textes << boite->text();
                if (a_chaque_message) a_chaque_message(boite->text());
                QTest::keyClick(boite, Qt::Key_Return);
            } else if (auto* fichiers = qobject_cast<QFileDialog*>(ouvert)) {
                choisit(fichiers, fichier);
            }
        });
        minuteur.start(20);
    }
};

// The whole road through the real menus and dialogs, from a folder whose path the test holds:
// the grid's name is the program's own rule applied to that path.
TEST_F(Fenetre, ImporterEtResoudreParLesMenus) {
    QTemporaryDir dossier;
    const QString ancien = QDir::currentPath();
    QDir::setCurrent(dossier.path()); // the solution files go here
    const QString grille = dossier.filePath("facile.txt");
    ASSERT_TRUE(QFile::copy(KORVANE_SOURCE_DIR "/grids/facile.txt", grille));
    Repondeur repondeur(grille);
    int encre_bleue_pendant_la_question = -1;
    repondeur.a_chaque_message = [&](const QString& texte) {
        if (texte != "Retour au jeu") return;
        fenetre.peint_maintenant(); // as when the box uncovers part of the window
        encre_bleue_pendant_la_question =
            compte(rendu(), QRect(QPoint(131, 32), QPoint(189, 89)), bleu);
    };

    fenetre.findChild<QAction*>("Importer1")->trigger();
    EXPECT_EQ(fenetre.panneau(0)->text().toStdString(),
              texte_fixe(nom_affiche(grille.toStdString()), 60));
    EXPECT_GE(compte(rendu(), QRect(QPoint(12, 32), QPoint(69, 89)), noir), 100);
    // The first empty cell, (2, 0), is current.
    EXPECT_EQ(rendu().pixelColor(135, 35), argent);

    fenetre.findChild<QAction*>("Affichesolution1")->trigger();
    ASSERT_EQ(repondeur.textes.size(), 3) << repondeur.textes.join(" | ").toStdString();
    EXPECT_TRUE(repondeur.textes[0].startsWith(QString::fromUtf8("Durée:")));
    EXPECT_EQ(repondeur.textes[1], "Il y a 1 solution");
    EXPECT_EQ(repondeur.textes[2], "Retour au jeu");
    // The question is asked over the solution it is about: cell (2, 0) shows its found value.
    EXPECT_GE(encre_bleue_pendant_la_question, 100);
    EXPECT_EQ(fenetre.forme().partie.grille.lit(2), "0"); // Oui keeps the game grid
    EXPECT_EQ(compte(rendu(), QRect(QPoint(131, 32), QPoint(189, 89)), bleu), 0);
    QDir::setCurrent(ancien);
}

// The checks through the real menus: the marks show while the message is open and after it,
// every other pixel is left alone, and a click beside the board brings back the board as it
// was before the check, pixel for pixel.
TEST_F(Fenetre, VerificationsMarquentPuisSEffacentAuClic) {
    const QColor conflit(255, 190, 190), cadre(170, 0, 0), fausse(255, 215, 120),
        ambigu(255, 245, 160);
    struct Cas {
        const char* quoi;
        const char* grille;
        bool conception;
        std::vector<std::pair<int, std::string>> valeurs;
        const char* commande;
        QString texte;
        std::vector<std::pair<int, QColor>> fonds;
        std::vector<int> cadres;
    };
    const std::vector<Cas> cas{
        {"une donnée répétée",
         "959072814000549702000000690738400000209036080100008400000000100004067020006180940",
         true,
         {},
         "Verifiergrille1",
         QString::fromUtf8("La grille contient des données en conflit"),
         {{0, conflit}, {2, conflit}, {38, conflit}},
         {0, 2, 38}},
        {"deux solutions",
         "534008912672195348198342567859001423426853791713924856961537284287419635345286179",
         true,
         {},
         "Verifiergrille1",
         QString::fromUtf8("La grille a plusieurs solutions : 4 cases diffèrent entre deux "
                           "d'entre elles"),
         {{3, ambigu}, {4, ambigu}, {30, ambigu}, {31, ambigu}},
         {}},
        {"solution unique",
         "950072814000549702000000690738400000209036080100008400000000100004067020006180940",
         true,
         {},
         "Verifiergrille1",
         "La grille a une solution unique\nDifficulté : 1,2 (singleton caché)",
         {},
         {}},
        {"une valeur fausse, une répétée",
         "950072814000549702000000690738400000209036080100008400000000100004067020006180940",
         false,
         {{3, "23"}, {9, "29"}},
         "Verifiervaleurs1",
         "1 valeur en conflit, 1 valeur fausse",
         {{0, conflit}, {3, fausse}, {9, conflit}, {14, conflit}},
         {0, 9, 14}},
    };
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Partie& partie = fenetre.forme().partie;
        std::vector<std::string> codes;
        for (const char* chiffre = c.grille; *chiffre; ++chiffre)
            codes.push_back(*chiffre == '0' ? "0" : std::string{'1', *chiffre});
        for (const auto& [indice, code] : c.valeurs) codes[static_cast<size_t>(indice)] = code;
        partie.grille = ListeTextes(codes);
        partie.mode_conception = c.conception;
        partie.case_courante = premiere_non_donnee(partie.grille);
        partie.grille_presente = true;
        fenetre.peint_maintenant();
        const QImage avant = rendu();

        // A point of the fill clear of the frame and of the text.
        auto point_du_fond = [](int indice) {
            const plateau::Rectangle r = plateau::rectangle_case(indice);
            return QPoint(r.gauche + 6, r.bas - 6);
        };
        Repondeur repondeur;
        std::vector<QColor> pendant_le_message;
        repondeur.a_chaque_message = [&](const QString&) {
            const QImage image = rendu();
            for (const auto& [indice, couleur] : c.fonds)
                pendant_le_message.push_back(image.pixelColor(point_du_fond(indice)));
        };
        fenetre.findChild<QAction*>(c.commande)->trigger();
        ASSERT_EQ(repondeur.textes, QStringList{c.texte});
        const QImage marquee = rendu();
        QRegion marques;
        for (size_t i = 0; i < c.fonds.size(); ++i) {
            const auto& [indice, couleur] = c.fonds[i];
            EXPECT_EQ(pendant_le_message.at(i), couleur) << indice;
            EXPECT_EQ(marquee.pixelColor(point_du_fond(indice)), couleur) << indice;
            const plateau::Rectangle r = plateau::rectangle_case(indice);
            const QRect zone(QPoint(r.gauche, r.haut), QPoint(r.droite - 1, r.bas - 1));
            marques += zone;
            const bool encadree = std::count(c.cadres.begin(), c.cadres.end(), indice) > 0;
            // A frame 3 pixels wide along the whole edge; the digit's ink stays whole inside it.
            EXPECT_EQ(compte(marquee, zone, cadre),
                      encadree
                          ? zone.width() * zone.height() - (zone.width() - 6) * (zone.height() - 6)
                          : 0)
                << indice;
            const QColor encre = partie.grille.lit(indice)[0] == '1' ? noir : bleu;
            EXPECT_EQ(compte(marquee, zone, encre), compte(avant, zone, encre)) << indice;
        }
        for (int y = 0; y < avant.height(); ++y)
            for (int x = 0; x < avant.width(); ++x)
                if (!marques.contains(QPoint(x, y))) {
                    ASSERT_EQ(marquee.pixel(x, y), avant.pixel(x, y)) << x << "," << y;
                }

        QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, dans_fenetre(5, 300));
        EXPECT_TRUE(rendu() == avant) << "the board as before the check";
    }
}

TEST_F(Fenetre, PeintureEnEchecSignaleeUneFois) {
    Repondeur repondeur;
    auto grille_courte = [&] {
        fenetre.forme().partie.grille = ListeTextes(std::vector<std::string>{"0"});
        fenetre.forme().partie.grille_presente = true;
    };
    grille_courte();
    fenetre.peint_maintenant();
    fenetre.peint_maintenant();
    EXPECT_EQ(repondeur.textes.size(), 1);
    pose_grille();
    grille_courte();
    fenetre.peint_maintenant();
    EXPECT_EQ(repondeur.textes.size(), 2);
}

// "Reprendre la dernière partie" lists the saved games when it opens, newest first, each by
// its grid, mode and time; choosing one brings back exactly the game it showed.
TEST_F(Fenetre, RepriseParLeSousMenu) {
    QTemporaryDir donnees;
    const std::string dossier = QFile::encodeName(donnees.path() + "/korvane").toStdString();
    fenetre.forme().active_sauvegardes(dossier);
    QMenu* reprise = nullptr;
    for (QAction* action : fenetre.menuBar()->actions().first()->menu()->actions())
        if (action->objectName() == "Reprendrepartie1") reprise = action->menu();
    ASSERT_NE(reprise, nullptr);
    emit reprise->aboutToShow();
    ASSERT_EQ(reprise->actions().size(), 1);
    EXPECT_FALSE(reprise->actions().first()->isEnabled());
    EXPECT_EQ(reprise->actions().first()->text(), QString::fromUtf8("Aucune partie à reprendre"));

    std::vector<Partie> parties(2);
    for (std::size_t k = 0; k < parties.size(); ++k) {
        Partie& p = parties[k];
        p.grille_presente = true;
        p.grille = ListeTextes(std::vector<std::string>(81, "0"));
        p.grille.remplace(static_cast<int>(k), "17");
        p.nom_grille = k ? "/grilles/A&B.sdk" : "/grilles/facile.sdk";
        p.mode_conception = k == 1;
        const std::string chemin = dossier + "/partie-" + std::to_string(k) + ".korvane";
        enregistre_partie(chemin, p);
        std::filesystem::last_write_time(chemin, std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::minutes(10 * (k + 1)));
    }
    emit reprise->aboutToShow();
    const QList<QAction*> actions = reprise->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->text().startsWith(QString::fromUtf8("facile.sdk — Jeu — ")))
        << actions[0]->text().toStdString();
    EXPECT_TRUE(actions[1]->text().startsWith(QString::fromUtf8("A&&B.sdk — Conception — ")))
        << actions[1]->text().toStdString();
    // Its window saves another game while the menu is open: the entry still brings back the
    // game it named.
    Partie plus_tard = parties[1];
    plus_tard.grille.remplace(40, "19");
    enregistre_partie(dossier + "/partie-1.korvane", plus_tard);
    fenetre.evenements.clear();
    actions[1]->trigger();
    EXPECT_EQ(fenetre.evenements, std::vector<std::string>{"reprend_partie"});
    EXPECT_EQ(fenetre.forme().partie, parties[1]);
}

// Closing while the automatic save cannot write asks first; "Annuler" keeps the window open.
TEST_F(Fenetre, FermetureApresEchecDeLaSauvegarde) {
    QTemporaryDir donnees;
    QFile fichier(donnees.path() + "/korvane"); // a file where the folder should be
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    fenetre.forme().active_sauvegardes(QFile::encodeName(fichier.fileName()).toStdString());
    // Every box is answered as it opens: the warning of the failed save (told at once or at
    // the next event, as the writing thread goes) with OK, the question with "Annuler".
    QStringList textes;
    QTimer repondeur;
    QObject::connect(&repondeur, &QTimer::timeout, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || !boite->isVisible()) return;
        textes << boite->text();
        QAbstractButton* choisi = nullptr;
        for (QAbstractButton* bouton : boite->buttons())
            if (bouton->text() == "Annuler" || (!choisi && bouton->text() == "OK")) choisi = bouton;
        if (choisi) choisi->click();
    });
    repondeur.start(10);
    pose_grille();
    fenetre.forme().traite([] {}); // the game is handed to the automatic save
    fenetre.forme().attend_sauvegarde();
    fenetre.evenements.clear();
    fenetre.close();
    repondeur.stop();
    EXPECT_EQ(fenetre.evenements, std::vector<std::string>{"FormCloseQuery"});
    ASSERT_FALSE(textes.isEmpty());
    EXPECT_TRUE(
        textes.last().startsWith(QString::fromUtf8("La sauvegarde automatique a échoué : ")))
        << textes.last().toStdString();
    EXPECT_TRUE(textes.last().endsWith(QString::fromUtf8("avant de quitter ?")))
        << textes.last().toStdString();
    EXPECT_TRUE(fenetre.isVisible());
}

// The levels of "Nouvelle partie" are radio items of one exclusive group, each as it was
// written otherwise (caption, order, no shortcut); the one checked is the level chosen.
TEST_F(Fenetre, NiveauxEnBoutonsRadio) {
    const QStringList noms{"Facile1", "Moyen1", "Difficile1", "Expert1", "Diabolique1"};
    const QStringList textes{"Facile", "Moyen", "Difficile", "Expert", "Diabolique"};
    QActionGroup* groupe = nullptr;
    for (int i = 0; i < noms.size(); ++i) {
        auto* action = fenetre.findChild<QAction*>(noms[i]);
        ASSERT_NE(action, nullptr) << noms[i].toStdString();
        EXPECT_EQ(action->text(), textes[i]);
        EXPECT_TRUE(action->shortcuts().isEmpty());
        EXPECT_TRUE(action->isCheckable());
        ASSERT_NE(action->actionGroup(), nullptr);
        if (!groupe) groupe = action->actionGroup();
        EXPECT_EQ(action->actionGroup(), groupe);
    }
    EXPECT_EQ(groupe->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(groupe->actions().size(), noms.size());
    EXPECT_EQ(groupe->checkedAction(), fenetre.findChild<QAction*>("Moyen1"));
    // Choosing a level deals its grid and checks it alone; choosing it again deals again.
    for (int fois = 0; fois < 2; ++fois) {
        fenetre.findChild<QAction*>("Facile1")->trigger();
        EXPECT_TRUE(fenetre.forme().partie.nom_grille.starts_with("Facile n° "));
        EXPECT_EQ(groupe->checkedAction(), fenetre.findChild<QAction*>("Facile1"));
    }
}

// A choice put to the player is a question: its icon, its title.
TEST_F(Fenetre, QuestionOuiNonAnnuler) {
    QString titre;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    repond<QMessageBox>([&](QMessageBox* boite) {
        titre = boite->windowTitle();
        icone = boite->icon();
        boutons = libelles(boite);
        boite->button(QMessageBox::Cancel) ? boite->button(QMessageBox::Cancel)->click()
                                           : boite->reject();
    });
    const Bouton reponse = fenetre.message_dlg("Exporter aussi vos valeurs et vos notes ?",
                                               TypeMessage::Question, Oui | Non | Annuler);
    EXPECT_EQ(reponse, Annuler);
    EXPECT_EQ(titre, "Question");
    EXPECT_EQ(icone, QMessageBox::Question);
    EXPECT_EQ(boutons, (QStringList{"&Non", "&Oui", "Annuler"}));
}

// The print dialog speaks as the program does ("vos valeurs"), and printed to a PDF file it
// proposes the file Exporter proposes: the grid's name in its folder.
TEST_F(Fenetre, ImprimerProposeLeFichierDExporter) {
    QTemporaryDir dossier;
    const QString grille = dossier.path() + "/facile.txt";
    QFile fichier(grille);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("530070000\n600195000\n098000060\n800060003\n400803001\n700020006\n"
                  "060000280\n000419005\n000080079\n");
    fichier.close();
    fenetre.forme().traite([&] { fenetre.forme().ouvre(QFile::encodeName(grille).toStdString()); });
    const Feuille feuille = fenetre.forme().feuille();
    EXPECT_EQ(feuille.fichier, QFile::encodeName(dossier.path() + "/facile").toStdString());
    QString propose, case_a_cocher;
    repond<QDialog>([&](QDialog* dialogue) {
        if (auto* nom = dialogue->findChild<QLineEdit*>("filename")) propose = nom->text();
        if (auto* valeurs = dialogue->findChild<QCheckBox*>("Valeurs1"))
            case_a_cocher = valeurs->text();
        dialogue->reject();
    });
    EXPECT_FALSE(fenetre.imprime(feuille));
    EXPECT_EQ(propose, dossier.path() + "/facile.pdf");
    EXPECT_EQ(case_a_cocher, "Imprimer aussi vos valeurs et vos notes");
}

TEST(Programme, DemarreEtResteOuvert) {
    QTemporaryDir dossier;
    QProcess programme;
    programme.setWorkingDirectory(dossier.path());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert("QT_QPA_PLATFORM", "offscreen");
    environnement.insert("XDG_DATA_HOME", dossier.path()); // its automatic save goes there
    programme.setProcessEnvironment(environnement);
    programme.start(KORVANE_PROGRAMME, {});
    ASSERT_TRUE(programme.waitForStarted(5000));
    EXPECT_FALSE(programme.waitForFinished(1500)) << programme.readAllStandardError().toStdString();
    EXPECT_EQ(programme.state(), QProcess::Running);
    programme.kill();
    programme.waitForFinished(5000);
}

// The games saved in the data folder `dossier`, read back, by file; waits up to 30 s for
// `nombre` of them.
std::map<std::string, Partie> attend_sauvegardes(const std::filesystem::path& dossier,
                                                 std::size_t nombre) {
    std::map<std::string, Partie> lues;
    for (int essai = 0; essai < 300 && lues.size() < nombre; ++essai) {
        QTest::qWait(100);
        lues.clear();
        std::error_code ignore;
        for (const auto& e : std::filesystem::directory_iterator(dossier, ignore)) {
            const std::string nom = e.path().filename().string();
            if (!nom.starts_with("partie-")) continue;
            try {
                lues[e.path().string()] = lit_partie(e.path().string());
            } catch (const Erreur&) {
            }
        }
    }
    return lues;
}

// Ended by a signal (the session closing, the terminal gone, Ctrl+C), the program saves the game
// a last time and quits as a normal quit does: status 0, its lock let go.
TEST(Programme, SignalDeFinSauveEtQuitte) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dossier;
        const std::string ici = QFile::encodeName(dossier.path()).toStdString();
        ASSERT_TRUE(QFile::copy(QString(KORVANE_SOURCE_DIR) + "/grids/facile.txt",
                                dossier.path() + "/facile.txt"));
        QProcess programme;
        programme.setWorkingDirectory(dossier.path());
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("QT_QPA_PLATFORM", "offscreen");
        environnement.insert("XDG_DATA_HOME", dossier.path());
        environnement.insert("XDG_CONFIG_HOME", dossier.path());
        programme.setProcessEnvironment(environnement);
        programme.start(KORVANE_PROGRAMME, {"facile.txt"});
        ASSERT_TRUE(programme.waitForStarted(5000));
        const auto sauvees = attend_sauvegardes(ici + "/korvane", 1);
        ASSERT_EQ(sauvees.size(), 1u);
        ::kill(static_cast<pid_t>(programme.processId()), signal);
        ASSERT_TRUE(programme.waitForFinished(30000));
        EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programme.exitCode(), 0) << programme.readAllStandardError().toStdString();
        for (const auto& e : std::filesystem::directory_iterator(ici + "/korvane"))
            EXPECT_FALSE(e.path().filename().string().ends_with(".verrou")) << e.path();
        const Partie partie = lit_partie(sauvees.begin()->first);
        EXPECT_EQ(partie.grille, liste_grille(lit_grille(ici + "/facile.txt")));
    }
}

// Two windows of one player, two grids, both killed with kill -9: a third window offers both
// games, each as it was, and neither was written over by the other.
TEST(Programme, DeuxFenetresTueesToutesDeuxReprises) {
    QTemporaryDir dossier;
    const std::string ici = QFile::encodeName(dossier.path()).toStdString();
    const std::string donnees = ici + "/donnees";
    const std::map<std::string, std::string> grilles{{"a.txt", "/grids/facile.txt"},
                                                     {"b.txt", "/grids/difficile.txt"}};
    std::vector<std::unique_ptr<QProcess>> fenetres;
    for (const auto& [nom, source] : grilles) {
        ASSERT_TRUE(QFile::copy(QString(KORVANE_SOURCE_DIR) + source.c_str(),
                                dossier.path() + "/" + nom.c_str()));
        auto programme = std::make_unique<QProcess>();
        programme->setWorkingDirectory(dossier.path());
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("QT_QPA_PLATFORM", "offscreen");
        environnement.insert("XDG_DATA_HOME", QString::fromStdString(donnees));
        programme->setProcessEnvironment(environnement);
        programme->start(KORVANE_PROGRAMME, {QString::fromStdString(nom)});
        ASSERT_TRUE(programme->waitForStarted(5000));
        fenetres.push_back(std::move(programme));
    }
    const auto sauvees = attend_sauvegardes(donnees + "/korvane", 2);
    for (auto& programme : fenetres) {
        programme->kill();
        programme->waitForFinished(5000);
    }
    ASSERT_EQ(sauvees.size(), 2u);

    const DossierSauvegardes troisieme(donnees + "/korvane");
    const std::vector<PartieRecente> offertes = troisieme.autres_parties();
    ASSERT_EQ(offertes.size(), 2u);
    std::set<std::string> noms;
    for (const PartieRecente& offerte : offertes) {
        EXPECT_FALSE(offerte.ouverte) << offerte.chemin;
        const Partie partie = lit_partie(offerte.chemin);
        EXPECT_EQ(partie, sauvees.at(offerte.chemin));
        const std::string nom = std::filesystem::path(partie.nom_grille).stem().string() + ".txt";
        ASSERT_TRUE(grilles.contains(nom)) << partie.nom_grille;
        EXPECT_EQ(partie.grille, liste_grille(lit_grille(ici + "/" + nom)));
        noms.insert(nom);
    }
    EXPECT_EQ(noms, (std::set<std::string>{"a.txt", "b.txt"}));
}

// A file name that is not UTF-8 still names its file: the bytes go through as they are.
TEST(Programme, NomDeFichierQuiNEstPasDeLUtf8) {
    QTemporaryDir dossier;
    const std::string ici = QFile::encodeName(dossier.path()).toStdString();
    const std::string nom = "g_\xff.txt";
    std::filesystem::copy_file(std::string(KORVANE_SOURCE_DIR) + "/grids/facile.txt",
                               ici + "/" + nom);
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        if (::chdir(ici.c_str()) != 0) std::_Exit(126);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_DATA_HOME", (ici + "/donnees").c_str(), 1);
        ::execl(KORVANE_PROGRAMME, KORVANE_PROGRAMME, nom.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    const auto sauvees = attend_sauvegardes(ici + "/donnees/korvane", 1);
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    ASSERT_EQ(sauvees.size(), 1u);
    const Partie& partie = sauvees.begin()->second;
    EXPECT_EQ(partie.grille, liste_grille(lit_grille(ici + "/" + nom)));
    EXPECT_EQ(partie.nom_grille, nom_affiche(ici + "/" + nom));
}

// What the program said and returned.
struct Execution {
    int statut = -1;
    QString sortie, erreurs;
};

// Runs the program with `arguments` and waits for its end.
Execution execute(const QStringList& arguments) {
    QProcess programme;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // No display: the command line is answered before the toolkit starts.
    environnement.remove("QT_QPA_PLATFORM");
    environnement.remove("DISPLAY");
    environnement.remove("WAYLAND_DISPLAY");
    programme.setProcessEnvironment(environnement);
    programme.start(KORVANE_PROGRAMME, arguments);
    Execution e;
    if (!programme.waitForFinished(30000)) {
        programme.kill();
        programme.waitForFinished(5000);
        return e;
    }
    e.statut = programme.exitStatus() == QProcess::NormalExit ? programme.exitCode() : -1;
    e.sortie = QString::fromUtf8(programme.readAllStandardOutput());
    e.erreurs = QString::fromUtf8(programme.readAllStandardError());
    return e;
}

TEST(Programme, LigneDeCommandeEnFrancaisSansAffichage) {
    struct Cas {
        QStringList arguments;
        int statut;
        QString sortie;  // the whole standard output, or its first line for the help
        QString erreurs; // the first line of the standard error
    };
    const QString version = QString("korvane %1\n").arg(KORVANE_VERSION);
    const Cas cas[] = {
        {{"--version"}, 0, version, ""},
        {{"grille.txt", "--version"}, 0, version, ""},
        {{"--help"}, 0, "Usage : korvane [FICHIER]", ""},
        {{"-h"}, 0, "Usage : korvane [FICHIER]", ""},
        {{"--vesrion"}, 2, "", "korvane : option inconnue : --vesrion"},
        {{"-platform", "offscreen"}, 2, "", "korvane : option inconnue : -platform"},
        {{"a.txt", "b.txt"}, 2, "", "korvane : un seul fichier attendu"},
        {{"--", "-a.txt", "b.txt"}, 2, "", "korvane : un seul fichier attendu"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Execution e = execute(c.arguments);
        EXPECT_EQ(e.statut, c.statut);
        if (c.arguments.contains("--help") || c.arguments.contains("-h")) {
            EXPECT_EQ(e.sortie.section('\n', 0, 0), c.sortie);
            EXPECT_TRUE(e.sortie.contains("--version")) << e.sortie.toStdString();
            EXPECT_TRUE(e.sortie.contains("~/Korvane")) << e.sortie.toStdString();
        } else {
            EXPECT_EQ(e.sortie, c.sortie);
        }
        EXPECT_EQ(e.erreurs.section('\n', 0, 0), c.erreurs);
    }
}

TEST(Programme, LanceDepuisLeDossierPersonnelTravailleAilleurs) {
    QTemporaryDir maison;
    QDir dossier(maison.path());
    // Solution files are deleted at start-up in the working folder only.
    for (const QString& nom :
         {QString("Solution000001.txt"), QString("Korvane/Solution000001.txt")}) {
        dossier.mkpath(QFileInfo(dossier.filePath(nom)).path());
        QFile fichier(dossier.filePath(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    QProcess programme;
    programme.setWorkingDirectory(maison.path());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert("QT_QPA_PLATFORM", "offscreen");
    environnement.insert("HOME", maison.path());
    environnement.insert("XDG_RUNTIME_DIR", maison.path());
    environnement.remove("XDG_DATA_HOME"); // its automatic save goes to the home above too
    programme.setProcessEnvironment(environnement);
    programme.start(KORVANE_PROGRAMME, {});
    ASSERT_TRUE(programme.waitForStarted(5000));
    for (int i = 0; i < 300 && dossier.exists("Korvane/Solution000001.txt"); ++i) QTest::qWait(100);
    EXPECT_EQ(programme.state(), QProcess::Running)
        << programme.readAllStandardError().toStdString();
    programme.kill();
    programme.waitForFinished(5000);
    EXPECT_FALSE(dossier.exists("Korvane/Solution000001.txt"));
    EXPECT_TRUE(dossier.exists("Solution000001.txt"));
}

TEST(Programme, IconeDeToutesLesTailles) {
    const QIcon icone = icone_korvane();
    QList<int> tailles;
    for (const QSize& taille : icone.availableSizes()) {
        EXPECT_EQ(taille.width(), taille.height());
        tailles.append(taille.width());
    }
    std::sort(tailles.begin(), tailles.end());
    EXPECT_EQ(tailles, QList<int>({16, 32, 48, 64, 128, 256}));
    // Drawn, not blank: the navy frame along the edge, the paper inside it.
    const QImage image = icone.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    for (const QPoint bord : {QPoint(32, 2), QPoint(2, 32), QPoint(61, 32), QPoint(32, 61)})
        EXPECT_EQ(image.pixelColor(bord), QColor("#243049")) << bord.x() << "," << bord.y();
    EXPECT_EQ(image.pixelColor(32, 4), QColor("#fbf8ef"));
}

} // namespace
} // namespace korvane
