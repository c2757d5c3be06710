#include "solver/resout.h"

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "io/descripteur.h"
#include "model/conversion.h"
#include "model/grille.h"
#include "solver/fichiers_solution.h"
#include "solver/recherche.h"

namespace korvane {

ErreurTailleGrille::ErreurTailleGrille(int cases)
    : Erreur("La grille doit compter 81 cases (elle en compte " + std::to_string(cases) + ")") {}

int valeur_rang(const std::string& code, int rang) {
    std::string_view reste = std::string_view(code).substr(std::min<size_t>(1, code.size()));
    int valeur = 0;
    for (int i = 0; i < rang; ++i) {
        const size_t virgule = reste.find(',');
        if (virgule != std::string_view::npos) {
            valeur = convertit_entier(reste.substr(0, virgule));
            reste.remove_prefix(virgule + 1);
        } else if (reste.empty()) {
            valeur = -1;
        } else {
            valeur = convertit_entier(reste);
            reste = {};
        }
    }
    return valeur;
}

namespace {

// The game grid made ready for a run: the rebuilt work grid (decided codes kept, every other
// cell "0") and the digits of its decided cells.
struct Depart {
    std::string codes[81];
    GrilleDepart grille;
    bool illisible[81] = {}; // decided, but its value text is not a whole number
};

Depart prepare(const ListeTextes& grille) {
    if (grille.nombre() != nombre_cases) throw ErreurTailleGrille(grille.nombre());
    Depart d;
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = grille.lit(i);
        if (!est_decidee(code)) {
            d.codes[i].assign(1, '0');
            continue;
        }
        d.codes[i] = code;
        d.grille.decidee[i] = true;
        if (const auto v = entier_depuis_texte(texte_valeur(code))) {
            if (*v >= 1 && *v <= 9) d.grille.chiffre[i] = static_cast<std::uint8_t>(*v);
        } else {
            d.illisible[i] = true;
        }
    }
    return d;
}

// The first propagation passes of the step-by-step search, cell by cell as written, on the
// codes of `d`: they alone can meet an unreadable value (each later pass visits only cells the
// first pass visited), and when the search never branches they give the work grid's end state.
// Throws ErreurConversion as the first pass would; `codes` then holds the grid at that point.
struct Propagation {
    bool morte = false;
    bool branche = false; // an open cell with several candidates is left: the search branches
};

Propagation propage_comme_ecrit(const Depart& d, std::string (&codes)[81]) {
    for (int i = 0; i < 81; ++i) codes[i] = d.codes[i];
    bool decidee[81];
    unsigned chiffre[81]; // bit d - 1 for digit d, 0 for none
    for (int i = 0; i < 81; ++i) {
        decidee[i] = d.grille.decidee[i];
        chiffre[i] = d.grille.chiffre[i] ? 1u << (d.grille.chiffre[i] - 1) : 0;
    }
    Propagation r;
    for (;;) {
        bool pose = false;
        r.morte = r.branche = false;
        for (int n = 0; n < 81 && !r.morte; ++n) {
            if (decidee[n]) continue;
            const int ligne = n / 9, colonne = n % 9;
            int pairs[24], k = 0;
            for (int j = 0; j < 9; ++j)
                if (j != colonne) pairs[k++] = indice_case(j, ligne);
            for (int i = 0; i < 9; ++i)
                if (i != ligne) pairs[k++] = indice_case(colonne, i);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const int p = indice_case(colonne - colonne % 3 + j, ligne - ligne % 3 + i);
                    if (p != n) pairs[k++] = p;
                }
            unsigned pris = 0;
            for (const int p : pairs) {
                if (!decidee[p]) continue;
                if (d.illisible[p]) convertit_entier(texte_valeur(codes[p]));
                pris |= chiffre[p];
            }
            const unsigned libres = ~pris & 0x1FF;
            if (libres == 0) {
                r.morte = true;
                pose = false;
            } else if ((libres & (libres - 1)) == 0) {
                codes[n].assign(1, '2');
                codes[n] += static_cast<char>('1' + std::countr_zero(libres));
                decidee[n] = true;
                chiffre[n] = libres;
                pose = true;
            } else {
                std::string liste = "3";
                for (int v = 0; v < 9; ++v) {
                    if (!(libres >> v & 1)) continue;
                    if (liste.size() > 1) liste += ',';
                    liste += static_cast<char>('1' + v);
                }
                codes[n] = std::move(liste);
                r.branche = true;
            }
        }
        if (!pose) {
            r.branche = r.branche && !r.morte;
            return r;
        }
    }
}

void remplit(ListeTextes& grille_travail, const std::string (&codes)[81]) {
    grille_travail.vide();
    for (const auto& code : codes) grille_travail.ajoute(code);
}

// Solution files are written by a thread of their own, fed through a ring of fixed buffers,
// so that the search runs while the disk works.
class EcrivainSolutions : public PuitsSolutions {
public:
    explicit EcrivainSolutions(const std::string (&codes)[81]) {
        // Line 2 onwards after the number: the grid lines, decided cells as they are, open
        // cells "2" and their digit, filled in for each solution.
        std::string lignes = "\r\n";
        for (int ligne = 0; ligne < 9; ++ligne) {
            for (int colonne = 0; colonne < 9; ++colonne) {
                const int i = indice_case(colonne, ligne);
                const std::string& code = codes[i];
                if (code == "0") {
                    positions_[nombre_ouvertes_] = {static_cast<std::uint16_t>(lignes.size() + 1),
                                                    static_cast<std::uint8_t>(i)};
                    ++nombre_ouvertes_;
                    lignes += "2?";
                    lignes.append(7, ' ');
                } else {
                    lignes.append(code, 0, std::min<size_t>(code.size(), 9));
                    lignes.append(9 - std::min<size_t>(code.size(), 9), ' ');
                }
            }
            lignes += "\r\n";
        }
        std::memcpy(grille_, lignes.data(), taille_grille);
        fil_ = std::thread([this] { ecrit(); });
    }

    ~EcrivainSolutions() override { arrete(); }
    EcrivainSolutions(const EcrivainSolutions&) = delete;
    EcrivainSolutions& operator=(const EcrivainSolutions&) = delete;

    void solution(std::uint64_t n, const std::uint8_t* valeurs) override {
        std::unique_lock verrou(mutex_);
        if (tete_ - queue_ == taille_anneau && !echec_) {
            // Wait until half the ring is free: one wake-up for many files.
            producteur_attend_ = true;
            place_libre_.wait(verrou,
                              [this] { return tete_ - queue_ <= taille_anneau / 2 || echec_; });
            producteur_attend_ = false;
        }
        if (echec_) throw Arret{};
        Tampon& t = anneau_[tete_ % taille_anneau];
        verrou.unlock();

        static constexpr std::string_view debut = "Sudoku:\r\nSolution";
        std::memcpy(t.octets, debut.data(), debut.size());
        char* p = t.octets + debut.size();
        char* fin_numero = std::to_chars(p, p + 20, n).ptr;
        if (n < 1000000)
            while (fin_numero < p + 6) *fin_numero++ = ' ';
        std::memcpy(fin_numero, grille_, taille_grille);
        for (int k = 0; k < nombre_ouvertes_; ++k)
            fin_numero[positions_[k].decalage] =
                static_cast<char>('0' + valeurs[positions_[k].cellule]);
        t.taille = static_cast<std::uint32_t>(fin_numero + taille_grille - t.octets);
        t.numero = n;

        verrou.lock();
        ++tete_;
        if (ecrivain_attend_) travail_.notify_one();
    }

    // Waits until every solution handed over is written, or writing has failed.
    void arrete() {
        {
            std::lock_guard verrou(mutex_);
            fin_ = true;
        }
        travail_.notify_one();
        if (fil_.joinable()) fil_.join();
    }

    // Solution files 1 to this number are this run's (the last one perhaps cut short).
    std::uint64_t derniere_creee() const { return derniere_creee_; }

    std::exception_ptr erreur() const { return erreur_; }

    // Thrown into the search when writing has failed, to end it.
    struct Arret {};

private:
    static constexpr int taille_anneau = 64;
    static constexpr size_t taille_grille = 2 + 9 * 83;

    struct Tampon {
        char octets[17 + 20 + taille_grille];
        std::uint32_t taille;
        std::uint64_t numero;
    };

    void ecrit() {
        std::unique_lock verrou(mutex_);
        for (;;) {
            ecrivain_attend_ = true;
            travail_.wait(verrou, [this] { return queue_ != tete_ || fin_; });
            ecrivain_attend_ = false;
            if (queue_ == tete_) return;
            const Tampon& t = anneau_[queue_ % taille_anneau];
            verrou.unlock();
            try {
                ecrit_tampon(t);
            } catch (...) {
                verrou.lock();
                erreur_ = std::current_exception();
                echec_ = true;
                place_libre_.notify_one();
                return;
            }
            verrou.lock();
            ++queue_;
            if (producteur_attend_ && tete_ - queue_ <= taille_anneau / 2)
                place_libre_.notify_one();
        }
    }

    void ecrit_tampon(const Tampon& t) {
        const std::string nom = nom_solution(t.numero);
        // An earlier file of that name is overwritten in place, and cut only when it was
        // longer: truncating first would free and allocate its blocks again. One that cannot
        // be opened for writing but can be removed (read-only) is removed first, as deleting
        // all the old files before the run would have done.
        int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            int code = errno;
            struct stat infos;
            if (::lstat(nom.c_str(), &infos) == 0 && S_ISREG(infos.st_mode) &&
                ::unlink(nom.c_str()) == 0) {
                fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
                if (fd < 0) code = errno;
            }
            if (fd < 0) throw ErreurES("de créer", nom, code);
        }
        derniere_creee_ = t.numero;
        Descripteur fichier(fd);
        ecrit_tout(fd, std::string_view(t.octets, t.taille), nom);
        struct stat infos;
        if (::fstat(fd, &infos) != 0) throw ErreurES("d'écrire", nom, errno);
        if (infos.st_size > static_cast<off_t>(t.taille) && ::ftruncate(fd, t.taille) != 0)
            throw ErreurES("d'écrire", nom, errno);
        if (::close(fichier.libere()) != 0) throw ErreurES("de fermer", nom, errno);
    }

    struct Position {
        std::uint16_t decalage; // of the digit, in the grid lines
        std::uint8_t cellule;
    };
    Position positions_[81];
    int nombre_ouvertes_ = 0;
    char grille_[taille_grille];

    Tampon anneau_[taille_anneau];
    std::uint64_t tete_ = 0, queue_ = 0; // handed over, written
    std::mutex mutex_;
    std::condition_variable place_libre_, travail_;
    bool ecrivain_attend_ = false, producteur_attend_ = false, fin_ = false, echec_ = false;
    std::exception_ptr erreur_;
    std::uint64_t derniere_creee_ = 0;
    std::thread fil_;
};

// Deletes the solution files of the working directory except those of solutions 1 to
// `garde` of this run, which replaced the earlier files of the same names.
void efface_solutions_sauf(std::uint64_t garde) {
    pour_chaque_solution([garde](const std::string& nom) {
        const std::string_view chiffres = std::string_view(nom).substr(8, nom.size() - 12);
        std::uint64_t n = 0;
        const auto [fin, erreur] = std::from_chars(chiffres.begin(), chiffres.end(), n);
        const bool de_cette_recherche = erreur == std::errc() && fin == chiffres.end() && n >= 1 &&
                                        n <= garde && nom_solution(n) == nom;
        if (!de_cette_recherche) ::unlink(nom.c_str());
    });
}

class Compteur : public PuitsSolutions {
public:
    void solution(std::uint64_t, const std::uint8_t*) override {}
};

} // namespace

ResultatRecherche resout(const ListeTextes& grille, ListeTextes& grille_travail,
                         ControleRecherche* controle) {
    const Depart depart = prepare(grille);
    std::string codes[81];
    Propagation propagation;
    try {
        propagation = propage_comme_ecrit(depart, codes);
    } catch (const ErreurConversion&) {
        remplit(grille_travail, codes);
        efface_solutions();
        throw;
    }
    remplit(grille_travail, depart.codes);

    ResultatRecherche resultat;
    {
        EcrivainSolutions ecrivain(depart.codes);
        try {
            resultat = parcourt(depart.grille, ecrivain, controle);
        } catch (const EcrivainSolutions::Arret&) {
        }
        ecrivain.arrete();
        if (ecrivain.erreur()) {
            efface_solutions_sauf(ecrivain.derniere_creee());
            std::rethrow_exception(ecrivain.erreur());
        }
    }
    efface_solutions_sauf(resultat.solutions);
    if (!propagation.branche && !resultat.interrompue) remplit(grille_travail, codes);
    return resultat;
}

ResultatRecherche parcourt_solutions(const ListeTextes& grille, PuitsSolutions& puits,
                                     ControleRecherche* controle) {
    const Depart depart = prepare(grille);
    std::string codes[81];
    propage_comme_ecrit(depart, codes);
    return parcourt(depart.grille, puits, controle);
}

ResultatRecherche compte_solutions(const ListeTextes& grille, ControleRecherche* controle) {
    Compteur compteur;
    return parcourt_solutions(grille, compteur, controle);
}

} // namespace korvane
