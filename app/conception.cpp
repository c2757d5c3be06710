// The design tools: "Symétrie", "Analyse en direct", and the analysis's thread.
#include "app/conception.h"

#include "app/affichage.h"
#include "app/gestes.h"
#include "app/marques.h"
#include "app/tform1.h"
#include "model/grille.h"

namespace korvane {

AnalyseEnFond::AnalyseEnFond(std::function<void()> fini)
    : fini_(std::move(fini)), fil_([this] { boucle(); }) {}

AnalyseEnFond::~AnalyseEnFond() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        fin_ = true;
        if (en_cours_) en_cours_->annulee = true;
    }
    reveil_.notify_all();
    fil_.join();
}

void AnalyseEnFond::demande(const ListeTextes& grille) {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        demandee_ = grille;
        ++numero_;
        if (en_cours_) en_cours_->annulee = true;
    }
    reveil_.notify_all();
}

std::optional<std::pair<ListeTextes, AnalyseConception>> AnalyseEnFond::derniere() const {
    const std::lock_guard<std::mutex> verrou(mutex_);
    return derniere_;
}

void AnalyseEnFond::boucle() {
    for (;;) {
        ControleRecherche controle;
        ListeTextes grille;
        unsigned long numero = 0;
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            reveil_.wait(verrou, [&] { return fin_ || demandee_.has_value(); });
            if (fin_) return;
            grille = std::move(*demandee_);
            demandee_.reset();
            numero = numero_;
            en_cours_ = &controle;
        }
        AnalyseConception analyse;
        try {
            analyse = analyse_conception(grille, borne_analyse, &controle);
        } catch (const std::exception&) {
            analyse.issue = IssueAnalyse::interrompue; // not a grid: nothing to tell
        }
        bool nouvelle = false;
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            en_cours_ = nullptr;
            nouvelle = !fin_ && numero == numero_ && analyse.issue != IssueAnalyse::interrompue;
            if (nouvelle) derniere_ = {std::move(grille), std::move(analyse)};
        }
        if (nouvelle) fini_();
    }
}

namespace {

// The givens of `grille`, every other cell empty: what the analysis is about.
ListeTextes donnees_seules(const ListeTextes& grille) {
    ListeTextes donnees;
    for (const std::string& code : grille.entrees()) donnees.ajoute(est_donnee(code) ? code : "0");
    return donnees;
}

bool memes_donnees(const ListeTextes& grille, const ListeTextes& donnees) {
    if (grille.nombre() != donnees.nombre()) return false;
    for (int i = 0; i < grille.nombre(); ++i) {
        const std::string& code = grille.lit(i);
        if (est_donnee(code) ? code != donnees.lit(i) : donnees.lit(i) != "0") return false;
    }
    return true;
}

bool analyse_visible(const TForm1& forme) {
    return forme.partie.mode_conception && forme.partie.grille_presente &&
           analyse_en_direct(forme);
}

// The analysis ended for the givens as they are now, if there is one.
const AnalyseConception* analyse_a_jour(const TForm1& forme) {
    const Conception& c = forme.conception;
    if (!c.analyse || !analyse_visible(forme) ||
        !memes_donnees(forme.partie.grille, c.donnees_demandees))
        return nullptr;
    return &*c.analyse;
}

} // namespace

Symetrie symetrie_choisie(const TForm1& forme) {
    const std::string nom = forme.conception.boite.reglage(cle_symetrie);
    for (Symetrie s : toutes_symetries)
        if (nom == nom_symetrie(s)) return s;
    return Symetrie::aucune;
}

bool analyse_en_direct(const TForm1& forme) {
    return lit_option(forme.conception.boite.reglage(cle_analyse));
}

void choisit_symetrie(TForm1& forme, Symetrie symetrie) {
    forme.boite().ecrit_reglage(cle_symetrie, std::string(nom_symetrie(symetrie)));
}

void bascule_analyse_en_direct(TForm1& forme) {
    const bool active = !analyse_en_direct(forme);
    forme.boite().ecrit_reglage(cle_analyse, texte_option(active));
    if (!active) {
        // Asked for again, from the givens as they will be, when it is turned back on.
        forme.conception.analyse.reset();
        forme.conception.donnees_demandees = {};
    }
}

void suit_conception(TForm1& forme) {
    if (!analyse_visible(forme)) return;
    Conception& c = forme.conception;
    if (c.fond && memes_donnees(forme.partie.grille, c.donnees_demandees)) return;
    c.donnees_demandees = donnees_seules(forme.partie.grille);
    c.analyse.reset();
    if (!c.fond)
        c.fond = std::make_unique<AnalyseEnFond>(
            [&forme] { forme.conception.boite.plus_tard([&forme] { forme.analyse_recue(); }); });
    c.fond->demande(c.donnees_demandees);
}

void TForm1::analyse_recue() {
    if (!conception.fond) return;
    auto derniere = conception.fond->derniere();
    // An older grid's, which a newer one's will follow.
    if (!derniere || derniere->first != conception.donnees_demandees) return;
    conception.analyse = std::move(derniere->second);
    montre_etat_si_possible();
}

void TForm1::note_pas() {
    historique_.note(partie);
}

PanneauIndice panneau_analyse(const TForm1& forme) {
    if (!analyse_visible(forme)) return {};
    const AnalyseConception* analyse = analyse_a_jour(forme);
    return {true, "Analyse en direct", analyse ? analyse->texte : "Analyse en cours…", false,
            false};
}

Surlignage marque_de_l_analyse(const TForm1& forme, int indice) {
    const AnalyseConception* analyse = analyse_a_jour(forme);
    if (!analyse) return Surlignage::aucun;
    return surlignages_de(analyse->marques).at(static_cast<size_t>(indice));
}

void marque_attente(const TForm1& forme, std::array<AccentCase, nombre_cases>& accents) {
    const Partie& p = forme.partie;
    if (!p.mode_conception || !p.grille_presente || forme.vue.montre_solution) return;
    const Symetrie symetrie = symetrie_choisie(forme);
    if (symetrie == Symetrie::aucune) return;
    const std::array<bool, 81> attente = cases_en_attente(p.grille, symetrie);
    for (size_t i = 0; i < accents.size(); ++i) accents[i].attente = attente[i];
}

} // namespace korvane
