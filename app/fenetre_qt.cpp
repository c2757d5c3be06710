#include "app/fenetre_qt.h"

#include "app/dossier_travail.h"
#include "app/fil_recherche.h"
#include "app/plateau.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDirIterator>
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
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <atomic>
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

// The progress of a long search, with its "Annuler" button. Escape and the close box cancel
// too; the dialog itself stays until the search has ended. For a deal (`tirage`), the same
// dialog counts the grids made and its "Annuler" stops the deal.
class DialogueRecherche : public QDialog {
public:
    DialogueRecherche(QWidget* parent, ControleRecherche& controle,
                      ControleTirage* tirage = nullptr)
        : QDialog(parent), controle_(controle), tirage_(tirage) {
        setWindowTitle(QString::fromUtf8(tirage ? "Nouvelle partie" : "Recherche des solutions"));
        setWindowModality(Qt::ApplicationModal);
        auto* disposition = new QVBoxLayout(this);
        etiquette_ = new QLabel(this);
        etiquette_->setMinimumWidth(260);
        disposition->addWidget(etiquette_);
        auto* boutons = new QHBoxLayout;
        boutons->addStretch();
        bouton_ = new QPushButton(QString::fromUtf8("Annuler"), this);
        boutons->addWidget(bouton_);
        disposition->addLayout(boutons);
        connect(bouton_, &QPushButton::clicked, this, [this] { annule(); });
    }

    void actualise(qint64 millisecondes) {
        if (tirage_) {
            etiquette_->setText(QString::fromUtf8("Grilles essayées : %1\nTemps écoulé : %2 s")
                                    .arg(tirage_->essais.load())
                                    .arg(QLocale().toString(millisecondes / 1000.0, 'f', 1)));
            return;
        }
        // Once the search has ended the solve may still be deleting the earlier run's files,
        // perhaps many: the player is told what the wait is for.
        const char* quoi = controle_.nettoyage.load()
                               ? "Solutions trouvées : %1\nSuppression des anciennes solutions…\n"
                                 "Temps écoulé : %2 s"
                               : "Solutions trouvées : %1\nTemps écoulé : %2 s";
        etiquette_->setText(QString::fromUtf8(quoi)
                                .arg(controle_.solutions.load())
                                .arg(QLocale().toString(millisecondes / 1000.0, 'f', 1)));
        if (controle_.nettoyage.load()) bouton_->setEnabled(false); // nothing left to stop
    }

    void reject() override { annule(); }

private:
    void annule() {
        controle_.annulee = true;
        if (tirage_) tirage_->annule = true;
        bouton_->setEnabled(false);
    }

    ControleRecherche& controle_;
    ControleTirage* tirage_;
    QLabel* etiquette_;
    QPushButton* bouton_;
};

} // namespace

// The client area: shows the backing image that the handlers draw on, and turns the mouse and
// keyboard into the handlers' events.
class Toile : public QWidget {
public:
    explicit Toile(FenetreQt& fenetre) : QWidget(&fenetre), fenetre_(fenetre) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QImage image;

protected:
    void paintEvent(QPaintEvent* evenement) override {
        QPainter peintre(this);
        peintre.drawImage(evenement->rect(), image, evenement->rect());
    }

    void resizeEvent(QResizeEvent*) override {
        // Keep what was drawn until the paint request redraws it, so resizing does not flash.
        QImage nouvelle(size(), QImage::Format_RGB32);
        nouvelle.fill(fenetre_.couleur_fond_);
        QPainter(&nouvelle).drawImage(0, 0, image);
        image = std::move(nouvelle);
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

FenetreQt::FenetreQt(bool creation) {
    couleur_fond_ = QApplication::palette().color(QPalette::Button);
    setWindowTitle(QString::fromUtf8("Korvane"));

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
    cree_barres();
    resize(plateau::largeur_client, menuBar()->sizeHint().height() + plateau::hauteur_client);
    move(0, 0);

    setAcceptDrops(true);

    if (creation) {
        // The game is saved after every change in the user's data folder, in this window's own
        // file; the others' are the games to resume.
        const std::filesystem::path dossier = dossier_donnees();
        if (!dossier.empty()) forme_.active_sauvegardes(dossier.string());
        forme_.traite([this] { forme_.FormCreate(); });
    }
}

FenetreQt::~FenetreQt() = default;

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

// ~/.config/korvane/korvane.conf (under XDG_CONFIG_HOME when set).
std::string FenetreQt::reglage(const std::string& cle) const {
    const QSettings reglages("korvane", "korvane");
    return reglages.value(QString::fromStdString(cle)).toString().toStdString();
}

void FenetreQt::ecrit_reglage(const std::string& cle, const std::string& valeur) {
    QSettings reglages("korvane", "korvane");
    reglages.setValue(QString::fromStdString(cle), QString::fromStdString(valeur));
}

void FenetreQt::ferme() {
    close();
}

// ---- Status bar ----

void FenetreQt::texte_panneau(int panneau, const std::string& texte) {
    panneaux_.at(static_cast<size_t>(panneau))->setText(texte_qt(texte));
}

// ---- Dialogs ----

Bouton FenetreQt::message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) {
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
    QFileDialog dialogue(this, QString::fromUtf8("Enregistrer"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres_qt(filtre));
    if (!dialogue.nameFilters().isEmpty())
        dialogue.selectNameFilter(dialogue.nameFilters().first());
    // A name typed without extension takes the first filter's.
    const QString motif = texte_qt(filtre).section('|', 1, 1);
    if (motif.startsWith("*.") && motif != "*.*") dialogue.setDefaultSuffix(motif.mid(2));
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

void FenetreQt::attend_recherche(ControleRecherche& controle,
                                 const std::function<void()>& travail) {
    attend(controle, nullptr, travail);
}

void FenetreQt::attend_tirage(ControleTirage& controle, const std::function<void()>& travail) {
    ControleRecherche recherche;
    attend(recherche, &controle, travail);
}

std::string FenetreQt::texte_presse_papiers() {
    return texte_std(QGuiApplication::clipboard()->text());
}

void FenetreQt::attend(ControleRecherche& controle, ControleTirage* tirage,
                       const std::function<void()>& travail) {
    QEventLoop boucle;
    FilRecherche fil(travail, [&boucle] {
        QMetaObject::invokeMethod(&boucle, &QEventLoop::quit, Qt::QueuedConnection);
    });

    FiltreSaisie filtre(this);
    qApp->installEventFilter(&filtre);
    std::unique_ptr<DialogueRecherche> dialogue;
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
        dialogue = std::make_unique<DialogueRecherche>(this, controle, tirage);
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

} // namespace korvane
