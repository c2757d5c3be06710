#include "app/fenetre_qt.h"

#include "app/accessibilite_qt.h"
#include "app/aide_qt.h"
#include "app/chemin_qt.h"
#include "app/dossier_travail.h"
#include "app/fil_recherche.h"
#include "app/gestes.h"
#include "app/impression_qt.h"
#include "app/plateau.h"
#include "app/reglages_qt.h"
#include "app/statistiques_qt.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDirIterator>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>

namespace korvane {

namespace {

QString texte_qt(const std::string& texte) {
    return QString::fromUtf8(texte);
}
std::string texte_std(const QString& texte) {
    return texte.toUtf8().toStdString();
}

// A typed character as the handlers take it: one 8-bit character. Characters beyond Latin-1
// become "?", which no handler treats specially.
char caractere_8bits(QChar caractere) {
    const char16_t code = caractere.unicode();
    return code <= 0xFF ? static_cast<char>(static_cast<unsigned char>(code)) : '?';
}

// The key of "Jouer au clavier" that a key press is, if any: arrows, Tab and Maj+Tab, Suppr and
// Retour arrière, the digits 1 to 9 alone (Maj allowed, as French keyboards need it) or with
// Ctrl. With Ctrl, the unshifted top row of a French keyboard (& é " ' ( - è _ ç) counts as its
// digit too.
std::optional<ToucheJeu> touche_de_jeu(const QKeyEvent& evenement) {
    using S = ToucheJeu::Sorte;
    const Qt::KeyboardModifiers autres =
        evenement.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const int touche = evenement.key();
    if (autres == Qt::NoModifier) {
        switch (touche) {
        case Qt::Key_Left:
            return ToucheJeu{S::Gauche};
        case Qt::Key_Right:
            return ToucheJeu{S::Droite};
        case Qt::Key_Up:
            return ToucheJeu{S::Haut};
        case Qt::Key_Down:
            return ToucheJeu{S::Bas};
        case Qt::Key_Tab:
            return ToucheJeu{evenement.modifiers() & Qt::ShiftModifier ? S::Precedente
                                                                       : S::Suivante};
        case Qt::Key_Backtab:
            return ToucheJeu{S::Precedente};
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            return ToucheJeu{S::Efface};
        default:
            break;
        }
        if (touche >= Qt::Key_1 && touche <= Qt::Key_9)
            return ToucheJeu{S::Chiffre, touche - Qt::Key_0};
        return std::nullopt;
    }
    if (autres != Qt::ControlModifier) return std::nullopt;
    if (touche >= Qt::Key_1 && touche <= Qt::Key_9) return ToucheJeu{S::Note, touche - Qt::Key_0};
    constexpr int rangee_azerty[] = {Qt::Key_Ampersand,  Qt::Key_Eacute,     Qt::Key_QuoteDbl,
                                     Qt::Key_Apostrophe, Qt::Key_ParenLeft,  Qt::Key_Minus,
                                     Qt::Key_Egrave,     Qt::Key_Underscore, Qt::Key_Ccedilla};
    for (int i = 0; i < 9; ++i)
        if (touche == rangee_azerty[i]) return ToucheJeu{S::Note, i + 1};
    return std::nullopt;
}

// The window whose session is `forme`, once a dialog over it has closed: active again, so that
// its keys (shortcuts, F10 and Alt with a menu's letter) work without the mouse even where no
// window manager gives it the focus back.
void reprend_le_clavier(TForm1& forme) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* fenetre = dynamic_cast<FenetreQt*>(widget);
        if (!fenetre || &fenetre->forme() != &forme) continue;
        QTimer::singleShot(0, fenetre, [fenetre] {
            if (fenetre->isVisible() && !QApplication::activeModalWidget() &&
                !QApplication::activePopupWidget() && !QApplication::activeWindow())
                fenetre->activateWindow();
        });
    }
}

// The clock of the grid stops while a dialog of the window is open.
class PauseDialogue {
public:
    explicit PauseDialogue(TForm1& forme) : forme_(forme) { forme_.dialogue_ouvert(true); }
    ~PauseDialogue() {
        forme_.dialogue_ouvert(false);
        reprend_le_clavier(forme_);
    }
    PauseDialogue(const PauseDialogue&) = delete;
    PauseDialogue& operator=(const PauseDialogue&) = delete;

private:
    TForm1& forme_;
};

// "Label|pattern|Label|pattern" as the file dialogs take it: each pair becomes
// "Label (pattern ...)"; patterns are separated by ";" and "*.*" means every file.
QStringList filtres_qt(const std::string& filtre) {
    const QStringList morceaux = texte_qt(filtre).split('|');
    QStringList filtres;
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
        QStringList motifs = morceaux[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& motif : motifs)
            if (motif.trimmed() == "*.*") motif = "*";
        filtres << morceaux[i] + " (" + motifs.join(' ') + ")";
    }
    return filtres;
}

// A message box that tells the close box apart from the Escape key, which it otherwise
// treats alike.
class BoiteMessage : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool fermee_par_case = false;

protected:
    void closeEvent(QCloseEvent* evenement) override {
        fermee_par_case = true;
        QMessageBox::closeEvent(evenement);
    }
};

// While the search runs the window takes no input, as behind a modal dialog, but it still
// repaints; only the progress dialog, once shown, takes input.
class FiltreSaisie : public QObject {
public:
    explicit FiltreSaisie(QWidget* fenetre) : fenetre_(fenetre) {}
    QWidget* permise = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        auto* widget = qobject_cast<QWidget*>(objet);
        if (!widget || (permise && widget->window() == permise)) return false;
        switch (evenement->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            if (widget != fenetre_) return false;
            evenement->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* fenetre_;
};

// The progress of a long task, with its "Annuler" button. Escape and the close box cancel
// too; the dialog itself stays until the task has ended.
class DialogueAttente : public QDialog {
public:
    DialogueAttente(QWidget* parent, const Progression& progression)
        : QDialog(parent), progression_(progression) {
        setWindowTitle(texte_qt(progression.titre));
        setWindowModality(Qt::ApplicationModal);
        auto* disposition = new QVBoxLayout(this);
        etiquette_ = new QLabel(this);
        etiquette_->setMinimumWidth(260);
        disposition->addWidget(etiquette_);
        auto* boutons = new QHBoxLayout;
        boutons->addStretch();
        bouton_ = new QPushButton(QString::fromUtf8("Annuler"), this);
        bouton_->setVisible(progression.annule != nullptr);
        boutons->addWidget(bouton_);
        disposition->addLayout(boutons);
        connect(bouton_, &QPushButton::clicked, this, [this] { annule(); });
    }

    void actualise(qint64 millisecondes) {
        const bool fin = progression_.fin && progression_.fin->load();
        QString texte;
        if (progression_.compte)
            texte = texte_qt(progression_.libelle) +
                    QString::fromUtf8(" : %1\n").arg(progression_.compte->load());
        if (fin) texte += texte_qt(progression_.texte_fin) + "\n";
        texte += QString::fromUtf8("Temps écoulé : %1 s")
                     .arg(QLocale().toString(millisecondes / 1000.0, 'f', 1));
        etiquette_->setText(texte);
        if (fin) bouton_->setEnabled(false); // nothing left to stop
    }

    void reject() override { annule(); }

private:
    void annule() {
        if (!progression_.annule) return; // a task that cannot be stopped is waited for
        *progression_.annule = true;
        bouton_->setEnabled(false);
    }

    const Progression& progression_;
    QLabel* etiquette_;
    QPushButton* bouton_;
};

} // namespace

// The client area: shows the backing image that the handlers draw on, and turns the mouse and
// keyboard into the handlers' events.
class Toile : public QWidget {
public:
    explicit Toile(FenetreQt& fenetre) : QWidget(&fenetre), fenetre_(fenetre) {
        // Named before anything asks for its accessibility: screen readers read it as the board.
        setObjectName(nom_plateau);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QImage image;

    // A backing image of the canvas's size, keeping what was drawn until the paint request
    // redraws it, so that resizing does not flash. The fitted board is drawn at the screen's
    // own resolution, so that it stays sharp at any scale factor; the fixed one as it always was.
    void refait_image() {
        const qreal rapport = fenetre_.forme_.affichage.taille_fenetre ? devicePixelRatioF() : 1.0;
        QImage nouvelle(size() * rapport, QImage::Format_RGB32);
        nouvelle.setDevicePixelRatio(rapport);
        nouvelle.fill(fenetre_.couleur_fond_);
        QPainter(&nouvelle).drawImage(0, 0, image);
        image = std::move(nouvelle);
    }

protected:
    void paintEvent(QPaintEvent* evenement) override {
        QPainter peintre(this);
        const QRect zone = evenement->rect();
        const qreal rapport = image.devicePixelRatio();
        if (rapport == 1.0)
            peintre.drawImage(zone, image, zone);
        else
            peintre.drawImage(QRectF(zone), image,
                              QRectF(zone.x() * rapport, zone.y() * rapport, zone.width() * rapport,
                                     zone.height() * rapport));
    }

    void resizeEvent(QResizeEvent*) override {
        refait_image();
        fenetre_.place_barres();
        fenetre_.demande_peinture();
    }

    void mouseMoveEvent(QMouseEvent* evenement) override { souris(evenement->position()); }

    void mousePressEvent(QMouseEvent* evenement) override {
        // The pointer is where the press happened, even if no move reported it there.
        souris(evenement->position());
        if (evenement->button() == Qt::LeftButton) appui_gauche_ = true;
    }

    void mouseReleaseEvent(QMouseEvent* evenement) override {
        if (evenement->button() != Qt::LeftButton || !appui_gauche_) return;
        appui_gauche_ = false;
        if (rect().contains(evenement->position().toPoint()))
            fenetre_.transmet("FormClick", [this] { fenetre_.forme_.FormClick(); });
    }

    // The first press of a double click made a click already; the second press makes the
    // double click and no further click.
    void mouseDoubleClickEvent(QMouseEvent* evenement) override {
        souris(evenement->position());
        if (evenement->button() != Qt::LeftButton) return;
        appui_gauche_ = false;
        fenetre_.transmet("FormDblClick", [this] { fenetre_.forme_.FormDblClick(); });
    }

    void keyPressEvent(QKeyEvent* evenement) override {
        // With "Jouer au clavier", its keys play; every other key does what it always did.
        if (fenetre_.forme_.affichage.clavier)
            if (const std::optional<ToucheJeu> touche = touche_de_jeu(*evenement)) {
                fenetre_.transmet("FormKeyDown",
                                  [this, t = *touche] { fenetre_.forme_.FormKeyDown(t); });
                return;
            }
        // Keys that type no character (arrows, Delete, function keys) do nothing.
        if (evenement->key() == Qt::Key_Delete) return;
        const QString texte =
            evenement->key() == Qt::Key_Backspace ? QString(QChar(8)) : evenement->text();
        for (QChar caractere : texte) {
            const char c = caractere_8bits(caractere);
            fenetre_.transmet("FormKeyPress", [this, c] { fenetre_.forme_.FormKeyPress(c); });
        }
    }

    // Tab is a typed character here, not a focus move.
    bool focusNextPrevChild(bool) override { return false; }

    // A screen reader follows the focus to the current cell, once Qt has told it of the board.
    void focusInEvent(QFocusEvent* evenement) override {
        QWidget::focusInEvent(evenement);
        QTimer::singleShot(0, this, [this] { annonce_focus(fenetre_); });
    }

private:
    // The handlers hear of the pointer each time it is somewhere new, pressed or not.
    void souris(QPointF position) {
        const QPoint point = position.toPoint();
        if (point == dernier_point_) return;
        dernier_point_ = point;
        fenetre_.transmet("FormMouseMove",
                          [this, point] { fenetre_.forme_.FormMouseMove(point.x(), point.y()); });
    }

    FenetreQt& fenetre_;
    bool appui_gauche_ = false;
    std::optional<QPoint> dernier_point_;
};

QIcon icone_korvane() {
    QIcon icone;
    QDirIterator png(":/icones", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (png.hasNext()) icone.addFile(png.next());
    return icone;
}

FenetreQt::FenetreQt(bool creation) : palette_systeme_(QApplication::palette()) {
    couleur_fond_ = QApplication::palette().color(QPalette::Button);
    setWindowTitle(QString::fromUtf8("Korvane"));

    installe_accessibilite();
    toile_ = new Toile(*this);
    // The handlers draw on the backing image; what they touch is shown at once.
    peintre_ = std::make_unique<PeintreQt>(toile_->image, couleur_fond_,
                                           [this](const QRect& zone) { toile_->update(zone); });
    QFont police;
    police.setFamilies({"Tahoma", "DejaVu Sans"});
    police.setPixelSize(11);
    toile_->setFont(police);
    QPalette palette = toile_->palette();
    palette.setColor(QPalette::Window, couleur_fond_);
    toile_->setPalette(palette);
    setCentralWidget(toile_);
    setFocusProxy(toile_);
    toile_->setFocus();

    // The sample grids beside the program (../share/korvane/grilles, wherever it is installed),
    // else where the build would install them.
    const QString exemples = QCoreApplication::applicationDirPath() + "/../share/korvane/grilles";
    forme_.dossier_exemples =
        QFileInfo(exemples).isDir()
            ? QFile::encodeName(QFileInfo(exemples).canonicalFilePath()).toStdString()
            : std::string(KORVANE_GRILLES_INSTALLEES);

    cree_menus(commandes());
    cree_touches_menus();
    cree_barres();
    cree_panneau_indice();
    resize(plateau::largeur_client, menuBar()->sizeHint().height() + plateau::hauteur_client);
    move(0, 0);

    setAcceptDrops(true);

    // The title follows the clock of the grid, when it is shown, and the automatic save keeps
    // up with a running clock.
    auto* horloge = new QTimer(this);
    connect(horloge, &QTimer::timeout, this, [this] {
        forme_.battement();
        montre_titre();
    });
    horloge->start(200);

    if (creation) {
        // The game is saved after every change in the user's data folder, in this window's own
        // file; the others' are the games to resume.
        const std::filesystem::path dossier = dossier_donnees();
        if (!dossier.empty()) forme_.active_sauvegardes(dossier.string());
        forme_.traite([this] { forme_.FormCreate(); });
        suit_affichage();
        // Why the remembered choices were not read, once the window shows, so that the box
        // has a window under it; on the standard error too, for whoever started it there.
        if (auto avertissement = Reglages::du_programme().prend_avertissement())
            QTimer::singleShot(0, this, [this, texte = std::move(*avertissement)] {
                std::fprintf(stderr, "korvane : %s\n", texte.c_str());
                message_dlg(texte, TypeMessage::Avertissement, OK);
            });
    }
}

void FenetreQt::suit_affichage() {
    const OptionsAffichage& options = forme_.affichage;
    if (options.theme_sombre != affichage_suivi_.theme_sombre) {
        // The window, its menus and its dialogs in the board's dark colours; the light theme is
        // the system's, as the program found it.
        QPalette palette = palette_systeme_;
        couleur_fond_ = palette.color(QPalette::Button);
        if (options.theme_sombre) {
            const auto qt = [](const Couleur& c) { return QColor(c.rouge, c.vert, c.bleu); };
            couleur_fond_ = qt(Couleur::FondSombre);
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
                palette.setColor(role, couleur_fond_);
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                  QPalette::HighlightedText, QPalette::BrightText, QPalette::ToolTipText})
                palette.setColor(role, qt(Couleur::DonneeSombre));
            palette.setColor(QPalette::Base, qt(Couleur::CaseSombre));
            palette.setColor(QPalette::ToolTipBase, qt(Couleur::CaseSombre));
            palette.setColor(QPalette::AlternateBase, qt(Couleur::ZoneSombre));
            palette.setColor(QPalette::Highlight, qt(Couleur::ChiffreSombre));
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(QPalette::Disabled, role, qt(Couleur::LignesSombre));
        }
        QApplication::setPalette(palette);
        QPalette palette_toile = toile_->palette();
        palette_toile.setColor(QPalette::Window, couleur_fond_);
        toile_->setPalette(palette_toile);
    }
    if (options.taille_fenetre != affichage_suivi_.taille_fenetre) toile_->refait_image();
    if (options != affichage_suivi_) demande_peinture();
    affichage_suivi_ = options;
}

FenetreQt::~FenetreQt() {
    // The choices made in this window reach the disk before the program ends.
    Reglages::du_programme().attend();
    // The program's colours are left as they were found.
    if (affichage_suivi_.theme_sombre) QApplication::setPalette(palette_systeme_);
}

QWidget* FenetreQt::toile() const {
    return toile_;
}
const QImage& FenetreQt::image() const {
    return toile_->image;
}

void FenetreQt::cree_menus(const std::vector<Commande>& table) {
    // Each item bears its component's name, which tests find it by, and runs the handler that
    // its row names.
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QActionGroup*> groupes;
    for (const QAction* action : menuBar()->actions())
        if (action->menu()) menus[action->objectName().toStdString()] = action->menu();
    for (const Commande& c : table) {
        QMenu* dans = c.menu.empty() ? nullptr : menus.at(c.menu);
        const QString texte = texte_qt(c.texte);
        switch (c.sorte) {
        case Commande::Sorte::menu: {
            QMenu* m = dans ? dans->addMenu(texte) : menuBar()->addMenu(texte);
            m->menuAction()->setObjectName(texte_qt(c.nom));
            menus[c.nom] = m;
            // A submenu with a shortcut: the keys run its handler, without opening it.
            if (!c.raccourcis.empty() && c.gestionnaire) {
                QList<QKeySequence> touches;
                for (const std::string& t : c.raccourcis) touches << QKeySequence(texte_qt(t));
                m->menuAction()->setShortcuts(touches);
                connect(m->menuAction(), &QAction::triggered, this, [this, &c] {
                    transmet(c.evenement.c_str(), [this, &c] { c.gestionnaire(forme_); });
                });
            }
            break;
        }
        case Commande::Sorte::separateur:
            dans->addSeparator()->setObjectName(texte_qt(c.nom));
            break;
        case Commande::Sorte::commande:
        case Commande::Sorte::option: {
            QAction* action = dans->addAction(texte);
            action->setObjectName(texte_qt(c.nom));
            QList<QKeySequence> touches;
            for (const std::string& t : c.raccourcis) touches << QKeySequence(texte_qt(t));
            action->setShortcuts(touches);
            if (c.sorte == Commande::Sorte::option) {
                action->setCheckable(true);
                if (!c.groupe.empty()) {
                    QActionGroup*& groupe = groupes[c.groupe];
                    if (!groupe) groupe = new QActionGroup(dans);
                    groupe->setExclusive(true);
                    action->setActionGroup(groupe);
                }
                // The mark shows the handlers' state whenever the menu opens, whatever set it.
                const auto montre = [this, action, &c] { action->setChecked(c.coche(forme_)); };
                montre();
                connect(dans, &QMenu::aboutToShow, this, montre);
                connect(action, &QAction::triggered, this, [this, &c, montre] {
                    transmet(c.evenement.c_str(), [this, &c] { c.gestionnaire(forme_); });
                    montre();
                });
            } else {
                connect(action, &QAction::triggered, this, [this, &c] {
                    transmet(c.evenement.c_str(), [this, &c] { c.gestionnaire(forme_); });
                });
            }
            break;
        }
        case Commande::Sorte::liste: {
            QMenu* m = dans->addMenu(texte);
            m->menuAction()->setObjectName(texte_qt(c.nom));
            menus[c.nom] = m;
            // Made afresh each time it opens.
            connect(m, &QMenu::aboutToShow, this, [this, m, &c] {
                m->clear();
                const std::vector<EntreeListe> entrees = c.entrees(forme_);
                if (entrees.empty()) {
                    QAction* aucune = m->addAction(texte_qt(c.vide));
                    aucune->setObjectName(texte_qt(c.nom + "_aucune"));
                    aucune->setEnabled(false);
                }
                for (std::size_t i = 0; i < entrees.size(); ++i) {
                    QString titre = texte_qt(entrees[i].texte);
                    titre.replace('&', "&&"); // shown as it is, not as an accelerator
                    QAction* action = m->addAction(titre);
                    action->setObjectName(texte_qt(c.nom + "_" + std::to_string(i)));
                    connect(action, &QAction::triggered, this,
                            [this, &c, agit = entrees[i].action] {
                                transmet(c.evenement.c_str(), [this, agit] { agit(forme_); });
                            });
                }
            });
            break;
        }
        }
    }
}

void FenetreQt::cree_touches_menus() {
    // F10 opens the first menu, Alt and a menu's letter that menu; the arrows then go through
    // all of them. The captions carry no mnemonic, so that they look as they always have, Alt
    // held or not.
    const auto ouvre = [this](const QString& nom) {
        for (QAction* action : menuBar()->actions())
            if (action->objectName() == nom) {
                menuBar()->setActiveAction(action);
                return;
            }
    };
    const std::vector<LettreMenu> lettres = lettres_menus(commandes());
    if (lettres.empty()) return;
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [ouvre, nom = texte_qt(lettres.front().nom)] { ouvre(nom); });
    for (const LettreMenu& l : lettres) {
        if (!l.lettre) continue;
        const auto touche = static_cast<Qt::Key>(Qt::Key_A + (l.lettre - 'A'));
        auto* raccourci = new QShortcut(QKeySequence(Qt::ALT | touche), this);
        connect(raccourci, &QShortcut::activated, this,
                [ouvre, nom = texte_qt(l.nom)] { ouvre(nom); });
    }
}

void FenetreQt::cree_barres() {
    // Both strips lie over the canvas: the mouse over them is theirs, not the board's.
    barre_outils_ = new QWidget(toile_);
    barre_outils_->setAutoFillBackground(true);
    barre_outils_->setAttribute(Qt::WA_NoMousePropagation);

    barre_etat_ = new QWidget(toile_);
    barre_etat_->setAutoFillBackground(true);
    barre_etat_->setAttribute(Qt::WA_NoMousePropagation);
    for (QLabel*& panneau : panneaux_) {
        panneau = new QLabel(barre_etat_);
        panneau->setTextFormat(Qt::PlainText);
        panneau->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panneau->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panneau->setIndent(2);
    }
    place_barres();
}

void FenetreQt::cree_panneau_indice() {
    indice_ = new QDockWidget(this);
    indice_->setObjectName("PanneauIndice");
    indice_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    indice_->setTitleBarWidget(new QWidget(indice_));
    auto* contenu = new QWidget(indice_);
    auto* disposition = new QVBoxLayout(contenu);
    titre_indice_ = new QLabel(contenu);
    QFont gras = titre_indice_->font();
    gras.setBold(true);
    titre_indice_->setFont(gras);
    titre_indice_->setTextFormat(Qt::PlainText);
    disposition->addWidget(titre_indice_);
    texte_indice_ = new QTextBrowser(contenu);
    texte_indice_->setAccessibleName(QString::fromUtf8("Indice"));
    disposition->addWidget(texte_indice_, 1);
    // The buttons take no focus: the keyboard stays with the board.
    const auto bouton = [&](const char* texte, const char* evenement, void (TForm1::*commande)()) {
        auto* b = new QPushButton(QString::fromUtf8(texte), contenu);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, evenement, commande] {
            transmet(evenement, [this, commande] { (forme_.*commande)(); });
        });
        disposition->addWidget(b);
        return b;
    };
    suivante_ = bouton("Étape suivante", "Etapesuivante1Click", &TForm1::Etapesuivante1Click);
    appliquer_ =
        bouton("Appliquer l'indice", "Appliquerindice1Click", &TForm1::Appliquerindice1Click);
    bouton("Fermer", "Fermerindice1Click", &TForm1::Fermerindice1Click);
    // The step's technique in "Aide › Techniques".
    technique_ = new QPushButton(QString::fromUtf8("Voir la technique"), contenu);
    technique_->setObjectName("Voirtechnique1");
    technique_->setFocusPolicy(Qt::NoFocus);
    connect(technique_, &QPushButton::clicked, this, [this] {
        transmet("technique_de_l_indice", [this] { technique_de_l_indice(forme_); });
    });
    disposition->insertWidget(disposition->count() - 1, technique_);
    indice_->setWidget(contenu);
    indice_->setFixedWidth(largeur_panneau_indice);
    addDockWidget(Qt::RightDockWidgetArea, indice_);
    indice_->hide();
}

void FenetreQt::panneau_indice(const PanneauIndice& panneau) {
    if (!panneau.ouvert) {
        if (!indice_->isVisible()) return;
        indice_->hide();
        // The window as it was before the panel opened.
        if (!isMaximized() && !isFullScreen()) resize(largeur_sans_indice_, height());
        return;
    }
    titre_indice_->setText(texte_qt(panneau.titre));
    texte_indice_->setPlainText(texte_qt(panneau.texte));
    suivante_->setEnabled(panneau.suivante);
    appliquer_->setEnabled(panneau.appliquer);
    technique_->setEnabled(!panneau.technique.empty());
    if (indice_->isVisible()) return;
    // Beside the board, never over it: the window widens by the panel, the board keeps its place
    // and size.
    largeur_sans_indice_ = width();
    const int toile = toile_->width();
    indice_->show();
    if (isMaximized() || isFullScreen()) return;
    // The panel and its separator, as the layout gives them room, are added to the window.
    layout()->activate();
    resize(width() + toile - toile_->width(), height());
}

void FenetreQt::place_barres() {
    if (!barre_etat_) return; // not built yet
    const int largeur = toile_->width(), hauteur = toile_->height();
    barre_outils_->setGeometry(0, 0, largeur, plateau::hauteur_barre_outils);
    barre_etat_->setGeometry(0, hauteur - plateau::hauteur_barre_etat, largeur,
                             plateau::hauteur_barre_etat);
    // Panels of 300, 100 and 50 pixels, the last taking the rest.
    const std::array<int, 4> gauches{0, 300, 400, 450};
    for (size_t i = 0; i < panneaux_.size(); ++i) {
        const int droite = i + 1 < gauches.size() ? gauches[i + 1] : std::max(largeur, 450);
        panneaux_[i]->setGeometry(gauches[i], 0, droite - gauches[i], plateau::hauteur_barre_etat);
    }
}

void FenetreQt::transmet(const char*, const std::function<void()>& gestionnaire) {
    forme_.traite(gestionnaire);
    annonce_plateau(*this);
    suit_affichage();
    montre_titre();
}

void FenetreQt::montre_titre() {
    forme_.compte_temps();
    const QString titre = texte_qt(forme_.titre());
    if (windowTitle() != titre) setWindowTitle(titre);
}

void FenetreQt::reprend_au_demarrage() {
    transmet("reprend_au_demarrage", [this] { forme_.reprend_au_demarrage(); });
}

void FenetreQt::fin_demandee() {
    forme_.sauvegarde_finale();
    // exit, not quit: quit would close the window first, and closing may ask a question.
    QCoreApplication::exit(0);
}

void FenetreQt::changeEvent(QEvent* evenement) {
    // A minimised window stops the clock of the grid.
    if (evenement->type() == QEvent::WindowStateChange) forme_.fenetre_reduite(isMinimized());
    QMainWindow::changeEvent(evenement);
}

void FenetreQt::demande_peinture() {
    if (peinture_demandee_) return;
    peinture_demandee_ = true;
    // One that comes while a paint runs (an error box of it is open) is posted when it ends.
    if (!en_peinture_)
        QTimer::singleShot(0, this, [this] {
            if (peinture_demandee_) peint_maintenant();
        });
}

void FenetreQt::peint_maintenant() {
    if (en_peinture_) {
        peinture_demandee_ = true;
        return;
    }
    peinture_demandee_ = false;
    en_peinture_ = true;
    toile_->image.fill(couleur_fond_);
    toile_->update();
    try {
        forme_.FormPaint();
        erreur_peinture_.clear();
    } catch (const std::exception& erreur) {
        // The error box of a failing paint would uncover the window and bring the same paint
        // and the same box again: each error is shown once until a paint succeeds.
        if (erreur_peinture_ != erreur.what()) {
            erreur_peinture_ = erreur.what();
            message_dlg(erreur.what(), TypeMessage::Erreur, OK);
        }
    }
    en_peinture_ = false;
    if (peinture_demandee_) {
        peinture_demandee_ = false;
        demande_peinture();
    }
}

void FenetreQt::showEvent(QShowEvent* evenement) {
    QMainWindow::showEvent(evenement);
    if (QWindow* fenetre = windowHandle()) fenetre->installEventFilter(this);
    demande_peinture();
}

bool FenetreQt::eventFilter(QObject* objet, QEvent* evenement) {
    // An uncovered window is a paint request.
    if (objet == windowHandle() && evenement->type() == QEvent::Expose &&
        windowHandle()->isExposed())
        demande_peinture();
    return QMainWindow::eventFilter(objet, evenement);
}

void FenetreQt::closeEvent(QCloseEvent* evenement) {
    // Closing ends the program at once; only a game that the automatic save could not keep is
    // asked about.
    bool peut_fermer = true;
    transmet("FormCloseQuery", [this, &peut_fermer] { forme_.FormCloseQuery(peut_fermer); });
    if (!peut_fermer) {
        evenement->ignore();
        return;
    }
    evenement->accept();
    QCoreApplication::quit();
}

std::string FenetreQt::reglage(const std::string& cle) const {
    return Reglages::du_programme().lit(cle);
}

void FenetreQt::ecrit_reglage(const std::string& cle, const std::string& valeur) {
    Reglages::du_programme().ecrit(cle, valeur);
}

void FenetreQt::plus_tard(std::function<void()> action) {
    // Queued to the window's thread; dropped with the window if it has gone by then.
    QMetaObject::invokeMethod(
        this, [action = std::move(action)] { action(); }, Qt::QueuedConnection);
}

void FenetreQt::ferme() {
    close();
}

// ---- Paper and image files ----

bool FenetreQt::imprime(const Feuille& feuille) {
    const PauseDialogue pause(forme_);
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    imprimante.setDocName(texte_qt(feuille.titre));
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setWindowTitle(QString::fromUtf8("Imprimer"));
    // Printed to a PDF file, the sheet goes where Exporter would put it, under the same name.
    if (auto* fichier = dialogue.findChild<QLineEdit*>("filename"))
        fichier->setText(
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(feuille.fichier + ".pdf")))
                .absoluteFilePath());
    // The choice of what to print, on a page of the dialog's own: givens alone by default.
    auto* onglet = new QWidget;
    onglet->setObjectName("Grille1");
    onglet->setWindowTitle(QString::fromUtf8("Grille"));
    auto* valeurs = new QCheckBox(QString::fromUtf8("Imprimer aussi vos valeurs et vos notes"));
    valeurs->setObjectName("Valeurs1");
    auto* disposition = new QVBoxLayout(onglet);
    disposition->addWidget(valeurs);
    disposition->addStretch();
    dialogue.setOptionTabs({onglet});
    if (dialogue.exec() != QDialog::Accepted) return false;
    imprime_feuille(imprimante, feuille, valeurs->isChecked());
    return true;
}

std::string FenetreQt::rend_feuille(const Feuille& feuille, bool valeurs, FormatExport format,
                                    int cote) {
    switch (format) {
    case FormatExport::pdf:
        return feuille_pdf(feuille, valeurs);
    case FormatExport::svg:
        return feuille_svg(feuille, valeurs);
    case FormatExport::png:
        break;
    }
    return feuille_png(feuille, valeurs, cote);
}

// ---- Status bar ----

void FenetreQt::texte_panneau(int panneau, const std::string& texte) {
    panneaux_.at(static_cast<size_t>(panneau))->setText(texte_qt(texte));
}

// ---- Dialogs ----

Bouton FenetreQt::message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) {
    // The board as it stands is told before the box speaks over it (a game's last value).
    annonce_plateau(*this);
    const PauseDialogue pause(forme_);
    BoiteMessage boite(this);
    switch (type) {
    case TypeMessage::Avertissement:
        boite.setWindowTitle("Avertissement");
        boite.setIcon(QMessageBox::Warning);
        break;
    case TypeMessage::Erreur:
        boite.setWindowTitle("Erreur");
        boite.setIcon(QMessageBox::Critical);
        break;
    case TypeMessage::Information:
        boite.setWindowTitle("Information");
        boite.setIcon(QMessageBox::Information);
        break;
    case TypeMessage::Question:
        boite.setWindowTitle("Question");
        boite.setIcon(QMessageBox::Question);
        break;
    }
    boite.setTextFormat(Qt::PlainText);
    boite.setText(texte_qt(texte));

    struct Choix {
        Bouton bouton;
        const char* libelle;
        QMessageBox::ButtonRole role;
        QPushButton* widget = nullptr;
    };
    std::array<Choix, 4> choix{{{Oui, "&Oui", QMessageBox::YesRole},
                                {Non, "&Non", QMessageBox::NoRole},
                                {OK, "OK", QMessageBox::AcceptRole},
                                {Annuler, "Annuler", QMessageBox::RejectRole}}};
    for (Choix& c : choix)
        if (boutons & c.bouton) c.widget = boite.addButton(QString::fromUtf8(c.libelle), c.role);
    auto widget_de = [&](Bouton bouton) -> QPushButton* {
        for (const Choix& c : choix)
            if (c.bouton == bouton) return c.widget;
        return nullptr;
    };
    // Escape answers Annuler, else Non, else OK; the first of Oui and OK is the default.
    for (Bouton b : {Annuler, Non, OK})
        if (QPushButton* widget = widget_de(b)) {
            boite.setEscapeButton(widget);
            break;
        }
    for (Bouton b : {Oui, OK})
        if (QPushButton* widget = widget_de(b)) {
            boite.setDefaultButton(widget);
            break;
        }

    boite.exec();
    // Closing a Yes/No box with its close box is taken as Yes, which changes nothing.
    if (boite.fermee_par_case && (boutons & Oui) && (boutons & Non) && !(boutons & Annuler))
        return Oui;
    for (const Choix& c : choix)
        if (c.widget && boite.clickedButton() == c.widget) return c.bouton;
    return (boutons & Annuler) ? Annuler : (boutons & Non) ? Non : OK;
}

void FenetreQt::show_message(const std::string& texte) {
    const PauseDialogue pause(forme_);
    QMessageBox boite(this);
    boite.setWindowTitle("Korvane");
    boite.setTextFormat(Qt::PlainText);
    boite.setText(texte_qt(texte));
    QPushButton* ok = boite.addButton("OK", QMessageBox::AcceptRole);
    boite.setEscapeButton(ok);
    boite.setDefaultButton(ok);
    boite.exec();
}

bool FenetreQt::input_query(const std::string& titre, const std::string& invite,
                            std::string& valeur) {
    const PauseDialogue pause(forme_);
    QInputDialog dialogue(this);
    dialogue.setWindowTitle(texte_qt(titre));
    dialogue.setInputMode(QInputDialog::TextInput);
    dialogue.setLabelText(texte_qt(invite));
    dialogue.setTextValue(texte_qt(valeur));
    dialogue.setOkButtonText("OK");
    dialogue.setCancelButtonText("Annuler");
    if (dialogue.exec() != QDialog::Accepted) return false;
    valeur = texte_std(dialogue.textValue());
    return true;
}

std::optional<std::string> FenetreQt::dialogue_ouverture(const std::string& filtre,
                                                         const std::string& dossier) {
    const PauseDialogue pause(forme_);
    QFileDialog dialogue(this, QString::fromUtf8("Ouvrir"));
    if (!dossier.empty())
        dialogue.setDirectory(QFile::decodeName(QByteArray::fromStdString(dossier)));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist may be typed; the import then says so.
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres_qt(filtre));
    if (!dialogue.nameFilters().isEmpty())
        dialogue.selectNameFilter(dialogue.nameFilters().first());
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialogue.selectedFiles().first()).toStdString();
}

std::optional<std::string> FenetreQt::dialogue_enregistrement(const std::string& filtre,
                                                              const std::string& proposition) {
    const PauseDialogue pause(forme_);
    QFileDialog dialogue(this, QString::fromUtf8("Enregistrer"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres_qt(filtre));
    if (!dialogue.nameFilters().isEmpty())
        dialogue.selectNameFilter(dialogue.nameFilters().first());
    // A name typed without extension takes the first filter's.
    const QString motif = texte_qt(filtre).section('|', 1, 1);
    if (motif.startsWith("*.") && motif != "*.*") dialogue.setDefaultSuffix(motif.mid(2));
    // A filter of one extension chosen (an export's SVG or PNG) gives its own; "*" keeps the
    // first one's.
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue,
                     [&dialogue](const QString& choisi) {
                         const QString motifs = choisi.section('(', -1).chopped(1);
                         if (motifs.startsWith("*.") && !motifs.contains(' ') && motifs != "*.*")
                             dialogue.setDefaultSuffix(motifs.mid(2));
                     });
    const QFileInfo propose(QFile::decodeName(QByteArray::fromStdString(proposition)));
    dialogue.setDirectory(propose.absolutePath());
    dialogue.selectFile(propose.fileName());
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialogue.selectedFiles().first()).toStdString();
}

void FenetreQt::ouvre_fichier(const QString& chemin) {
    ouvre_fichier(QFile::encodeName(chemin).toStdString());
}

void FenetreQt::ouvre_fichier(const std::string& chemin) {
    transmet("ouvre", [this, chemin] { forme_.ouvre(chemin); });
}

void FenetreQt::dragEnterEvent(QDragEnterEvent* evenement) {
    const QList<QUrl> adresses = evenement->mimeData()->urls();
    if (adresses.size() == 1 && adresses.first().isLocalFile()) evenement->acceptProposedAction();
}

void FenetreQt::dropEvent(QDropEvent* evenement) {
    const QList<QUrl> adresses = evenement->mimeData()->urls();
    if (adresses.size() != 1 || !adresses.first().isLocalFile()) return;
    evenement->acceptProposedAction();
    // Opened once the drop is over, so that an error box does not hold the dragging program.
    const QString chemin = adresses.first().toLocalFile();
    QTimer::singleShot(0, this, [this, chemin] { ouvre_fichier(chemin); });
}

std::string FenetreQt::texte_presse_papiers() {
    const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
    if (!donnees) return {};
    // The bytes as the copying program gave them: QClipboard::text() would already have turned
    // a byte that is no UTF-8 into U+FFFD, and the paste could no longer say which byte it was.
    // Plain text without a charset is UTF-8 to Qt and to the desktops.
    for (const QString& format : donnees->formats())
        if (format.toLower().remove(' ') == "text/plain;charset=utf-8")
            return donnees->data(format).toStdString();
    if (donnees->hasFormat("text/plain")) return donnees->data("text/plain").toStdString();
    return texte_std(donnees->text());
}

void FenetreQt::attend(const std::function<void()>& travail, const Progression& progression) {
    const PauseDialogue pause(forme_);
    QEventLoop boucle;
    FilRecherche fil(travail, [&boucle] {
        QMetaObject::invokeMethod(&boucle, &QEventLoop::quit, Qt::QueuedConnection);
    });

    FiltreSaisie filtre(this);
    qApp->installEventFilter(&filtre);
    std::unique_ptr<DialogueAttente> dialogue;
    QElapsedTimer chrono;
    chrono.start();
    QTimer actualisation;
    actualisation.setInterval(250);
    QObject::connect(&actualisation, &QTimer::timeout,
                     [&] { dialogue->actualise(chrono.elapsed()); });
    // A quick search shows nothing; a long one shows its progress.
    QTimer apparition;
    apparition.setSingleShot(true);
    QObject::connect(&apparition, &QTimer::timeout, [&] {
        dialogue = std::make_unique<DialogueAttente>(this, progression);
        filtre.permise = dialogue.get();
        dialogue->actualise(chrono.elapsed());
        dialogue->show();
        actualisation.start();
    });
    apparition.start(500);
    boucle.exec();
    const std::exception_ptr erreur = fil.termine();
    apparition.stop();
    actualisation.stop();
    dialogue.reset();
    qApp->removeEventFilter(&filtre);
    if (erreur) std::rethrow_exception(erreur);
}

// ---- Path of resolution ----

void FenetreQt::montre_chemin(const Chemin& chemin) {
    const PauseDialogue pause(forme_);
    DialogueChemin dialogue(chemin, forme_.style_dessin(), couleur_fond_, this);
    dialogue.exec();
}

// ---- Help ----

void FenetreQt::montre_page(const PageAide& page) {
    const PauseDialogue pause(forme_);
    DialogueAide dialogue(page, forme_.style_dessin(), couleur_fond_, this);
    dialogue.exec();
}

// ---- Statistics ----

bool FenetreQt::montre_statistiques(const TableauStatistiques& tableau) {
    const PauseDialogue pause(forme_);
    return dialogue_statistiques(this, tableau);
}

} // namespace korvane
