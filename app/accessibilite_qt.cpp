/*
 * Presents the board's canvas to Qt's accessibility layer as a 9 × 9 table and reports what
 * changes on it. Qt calls the installed factory to get the canvas's interface, and the board's
 * interface registers one interface per cell. A cell holds just its index and reads its text,
 * state and rectangle through the board, which asks the window each time. After an event, the
 * board compares its present announcements with those it last kept, sends one event per difference
 * and keeps the new ones. The factory must be in place before Qt first makes an interface for the
 * canvas, since Qt caches it.
 */
#include "app/accessibilite_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <array>
#include <exception>
#include <string>

#include "app/fenetre_qt.h"
#include "app/lecture.h"

namespace korvane {

namespace {

// The program's texts are UTF-8 bytes, where an accented letter such as é takes two; decoding
// makes one character of them.
QString texte_qt(const std::string& texte) {
    return QString::fromUtf8(texte);
}

// Null means no listener. Setting one also lets annonce_plateau and annonce_focus past their early
// return while QAccessible is inactive.
EcouteurAnnonces ecouteur = nullptr;

// An event to the screen reader, and to the tests' listener.
void dit(QAccessibleEvent& evenement) {
    // The event lives on the caller's stack, so a listener may read it during the call but must
    // not keep the pointer.
    if (ecouteur) ecouteur(&evenement);
    QAccessible::updateAccessibility(&evenement);
}

// Declared ahead for the reference each cell holds; cell methods that call the board are defined
// after it, where its type is complete.
class PlateauAccessible;

// One cell of the board. It has no object of its own: the board makes the 81 of them once and
// they last as long as it does.
class CaseAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CaseAccessible(PlateauAccessible& plateau, int indice) : plateau_(plateau), indice_(indice) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // The class has two bases at different addresses. The static_cast moves the pointer to the
    // second one, which could no longer happen once it is a void*.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Cells are numbered row by row from 0: index 25 is column 25 % 9 = 7 and row 25 / 9 = 2.
    int columnIndex() const override { return indice_ % 9; }
    int rowIndex() const override { return indice_ / 9; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    // The board outlives its cells, as its destructor deletes them, so this reference stays good
    // for a cell's whole life.
    PlateauAccessible& plateau_;
    int indice_;
};

// The canvas: a table of 9 × 9 cells, followed by its own widgets (the toolbar strip and the
// status bar with its panels), which keep their place in the tree.
class PlateauAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PlateauAccessible(QWidget* toile) : QAccessibleWidget(toile, QAccessible::Table) {
        // Registering hands each cell to Qt's cache, which owns it from then on; the id is what
        // finds it again and deletes it.
        for (int i = 0; i < nombre_cases; ++i)
            ids_[static_cast<size_t>(i)] =
                QAccessible::registerAccessibleInterface(new CaseAccessible(*this, i));
        // What is heard from now on is what changes from the board as it stands.
        dits_ = annonces();
        // Starting from -1 instead would make a cell that was already current look newly chosen at
        // the first annonce.
        courante_dite_ = courante();
        description_dite_ = description();
    }
    // The cells refer to the board, so they are taken out of Qt's cache and destroyed while its
    // members still exist.
    ~PlateauAccessible() override {
        for (const QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    QWidget* toile() const { return widget(); }

    // The window, while it is whole (not while it is built or destroyed).
    FenetreQt* fenetre() const { return dynamic_cast<FenetreQt*>(widget()->parentWidget()); }

    // Every cell's look; a grid that cannot be drawn is read as no grid.
    std::array<AspectCase, nombre_cases> aspects() const {
        // No window and an exception both lead to the empty return below: an array of default
        // looks, which callers can index without a check.
        if (FenetreQt* f = fenetre()) try {
                return f->forme().aspects();
            } catch (const std::exception&) {
            }
        return {};
    }
    std::array<std::string, nombre_cases> annonces() const {
        // The looks are fetched once for the whole pass, as each call to aspects() works out the
        // full board.
        const std::array<AspectCase, nombre_cases> a = aspects();
        std::array<std::string, nombre_cases> textes;
        for (int i = 0; i < nombre_cases; ++i)
            textes[static_cast<size_t>(i)] = annonce_case(i, a[static_cast<size_t>(i)]);
        return textes;
    }
    // The current cell, or -1 when there is none or no grid.
    int courante() const {
        FenetreQt* f = fenetre();
        if (!f) return -1;
        const Partie& partie = f->forme().partie;
        const int c = partie.case_courante;
        // A position outside 0 to 80, or one left while no grid is present, becomes -1, the value
        // the callers test for.
        return partie.grille_presente && c >= 0 && c < nombre_cases ? c : -1;
    }
    std::string description() const {
        FenetreQt* f = fenetre();
        return f ? annonce_indice(f->forme().panneau_indice()) : "";
    }
    QAccessibleInterface* cellule(int indice) const {
        // Out of range gives null, so focusChild can pass on the -1 of courante(), and childAt
        // whatever case_cliquee returns.
        if (indice < 0 || indice >= nombre_cases) return nullptr;
        return QAccessible::accessibleInterface(ids_[static_cast<size_t>(indice)]);
    }

    void annonce() {
        const std::array<std::string, nombre_cases> textes = annonces();
        const int nouvelle = courante();
        // The cell that takes the focus is read whole by the focus itself.
        const bool focus = nouvelle >= 0 && nouvelle != courante_dite_ && widget()->hasFocus();
        if (focus) {
            QAccessibleEvent evenement(cellule(nouvelle), QAccessible::Focus);
            dit(evenement);
        }
        for (int i = 0; i < nombre_cases; ++i) {
            // Comparing the full announcements catches a change of content or of state alike, and
            // unchanged cells stay silent.
            if (textes[static_cast<size_t>(i)] == dits_[static_cast<size_t>(i)]) continue;
            // Moving from cell 10 to cell 11 with the focus on the board sends Focus for 11; if
            // both texts changed, only 10 gets a NameChanged.
            if (focus && i == nouvelle) continue;
            QAccessibleEvent evenement(cellule(i), QAccessible::NameChanged);
            dit(evenement);
        }
        dits_ = textes;
        // Kept even if the board lacked the focus and no Focus event went out: annonce_focus tells
        // the current cell when the focus returns.
        courante_dite_ = nouvelle;
        const std::string d = description();
        // A hint that is cleared counts as a change too, so the reader also learns that the
        // description is now empty.
        if (d != description_dite_) {
            description_dite_ = d;
            QAccessibleEvent evenement(this, QAccessible::DescriptionChanged);
            dit(evenement);
        }
    }

    // The board has taken the focus back: the current cell has it.
    void annonce_focus() {
        // Without a current cell, cellule would give null, and an event cannot be built on a null
        // interface.
        if (!widget()->hasFocus() || courante() < 0) return;
        QAccessibleEvent evenement(cellule(courante()), QAccessible::Focus);
        dit(evenement);
    }

    // The interface.
    int childCount() const override { return nombre_cases + QAccessibleWidget::childCount(); }
    // Indexes 0 to 80 are the cells and the widget's own children follow, so child 83 is the
    // widget's child 2. indexOfChild must use the same shift.
    QAccessibleInterface* child(int index) const override {
        if (index < nombre_cases) return cellule(index);
        return QAccessibleWidget::child(index - nombre_cases);
    }
    int indexOfChild(const QAccessibleInterface* enfant) const override {
        for (int i = 0; i < nombre_cases; ++i)
            if (cellule(i) == enfant) return i;
        const int index = QAccessibleWidget::indexOfChild(enfant);
        // The base's -1 is kept apart, because shifted it would become 80, the index of the last
        // cell.
        return index < 0 ? -1 : index + nombre_cases;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Widgets placed on the canvas are tried first, so a point on one of them does not end in
        // the cell computation.
        if (QAccessibleInterface* enfant = QAccessibleWidget::childAt(x, y)) return enfant;
        FenetreQt* f = fenetre();
        if (!f) return nullptr;
        // The accessibility layer gives screen coordinates, while the drawing geometry works in
        // those of the canvas.
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        return cellule(f->forme().style_dessin().geometrie.case_cliquee(point.x(), point.y()));
    }
    QAccessibleInterface* focusChild() const override {
        if (widget()->hasFocus()) return cellule(courante());
        return QAccessibleWidget::focusChild();
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return QString::fromUtf8("Grille");
        case QAccessible::Description:
            return texte_qt(description());
        default:
            return QAccessibleWidget::text(t);
        }
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table: the current cell is its one selected cell.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int rang, int colonne) const override {
        // Both bounds matter: row 0, column 9 would otherwise give index 9, the first cell of the
        // next row.
        if (rang < 0 || rang >= 9 || colonne < 0 || colonne >= 9) return nullptr;
        return cellule(rang * 9 + colonne);
    }
    int selectedCellCount() const override { return courante() >= 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (courante() < 0) return {};
        return {cellule(courante())};
    }
    // Table columns count from 0 and the spoken ones from 1, so column 0 is read as "colonne 1";
    // rows do the same.
    QString columnDescription(int colonne) const override {
        return QString::fromUtf8("colonne %1").arg(colonne + 1);
    }
    QString rowDescription(int rang) const override {
        return QString::fromUtf8("ligne %1").arg(rang + 1);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 9; }
    int rowCount() const override { return 9; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    std::array<QAccessible::Id, nombre_cases> ids_{};
    // What the screen reader was last told.
    std::array<std::string, nombre_cases> dits_;
    int courante_dite_ = -1;
    std::string description_dite_;
};

bool CaseAccessible::isValid() const {
    return plateau_.isValid();
}
QWindow* CaseAccessible::window() const {
    return plateau_.window();
}
QAccessibleInterface* CaseAccessible::parent() const {
    return &plateau_;
}
QAccessibleInterface* CaseAccessible::table() const {
    return &plateau_;
}
bool CaseAccessible::isSelected() const {
    return plateau_.courante() == indice_;
}

QString CaseAccessible::text(QAccessible::Text t) const {
    // aspects() returns a temporary array, so the cell's look is copied out of it; a pointer into
    // it would dangle.
    const AspectCase a = plateau_.aspects()[static_cast<size_t>(indice_)];
    switch (t) {
    case QAccessible::Name:
        return texte_qt(annonce_case(indice_, a));
    case QAccessible::Value:
        return texte_qt(contenu_lu(a));
    case QAccessible::Description:
        return texte_qt(etat_lu(a));
    default:
        return {};
    }
}

QRect CaseAccessible::rect() const {
    FenetreQt* f = plateau_.fenetre();
    if (!f) return {};
    const plateau::Rectangle r = f->forme().style_dessin().geometrie.rectangle_case(indice_);
    // The cell's rectangle is relative to the canvas, but rect() must answer in screen
    // coordinates. Only the corner needs mapping, the size being the difference of the edges.
    const QPoint coin = plateau_.toile()->mapToGlobal(QPoint(r.gauche, r.haut));
    return QRect(coin, QSize(r.droite - r.gauche, r.bas - r.haut));
}

QAccessible::State CaseAccessible::state() const {
    QAccessible::State etat;
    etat.focusable = true;
    etat.selectable = true;
    const bool courante = plateau_.courante() == indice_;
    etat.selected = courante;
    // The current cell stays selected when the focus moves elsewhere, but it counts as focused
    // only while the canvas has the focus.
    etat.focused = courante && plateau_.toile()->hasFocus();
    const AspectCase a = plateau_.aspects()[static_cast<size_t>(indice_)];
    etat.readOnly = a.genre == genre_donnee;
    return etat;
}

QAccessibleInterface* fabrique(const QString&, QObject* objet) {
    // Null tells Qt that this factory does not handle the object. The isWidgetType test is what
    // makes the static_cast below valid.
    if (!objet || !objet->isWidgetType() || objet->objectName() != QLatin1String(nom_plateau))
        return nullptr;
    return new PlateauAccessible(static_cast<QWidget*>(objet));
}

} // namespace

void installe_accessibilite() {
    // The initialiser of a local static runs at the first call alone, so calling this again does
    // not install the factory twice.
    static const bool installee = [] {
        QAccessible::installFactory(fabrique);
        return true;
    }();
    (void)installee;
}

void ecoute_annonces(EcouteurAnnonces e) {
    ecouteur = e;
}

void annonce_plateau(FenetreQt& fenetre) {
    // With no reader and no listener the board is not even read; the texts kept before stay, and
    // the next pass compares with them.
    if (!QAccessible::isActive() && !ecouteur) return;
    // If this query is what creates the interface, its constructor has just taken the present
    // board as its starting point, so annonce finds nothing to tell.
    if (auto* plateau = dynamic_cast<PlateauAccessible*>(
            QAccessible::queryAccessibleInterface(fenetre.toile())))
        plateau->annonce();
}

void annonce_focus(FenetreQt& fenetre) {
    if (!QAccessible::isActive() && !ecouteur) return;
    if (auto* plateau = dynamic_cast<PlateauAccessible*>(
            QAccessible::queryAccessibleInterface(fenetre.toile())))
        plateau->annonce_focus();
}

} // namespace korvane
