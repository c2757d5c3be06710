// The board for screen readers, through Qt's accessibility interfaces, offscreen: a table of 81
// cells named as the board shows them, the events that tell a move, a value typed, a hint and the
// end of a game, and the status and hint panels read as text.
#include <QAccessible>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/accessibilite_qt.h"
#include "app/fenetre_qt.h"
#include "tests/qt/ecran.h"

namespace korvane {
namespace {

const std::string facile = "950072814000549702000000690738400000209036080"
                           "100008400000000100004067020006180940";
const std::string solution_facile = "953672814681549732472813695738451269249736581"
                                    "165298473897324156514967328326185947";

// What the screen reader is told: each event with the name of what it is about, then.
struct Entendu {
    QAccessible::Event type;
    QString nom;
};
std::vector<Entendu>* entendus = nullptr;

void ecoute(QAccessibleEvent* evenement) {
    if (!entendus) return;
    QAccessibleInterface* iface = evenement->accessibleInterface();
    entendus->push_back({evenement->type(), iface ? iface->text(QAccessible::Name) : QString()});
}

// The events of `type` heard, by their names.
QStringList noms(const std::vector<Entendu>& liste, QAccessible::Event type) {
    QStringList n;
    for (const Entendu& e : liste)
        if (e.type == type) n << e.nom;
    return n;
}

struct Accessibilite : ::testing::Test {
    FenetreQt fenetre{false};
    std::vector<Entendu> liste;

    void SetUp() override {
        // Offscreen, no screen reader is ever active: the window's own hook hears what it says.
        ecoute_annonces(ecoute);
        entendus = &liste;
        ASSERT_TRUE(ecran::montre(fenetre));
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        fenetre.toile()->setFocus();
    }
    void TearDown() override {
        ecoute_annonces(nullptr);
        entendus = nullptr;
    }

    // A game put straight into the window, as no event puts it: what the screen reader was
    // told is brought up to it, and nothing heard yet.
    template <class Grille> void pose(const Grille& grille, int courante = 10) {
        ecran::pose_grille(fenetre, grille);
        fenetre.forme().partie.case_courante = courante;
        annonce_plateau(fenetre);
        liste.clear();
    }

    QAccessibleInterface* plateau() {
        return QAccessible::queryAccessibleInterface(fenetre.toile());
    }
    QString nom(int indice) { return plateau()->child(indice)->text(QAccessible::Name); }
    void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(fenetre.toile(), k, m);
        QApplication::processEvents();
    }
};

TEST_F(Accessibilite, UnTableauDe81Cases) {
    pose(facile);
    QAccessibleInterface* table = plateau();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Grille");
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 9);
    EXPECT_EQ(t->columnCount(), 9);
    ASSERT_GE(table->childCount(), 81);
    for (int i = 0; i < 81; ++i) {
        QAccessibleInterface* c = table->child(i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->role(), QAccessible::Cell) << i;
        EXPECT_EQ(c->parent(), table) << i;
        EXPECT_EQ(table->indexOfChild(c), i);
        EXPECT_EQ(t->cellAt(i / 9, i % 9), c) << i;
        ASSERT_NE(c->tableCellInterface(), nullptr) << i;
        EXPECT_EQ(c->tableCellInterface()->rowIndex(), i / 9);
        EXPECT_EQ(c->tableCellInterface()->columnIndex(), i % 9);
        // Each cell lies where the board draws it.
        EXPECT_EQ(table->childAt(c->rect().center().x(), c->rect().center().y()), c) << i;
    }
    EXPECT_EQ(nom(0), QString::fromUtf8("L1C1, donnée 9"));
    EXPECT_EQ(nom(10), QString::fromUtf8("L2C2, vide, case courante"));
    EXPECT_EQ(table->child(10)->text(QAccessible::Value), "vide");
    EXPECT_EQ(table->child(10)->text(QAccessible::Description), "case courante");
    EXPECT_TRUE(table->child(10)->state().focused);
    EXPECT_TRUE(table->child(10)->state().selected);
    EXPECT_FALSE(table->child(11)->state().selected);
    EXPECT_TRUE(table->child(0)->state().readOnly);
    EXPECT_EQ(table->focusChild(), table->child(10));
    EXPECT_EQ(t->selectedCells(), QList<QAccessibleInterface*>{table->child(10)});
    // The status bar's panels stay in the tree after the cells, and read as text.
    bool nom_grille = false;
    for (int i = 81; i < table->childCount(); ++i) {
        QAccessibleInterface* enfant = table->child(i);
        for (int j = 0; j < enfant->childCount(); ++j)
            nom_grille =
                nom_grille || enfant->child(j)->text(QAccessible::Name).trimmed() == "grille.sdk";
    }
    EXPECT_TRUE(nom_grille);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(fenetre.panneau(1))
                  ->text(QAccessible::Name)
                  .trimmed(),
              "Jeu");
}

TEST_F(Accessibilite, DeplacementEtSaisieAnnonces) {
    pose(facile);
    fenetre.forme().affichage.clavier = true;
    const struct {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        QStringList focus;
        QStringList noms;
    } cas[] = {
        // The focus goes to the new cell, read whole; the cell left is named again.
        {Qt::Key_Right, Qt::NoModifier, {"L2C3, vide, case courante"}, {"L2C2, vide"}},
        {Qt::Key_Down, Qt::NoModifier, {"L3C3, vide, case courante"}, {"L2C3, vide"}},
        {Qt::Key_Up, Qt::NoModifier, {"L2C3, vide, case courante"}, {"L3C3, vide"}},
        // A value typed and committed: the focused cell is named again.
        {Qt::Key_1, Qt::NoModifier, {}, {"L2C3, valeur 1, case courante"}},
        // Past the givens of L2C4 to L2C7.
        {Qt::Key_Right, Qt::NoModifier, {"L2C8, vide, case courante"}, {"L2C3, valeur 1"}},
        {Qt::Key_8, Qt::ControlModifier, {}, {"L2C8, note 8, case courante"}},
    };
    for (const auto& c : cas) {
        liste.clear();
        touche(c.touche, c.modificateurs);
        EXPECT_EQ(noms(liste, QAccessible::Focus), c.focus) << c.touche;
        EXPECT_EQ(noms(liste, QAccessible::NameChanged), c.noms) << c.touche;
    }
    EXPECT_EQ(fenetre.forme().partie.grille.lit(11), "21");
    // The board takes the focus back (from the hint panel, another window): so does its cell.
    fenetre.toile()->clearFocus();
    QApplication::processEvents();
    liste.clear();
    fenetre.toile()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(noms(liste, QAccessible::Focus), QStringList{"L2C8, note 8, case courante"});
    // Without "Jouer au clavier", typing writes the note as it always did, and is heard once
    // what the cell shows changes.
    fenetre.forme().affichage.clavier = false;
    liste.clear();
    touche(Qt::Key_Comma);
    touche(Qt::Key_3);
    EXPECT_EQ(noms(liste, QAccessible::NameChanged),
              QStringList{"L2C8, notes 3 et 8, case courante"});
}

TEST_F(Accessibilite, IndiceLuEtAnnonce) {
    pose(facile);
    QTest::keyClick(fenetre.windowHandle(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    const QString description = plateau()->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QString::fromUtf8("Indice. Un singleton caché")))
        << description.toStdString();
    EXPECT_EQ(noms(liste, QAccessible::DescriptionChanged), QStringList{"Grille"});
    // The panel itself reads as text.
    auto* texte = fenetre.volet_indice()->findChild<QTextBrowser*>();
    ASSERT_NE(texte, nullptr);
    QAccessibleInterface* panneau = QAccessible::queryAccessibleInterface(texte);
    ASSERT_NE(panneau->textInterface(), nullptr);
    const QString lu =
        panneau->textInterface()->text(0, panneau->textInterface()->characterCount());
    EXPECT_TRUE(lu.startsWith(QString::fromUtf8("Un singleton caché"))) << lu.toStdString();
    // Its marks on the board: the cells it draws on are named with them.
    liste.clear();
    QTest::keyClick(fenetre.windowHandle(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(nom(3), QString::fromUtf8("L1C4, candidats 3 et 6, marquée par l'indice, qui "
                                        "place le 6"));
    EXPECT_TRUE(noms(liste, QAccessible::NameChanged).contains(nom(3)));
}

TEST_F(Accessibilite, FinDePartie) {
    // Every cell solved but L1C3, current.
    std::vector<std::string> codes;
    for (int i = 0; i < 81; ++i) {
        const char c = solution_facile[static_cast<size_t>(i)];
        codes.push_back(
            i == 2 ? "0" : (facile[static_cast<size_t>(i)] == '0' ? "2" : "1") + std::string(1, c));
    }
    fenetre.forme().affichage.clavier = true;
    pose(codes, 2);
    // The box that ends the game: what was heard before it, and what it says.
    std::vector<Entendu> avant_la_boite;
    QString message;
    QTimer::singleShot(0, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite) return;
        avant_la_boite = liste;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(boite);
        message = iface->text(QAccessible::Value) + iface->text(QAccessible::Description) +
                  iface->text(QAccessible::Name);
        for (int i = 0; i < iface->childCount(); ++i)
            message += iface->child(i)->text(QAccessible::Name);
        boite->accept();
    });
    touche(Qt::Key_3);
    EXPECT_TRUE(message.contains("Solution trouvée, Bravo !!!!!")) << message.toStdString();
    EXPECT_TRUE(noms(avant_la_boite, QAccessible::NameChanged)
                    .contains(QString::fromUtf8("L1C3, valeur 3, case courante")));
}

} // namespace
} // namespace korvane
