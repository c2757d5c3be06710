// The main window on Qt: menus, toolbar strip, board canvas and status bar. It carries out the
// handlers' status texts and dialogs, gives them its canvas to draw on, and forwards the
// window's events to them.
#pragma once

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPalette>

#include <array>
#include <memory>

#include "app/boite_outils.h"
#include "app/commandes.h"
#include "app/peintre_qt.h"
#include "app/tform1.h"

class QDockWidget;
class QLabel;
class QMenu;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace korvane {

class Toile;

// The program's icon at each size it is drawn for, from the program's own resources.
QIcon icone_korvane();

class FenetreQt : public QMainWindow, public BoiteOutils {
public:
    // Builds the window and its components, then, unless told not to, turns on the automatic
    // save of the game and runs the creation handler (which deletes the solution files of the
    // working directory).
    explicit FenetreQt(bool creation = true);
    ~FenetreQt() override;

    TForm1& forme() { return forme_; }
    // The client area (toolbar strip and status bar lie over it) and its backing image.
    QWidget* toile() const;
    const QImage& image() const;
    QLabel* panneau(int indice) const { return panneaux_.at(static_cast<size_t>(indice)); }
    QColor couleur_fond() const { return couleur_fond_; }
    // The painter of the canvas's backing image.
    PeintreQt& peintre() { return *peintre_; }

    // A paint request as the window system makes it: refill with the window colour and run
    // the paint handler. `demande_peinture` posts one; `peint_maintenant` runs it at once.
    void demande_peinture();
    void peint_maintenant();

    // Opens a grid or game file given from outside, as its handler does; the second takes the
    // name as the system's bytes, whatever they are (a name that is not UTF-8).
    void ouvre_fichier(const QString& chemin);
    void ouvre_fichier(const std::string& chemin);
    // At start-up without a file: the last game, when "Reprendre la partie au démarrage" is on.
    void reprend_au_demarrage();
    // The program asked to end by a signal: the game saved a last time, then the event loop
    // left as a normal quit does, without a question (a dialog still open is closed).
    void fin_demandee();

    // Adds the menus and items of `table` (which outlives the window) after those already in
    // the menu bar; the window is built with those of commandes().
    void cree_menus(const std::vector<Commande>& table);

    // The handlers' window services.
    void texte_panneau(int panneau, const std::string& texte) override;
    void panneau_indice(const PanneauIndice& panneau) override;
    // The hint panel, for the tests: hidden while no hint is asked.
    QDockWidget* volet_indice() const { return indice_; }
    static constexpr int largeur_panneau_indice = 300;
    Surface& surface() override { return *peintre_; }
    Bouton message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) override;
    void show_message(const std::string& texte) override;
    bool input_query(const std::string& titre, const std::string& invite,
                     std::string& valeur) override;
    std::optional<std::string> dialogue_ouverture(const std::string& filtre,
                                                  const std::string& dossier = "") override;
    std::optional<std::string> dialogue_enregistrement(const std::string& filtre,
                                                       const std::string& proposition) override;
    void attend(const std::function<void()>& travail, const Progression& progression) override;
    std::string texte_presse_papiers() override;
    void ferme() override;
    bool imprime(const Feuille& feuille) override;
    std::string rend_feuille(const Feuille& feuille, bool valeurs, FormatExport format,
                             int cote) override;
    std::string reglage(const std::string& cle) const override;
    void ecrit_reglage(const std::string& cle, const std::string& valeur) override;
    void montre_chemin(const Chemin& chemin) override;
    void montre_page(const PageAide& page) override;
    bool montre_statistiques(const TableauStatistiques& tableau) override;
    void plus_tard(std::function<void()> action) override;

protected:
    // Runs the handler of a window event or menu command; `evenement` names the handler.
    virtual void transmet(const char* evenement, const std::function<void()>& gestionnaire);

    void closeEvent(QCloseEvent* evenement) override;
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    friend class Toile;

    void cree_barres();
    // F10 and Alt with a menu's letter open the menus from the keyboard.
    void cree_touches_menus();
    void cree_panneau_indice();
    void place_barres();
    // The window follows the "Affichage" options once a handler has changed them: its colours
    // for the dark theme, its canvas at the screen's resolution for the fitted board.
    void suit_affichage();
    // Brings the clock of the grid up to now and shows the title it gives.
    void montre_titre();

    TForm1 forme_{*this};
    Toile* toile_ = nullptr;
    QWidget* barre_outils_ = nullptr;
    QWidget* barre_etat_ = nullptr;
    std::array<QLabel*, 4> panneaux_{};
    QDockWidget* indice_ = nullptr;
    QLabel* titre_indice_ = nullptr;
    QTextBrowser* texte_indice_ = nullptr;
    QPushButton* suivante_ = nullptr;
    QPushButton* appliquer_ = nullptr;
    QPushButton* technique_ = nullptr;
    int largeur_sans_indice_ = 0;
    QColor couleur_fond_;
    bool peinture_demandee_ = false;
    bool en_peinture_ = false;
    std::string erreur_peinture_; // the last error of a paint request, until one succeeds
    std::unique_ptr<PeintreQt> peintre_;
    OptionsAffichage affichage_suivi_; // the options the window last followed
    QPalette palette_systeme_;         // the program's colours before the dark theme
};

} // namespace korvane
