// korvane-solve: the window's solve without the window.
//
//   korvane-solve [--limit N] GRID_FILE       solves the first grid of a file in the working
//                                             directory, writing the solution files as the
//                                             window does
//   korvane-solve [--limit N] --print FILE    the same solve, each solution a line of 81
//                                             digits on standard output, no file written
//   korvane-solve [--limit N] --count FILE    the number of solutions of each grid of FILE
//   korvane-solve --check FILE                one verdict a grid: conflit, aucune, unique,
//                                             plusieurs
//   korvane-solve --rate FILE                 the rating and hardest technique of each grid
//   korvane-solve --explain FILE              the steps of the first grid in French, then
//                                             its solution
//   korvane-solve --explain --json FILE       the same steps, one JSON object a line
//   korvane-solve --generate LEVEL [--seed S] [--nombre N] [--pdf FILE]
//                                             N new grids of a level, with rating and seed;
//                                             with --pdf, a booklet of them (korvane-cahier)
//   korvane-solve --rendre-unique [--symetrie S] FILE
//                                             each grid with the givens added that make it
//                                             unique, and those givens
//   korvane-solve --minimiser [--symetrie S] FILE
//                                             each grid without the givens it does not need
//   korvane-solve --canonique FILE            the canonical form of each grid, the same for
//                                             every transformed copy
//   --threads N                               threads of the counts, checks, ratings, deals
//                                             and design modes (default: every core)
//
// FILE holds one puzzle of 81 characters a line, or is a grid file of nine lines as the window
// reads (told apart by its first line). It is read as a stream, in bounded memory, whatever
// its size (a pipe too), and each answer is printed as soon as it is known.
//
// Exit status: 0 done; 2 bad arguments, or an input file that cannot be opened or read or that
// is not grids (nothing touched; with --count, --check and --rate the answers of the lines
// before it are printed); 1 the solve failed (a solution file could not be written), the
// reasoning stopped short of a grid's end, or the output could not be written; 130 the solve was
// interrupted by Ctrl+C (the files written before stay).
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "io/fichiers.h"
#include "io/fichiers_solution.h"
#include "io/flux_grilles.h"
#include "io/json.h"
#include "io/lecture_grille.h"
#include "model/texte.h"
#include "model/voisinage.h"
#include "solver/compte.h"
#include "solver/conception.h"
#include "solver/cotation_moteur.h"
#include "solver/generation.h"
#include "solver/raisonnement.h"
#include "solver/resout.h"
#include "solver/verification.h"
#include "tools/cahier_lien.h"
#include "version.h"

namespace {

using namespace korvane;
using Horloge = std::chrono::steady_clock;

constexpr const char* usage =
    "Usage : korvane-solve [--limit N] [--print] FICHIER_GRILLE\n"
    "        korvane-solve [--limit N] [--threads N] --count FICHIER_GRILLES\n"
    "        korvane-solve [--threads N] --check FICHIER_GRILLES\n"
    "        korvane-solve [--threads N] --rate FICHIER_GRILLES\n"
    "        korvane-solve --explain [--json] FICHIER_GRILLES\n"
    "        korvane-solve [--threads N] --generate NIVEAU [--seed S] [--nombre N]\n"
    "                      [--pdf CAHIER.pdf]\n"
    "        korvane-solve [--threads N] --rendre-unique [--symetrie S] FICHIER_GRILLES\n"
    "        korvane-solve [--threads N] --minimiser [--symetrie S] FICHIER_GRILLES\n"
    "        korvane-solve [--threads N] --canonique FICHIER_GRILLES\n"
    "        korvane-solve --help | --version\n"
    "\n"
    "Sans autre option : résout la grille (neuf lignes de neuf chiffres, 0 pour une case\n"
    "vide, ou la première ligne de 81 caractères du fichier, lue comme avec --count), écrit\n"
    "chaque solution dans SolutionNNNNNN.txt du dossier courant comme la fenêtre, affiche le\n"
    "nombre de solutions sur la sortie standard et la durée sur la sortie d'erreur.\n"
    "Ctrl+C arrête la recherche et dit combien de fichiers de solution sont écrits.\n"
    "Avec --print : la même résolution, sans écrire de fichier : chaque solution sur la sortie\n"
    "standard, une ligne de 81 chiffres, dans l'ordre des fichiers ; le nombre de solutions\n"
    "et la durée sur la sortie d'erreur. FICHIER_GRILLE « - » est alors l'entrée standard.\n"
    "Avec --count : une grille de 81 caractères par ligne (0 ou . pour une case vide), ou un\n"
    "fichier de grille de neuf lignes comme ci-dessus ; affiche le nombre de solutions de\n"
    "chacune, une par ligne et dans l'ordre du fichier, dès qu'il est connu, sans écrire de\n"
    "fichier.\n"
    "Avec --check : lit les grilles comme --count et donne pour chacune, une par ligne :\n"
    "conflit (des données répètent un chiffre dans une ligne, une colonne ou un carré),\n"
    "aucune (pas de solution), unique, ou plusieurs (deux solutions ou plus).\n"
    "Le fichier est lu au fur et à mesure, quelle que soit sa taille (un tube aussi) ; une\n"
    "ligne qui n'est pas une grille arrête la lecture avec le nom du fichier et le numéro de\n"
    "la ligne. Après les 81 cases, n'importe quel texte peut suivre s'il commence par un\n"
    "autre caractère qu'une case (une espace, une tabulation, « ; » : ainsi les lignes de\n"
    "--generate et « grille;11.9;11.9;11.3 » se relisent) ; une ligne dont le 82e caractère\n"
    "est encore une case est refusée comme trop longue, avec le nombre de cases trouvées.\n"
    "FICHIER_GRILLES « - » est l'entrée standard.\n"
    "Avec --rate : lit les grilles comme --count et donne pour chacune, une par ligne, sa\n"
    "cotation (une décimale), une espace et la technique la plus difficile qu'elle demande\n"
    "(« 4.2 XY-wing ») ; une grille qui n'a pas exactement une solution reçoit le mot de\n"
    "--check.\n"
    "Avec --explain : les étapes de résolution de la première grille du fichier, en\n"
    "français, une par ligne, puis la grille résolue en une ligne de 81 chiffres.\n"
    "Avec --explain --json : les mêmes étapes, un objet JSON par ligne (JSON Lines), sans la\n"
    "grille résolue : « technique » (son nom comme dans la phrase), « cotation » (nombre à une\n"
    "décimale), « places » ([[ligne, colonne, chiffre]], ou [] quand l'étape ne fait que\n"
    "retirer des candidats), « retraits » (les candidats retirés, [ligne, colonne, chiffre]\n"
    "dans l'ordre des cases puis des chiffres), « texte » (la phrase de --explain) et, pour\n"
    "une chaîne, « liens » : chaque maillon dans l'ordre, {« id » (son numéro dans l'étape),\n"
    "« fait » ([ligne, colonne, chiffre, true si le candidat est supposé ou trouvé vrai, sinon\n"
    "false]), « regle » (hypothese pour le départ ; voisin : une case voisine porte le\n"
    "chiffre ; exclusion : la case porte un autre chiffre ; case : la case n'a plus que ce\n"
    "candidat ; unite : le chiffre n'a plus que cette place dans une unité ; intersection :\n"
    "le chiffre d'une unité n'a plus de place hors d'une autre, qu'il quitte ; paire : une\n"
    "paire nue ou cachée d'une unité écarte le candidat ; ou, dans une\n"
    "chaîne imbriquée, la sous-chaîne qui l'établit, {« liens », « contradiction »}),\n"
    "« appuis » (les id de tous les maillons dont il découle, donnés avant lui)} ;\n"
    "« contradiction » : les id des maillons qui ne peuvent tenir ensemble. Les chaînes\n"
    "forcées d'une case ou d'une unité donnent à la place « branches » : une par candidat ou\n"
    "par place, chacune {« liens »} jusqu'au fait que l'étape établit. Une\n"
    "grille qui n'a pas exactement une solution donne {\"verdict\": mot de --check}.\n"
    "Avec --generate : N grilles nouvelles (1 par défaut) du NIVEAU facile, moyen,\n"
    "difficile, expert ou diabolique, une par ligne : 81 caractères (0 pour une case vide),\n"
    "une espace, sa cotation, une espace, sa graine. La grille i est celle de la graine S + i\n"
    "(S tirée au hasard sans --seed) : la même graine et le même niveau donnent la même\n"
    "grille partout ; le niveau entre dans la graine, si bien que deux niveaux ne partagent\n"
    "jamais la grille pleine d'une graine.\n"
    "Avec --pdf CAHIER.pdf : ces grilles en cahier PDF au lieu des lignes, quatre par page,\n"
    "numérotées, puis leurs solutions en petit (par korvane-cahier, installé à côté). Le nom\n"
    "est vérifié avant le tirage ; les pages sont écrites au fur et à mesure dans un fichier\n"
    "caché à côté, qui prend la place du cahier à la fin. Un grand cahier coûte, en plus du\n"
    "tirage, environ 2,5 ms de calcul et 3 Ko de disque par grille (100 000 grilles : 285 Mo),\n"
    "et moins de 30 Mo de mémoire quel que soit le nombre.\n"
    "Avec --rendre-unique : lit les grilles comme --count et donne pour chacune, une par\n"
    "ligne, la grille (81 chiffres, 0 pour une case vide) complétée des données qui la\n"
    "rendent unique, puis les données ajoutées, chacune par sa case et son chiffre\n"
    "(« L5C2=7 » : ligne 5, colonne 2, chiffre 7), séparées par une espace. Chaque ajout est\n"
    "la case et le chiffre d'une solution qui laissent le moins de solutions ; les données de\n"
    "la grille restent toutes. Une grille déjà unique revient telle quelle ; une grille sans\n"
    "solution ou dont les données se contredisent reçoit le mot de --check.\n"
    "Avec --minimiser : lit les grilles comme --count et donne pour chacune, une par ligne, la\n"
    "grille sans les données dont son unicité n'a pas besoin (essayées dans l'ordre des\n"
    "cases) : retirer une donnée de plus lui donnerait plusieurs solutions. Une grille qui n'a\n"
    "pas exactement une solution reçoit le mot de --check.\n"
    "--symetrie S : avec --rendre-unique et --minimiser, garde la symétrie S des données :\n"
    "aucune (par défaut), demi-tour, quart-de-tour, diagonale ou miroir (gauche-droite) ; les\n"
    "cases symétriques sont ajoutées ou retirées ensemble.\n"
    "Avec --canonique : lit les grilles comme --count et donne pour chacune, une par ligne, sa\n"
    "forme canonique : la plus petite (81 chiffres, 0 pour une case vide) des grilles qu'en\n"
    "font les rotations, les miroirs, la transposition, les échanges de bandes, de piles, de\n"
    "lignes dans une bande, de colonnes dans une pile et la renumérotation des chiffres. Deux\n"
    "grilles ont la même forme canonique exactement quand l'une se transforme en l'autre :\n"
    "« sort | uniq -d » trouve les doublons d'une collection.\n"
    "--limit N : arrête chaque recherche après N solutions (N entier décimal, de 1 à\n"
    "18446744073709551615).\n"
    "--threads N : nombre de fils de calcul pour --count, --check, --rate, --generate,\n"
    "--rendre-unique, --minimiser et --canonique (par défaut : tous les cœurs).\n"
    "Sur un terminal, la progression s'affiche sur la sortie d'erreur après une seconde.\n"
    "\n"
    "Statut de sortie : 0 terminé ; 1 échec de l'écriture d'une solution ou de la sortie ;\n"
    "2 arguments invalides, ou fichier d'entrée illisible ou refusé ; 130 interrompu par\n"
    "Ctrl+C.\n";

// A usage error: one line and where to look, as terminal users expect.
int erreur_usage(const std::string& message) {
    std::fprintf(stderr, "korvane-solve : %s\nEssayez « korvane-solve --help ».\n",
                 message.c_str());
    return 2;
}

void signale(const std::string& message) {
    std::fprintf(stderr, "korvane-solve : %s\n", message.c_str());
}

// The status `travail` returns, or 1 once the error it threw is told.
template <class Travail> int statut_de(Travail travail) {
    try {
        return travail();
    } catch (const Erreur& e) {
        signale(e.what());
        return 1;
    }
}

double secondes_depuis(Horloge::time_point debut) {
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// Standard output, written straight to its descriptor: a failure (a full disk) is an error,
// not a silent loss.
class Sortie {
public:
    void ajoute(std::string_view texte) { tampon_ += texte; }
    // Writes `texte` now, with what is waiting: for answers slow enough to go out one by one.
    void ecrit(std::string_view texte) {
        ajoute(texte);
        vide();
    }
    // Writes what is waiting when there is much of it or it has waited a while, so that a
    // reader of a pipe sees each answer soon after it is known.
    void vide_si_utile() {
        // The clock is read once every many answers: they may come by the million.
        if (tampon_.size() >= 4096 ||
            (++depuis_ % 64 == 0 && Horloge::now() - dernier_ >= std::chrono::milliseconds(200)))
            vide();
    }
    void vide() {
        std::string_view reste = tampon_;
        while (!reste.empty()) {
            const ssize_t ecrit = ::write(STDOUT_FILENO, reste.data(), reste.size());
            if (ecrit < 0) {
                if (errno == EINTR) continue;
                throw Erreur("Impossible d'écrire sur la sortie standard : " +
                             raison_systeme(errno));
            }
            reste.remove_prefix(static_cast<std::size_t>(ecrit));
        }
        tampon_.clear();
        dernier_ = Horloge::now();
    }

private:
    std::string tampon_;
    Horloge::time_point dernier_ = Horloge::now();
    unsigned depuis_ = 0;
};

// The progress of a long run on standard error, only when it is a terminal and the run has
// lasted more than a second: one line, rewritten in place and erased at the end. `texte` gives
// the line from the time elapsed; it runs on the progress thread.
class Progression {
public:
    // `permise`: false when the line would mix with answers on the same terminal.
    explicit Progression(std::function<std::string(double)> texte, bool permise = true)
        : texte_(std::move(texte)), debut_(Horloge::now()) {
        if (permise && ::isatty(STDERR_FILENO)) fil_ = std::thread([this] { suit(); });
    }
    ~Progression() { arrete(); }

    void arrete() {
        {
            std::lock_guard verrou(mutex_);
            fini_ = true;
        }
        reveil_.notify_all();
        if (fil_.joinable()) fil_.join();
    }

private:
    void suit() {
        std::unique_lock verrou(mutex_);
        bool affichee = false;
        while (
            !reveil_.wait_for(verrou, std::chrono::milliseconds(250), [this] { return fini_; })) {
            const double t = secondes_depuis(debut_);
            if (t < 1) continue;
            std::fprintf(stderr, "\r%s\33[K", texte_(t).c_str());
            std::fflush(stderr);
            affichee = true;
        }
        if (affichee) {
            std::fputs("\r\33[K", stderr);
            std::fflush(stderr);
        }
    }

    std::function<std::string(double)> texte_;
    const Horloge::time_point debut_;
    std::mutex mutex_;
    std::condition_variable reveil_;
    bool fini_ = false;
    std::thread fil_;
};

std::string une_decimale(double x) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.1f", x);
    return texte;
}

// The number of lines of the regular file `chemin` (a last line without its LF counted), for
// "grille N sur M"; nothing for a pipe or a device, or when it cannot be read.
std::optional<std::uint64_t> lignes_du_fichier(const std::string& chemin) {
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat infos;
    if (fd.get() < 0 || ::fstat(fd.get(), &infos) != 0 || !S_ISREG(infos.st_mode))
        return std::nullopt;
    std::vector<char> tampon(1 << 20);
    std::uint64_t lignes = 0;
    char dernier = '\n';
    for (;;) {
        const ssize_t lu = ::read(fd.get(), tampon.data(), tampon.size());
        if (lu < 0 && errno == EINTR) continue;
        if (lu < 0) return std::nullopt;
        if (lu == 0) break;
        lignes += static_cast<std::uint64_t>(std::count(tampon.data(), tampon.data() + lu, '\n'));
        dernier = tampon[static_cast<std::size_t>(lu) - 1];
    }
    return lignes + (dernier != '\n');
}

// The grids of `chemin` as a stream; nothing, once the reason is told, when it cannot be opened.
std::optional<FluxGrilles> ouvre_grilles(const std::string& chemin) {
    try {
        return std::optional<FluxGrilles>(std::in_place, chemin);
    } catch (const Erreur& erreur) {
        signale(erreur.what());
        return std::nullopt;
    }
}

// Reads the grids of `flux` in batches, each of what the stream gives at once (a block of a
// file, what a pipe holds) and at most `taille`, and hands each batch to `traite` before the
// next is read; `convertit` makes each grid read into the batch's kind. A faulty line ends the
// reading once the grids read before it are handled: its reason is returned.
template <class Grille, class Convertit, class Traite>
std::optional<std::string> par_lots(FluxGrilles& flux, std::size_t taille, Convertit convertit,
                                    Traite traite) {
    std::vector<Grille> lot;
    lot.reserve(taille);
    std::optional<std::string> erreur;
    for (bool fini = false; !fini;) {
        lot.clear();
        try {
            Chiffres chiffres;
            while (lot.size() < taille && (lot.empty() || flux.prete())) {
                if (!flux.suivante(chiffres.data())) {
                    fini = true;
                    break;
                }
                lot.push_back(convertit(chiffres));
            }
        } catch (const Erreur& e) {
            erreur = e.what();
            fini = true;
        }
        traite(lot);
    }
    return erreur;
}

// --count and --check: the grids read in batches, each batch counted on every thread and its
// answers printed before the next is read.
int compte_ou_verifie(const std::string& chemin, bool verification, std::uint64_t limite,
                      int fils) {
    auto flux = ouvre_grilles(chemin);
    if (!flux) return 2;
    constexpr std::size_t taille_lot = 16384;
    static const char* const mots[] = {"conflit\n", "aucune\n", "unique\n", "plusieurs\n"};

    ControleRecherche controle;
    std::atomic<std::uint64_t> faites{0};
    std::atomic<bool> une_seule{false}; // a grid file of nine lines: one grid
    std::optional<std::uint64_t> total;
    bool total_cherche = false;
    Progression progression([&](double t) {
        // Counted once the run is long enough to show it.
        if (!total_cherche) {
            total_cherche = true;
            total = une_seule.load() ? std::optional<std::uint64_t>(1) : lignes_du_fichier(chemin);
        }
        std::uint64_t courante = faites.load() + 1;
        if (total && courante > *total) courante = *total;
        std::string texte = "grille " + std::to_string(courante);
        if (total) texte += " sur " + std::to_string(*total);
        if (!verification) texte += ", " + std::to_string(controle.solutions.load()) + " solutions";
        return texte + ", " + une_decimale(t) + " s";
    });

    const auto debut = Horloge::now();
    Sortie sortie;
    std::uint64_t somme = 0;
    std::optional<std::string> erreur;
    try {
        erreur = par_lots<GrilleDepart>(
            *flux, taille_lot,
            [&](const Chiffres& chiffres) {
                if (flux->forme() == FluxGrilles::Forme::grille) une_seule = true;
                return depart_de(chiffres.data());
            },
            [&](const std::vector<GrilleDepart>& lot) {
                if (verification) {
                    verifie_grilles(lot, fils, [&](std::size_t, Verdict v) {
                        sortie.ajoute(mots[static_cast<int>(v)]);
                        faites.fetch_add(1, std::memory_order_relaxed);
                        sortie.vide_si_utile();
                    });
                } else {
                    compte_grilles(
                        lot, limite, fils,
                        [&](std::size_t, std::uint64_t n) {
                            somme += n;
                            sortie.ajoute(std::to_string(n));
                            sortie.ajoute("\n");
                            faites.fetch_add(1, std::memory_order_relaxed);
                            sortie.vide_si_utile();
                        },
                        &controle);
                }
                sortie.vide();
            });
    } catch (const Erreur& e) {
        progression.arrete();
        signale(e.what());
        return 1;
    }
    progression.arrete();
    if (erreur) {
        signale(*erreur);
        return 2;
    }
    if (!verification) {
        const double duree = secondes_depuis(debut);
        std::fprintf(stderr, "Durée : %g s, %llu solutions, %llu solutions/s\n", duree,
                     static_cast<unsigned long long>(somme),
                     static_cast<unsigned long long>(duree > 0 ? somme / duree : 0));
    }
    return 0;
}

int nombre_de_fils(int fils) {
    if (fils > 0) return fils;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Computes texte(i) for i = 0 .. n-1 on `fils` threads and hands each to `ecrit` in order, as
// soon as it and every one before it are known. `ecrit` runs under a lock, one at a time. The
// first error thrown stops the work and is thrown again here once every thread has ended.
void dans_l_ordre(std::size_t n, int fils, const std::function<std::string(std::size_t)>& texte,
                  const std::function<void(const std::string&)>& ecrit) {
    std::vector<std::optional<std::string>> prets(n);
    std::atomic<std::size_t> suivant{0};
    std::atomic<bool> arret{false};
    std::mutex mutex;
    std::size_t rendus = 0;
    std::exception_ptr faute;
    auto travaille = [&] {
        for (;;) {
            const std::size_t i = suivant.fetch_add(1);
            if (i >= n || arret.load()) return;
            try {
                std::string t = texte(i);
                std::lock_guard verrou(mutex);
                prets[i] = std::move(t);
                while (rendus < n && prets[rendus]) {
                    ecrit(*prets[rendus]);
                    prets[rendus].reset();
                    ++rendus;
                }
            } catch (...) {
                std::lock_guard verrou(mutex);
                if (!faute) faute = std::current_exception();
                arret = true;
                return;
            }
        }
    };
    const int nombre = static_cast<int>(std::min<std::size_t>(nombre_de_fils(fils), n));
    std::vector<std::thread> autres;
    for (int f = 1; f < nombre; ++f) autres.emplace_back(travaille);
    travaille();
    for (auto& t : autres) t.join();
    if (faute) std::rethrow_exception(faute);
}

const char* const mots_verdict[] = {"conflit", "aucune", "unique", "plusieurs"};

// The --check line of a grid that cannot be rated (givens in conflict, no solution or
// several), or nothing for a grid with one solution, whose rating is then in `note`.
std::optional<std::string> ligne_sans_cotation(const Chiffres& grille, Note& note) {
    const auto conflits = cases_en_conflit(depart_de(grille.data()));
    if (std::find(conflits.begin(), conflits.end(), true) != conflits.end())
        return std::string(mots_verdict[static_cast<int>(Verdict::conflit)]) + "\n";
    note = note_grille(grille);
    if (note.solutions == 0) return std::string(mots_verdict[1]) + "\n";
    if (note.solutions >= 2) return std::string(mots_verdict[3]) + "\n";
    return std::nullopt;
}

// A grid as one line of 81 digits, "0" for an open cell.
std::string en_ligne(const std::array<std::uint8_t, 81>& valeurs) {
    std::string ligne(81, '0');
    for (int i = 0; i < 81; ++i) ligne[i] = static_cast<char>('0' + valeurs[i]);
    return ligne;
}

// One line of --rate: the rating and the hardest technique, or the --check word of a grid
// without exactly one solution.
std::string ligne_cotation(const Chiffres& grille) {
    Note note;
    if (auto ligne = ligne_sans_cotation(grille, note)) return *ligne;
    if (!note.resolue) throw Erreur("une grille n'est pas résolue par raisonnement");
    return texte_difficulte(note.difficulte) + " " + nom_technique(note.technique) + "\n";
}

// The modes that print one line per grid (--rate, --rendre-unique, --minimiser, --canonique):
// the grids read in batches as --check reads them, each line made on every thread and printed
// as soon as it and those before it are known; `aussitot` writes each line out at once (a
// rating takes long enough), else they go out in blocks.
int ligne_par_grille(const std::string& chemin, int fils,
                     const std::function<std::string(const Chiffres&)>& ligne_de_grille,
                     bool aussitot) {
    auto flux = ouvre_grilles(chemin);
    if (!flux) return 2;
    constexpr std::size_t taille_lot = 4096;
    Sortie sortie;
    std::optional<std::string> erreur;
    try {
        erreur = par_lots<Chiffres>(
            *flux, taille_lot, [](const Chiffres& chiffres) { return chiffres; },
            [&](const std::vector<Chiffres>& lot) {
                dans_l_ordre(
                    lot.size(), fils, [&](std::size_t i) { return ligne_de_grille(lot[i]); },
                    [&](const std::string& ligne) {
                        if (aussitot) {
                            sortie.ecrit(ligne);
                        } else {
                            sortie.ajoute(ligne);
                            sortie.vide_si_utile();
                        }
                    });
                sortie.vide();
            });
    } catch (const Erreur& e) {
        signale(e.what());
        return 1;
    }
    if (erreur) {
        signale(*erreur);
        return 2;
    }
    return 0;
}

// A candidate as JSON: [ligne, colonne, chiffre], 1-based.
void ecrit_candidat(EcrivainJson& json, int c, int d) {
    json.ouvre('[').nombre(ligne_de(c) + 1).nombre(colonne_de(c) + 1).nombre(d).ferme(']');
}

bool partagent_une_unite(int a, int b) {
    return ligne_de(a) == ligne_de(b) || colonne_de(a) == colonne_de(b) ||
           boite_de(a) == boite_de(b);
}

// The elementary rule by which a loop's node `n` follows from node `appui` (node = candidate
// x 2, + 1 when true): a true candidate rules out its cell's others and its peers' same digit; a
// false one leaves its cell a last candidate or its digit a last place in a unit.
const char* regle_du_lien(int appui, int n) {
    const int ca = appui / 18, cn = n / 18, da = appui / 2 % 9, dn = n / 2 % 9;
    const bool va = appui & 1, vn = n & 1;
    const bool meme_case = ca == cn && da != dn;
    const bool meme_chiffre = ca != cn && da == dn && partagent_une_unite(ca, cn);
    if (va && !vn && meme_case) return "exclusion";
    if (va && !vn && meme_chiffre) return "voisin";
    if (!va && vn && meme_case) return "case";
    if (!va && vn && meme_chiffre) return "unite";
    return "";
}

// The nodes of a loop of bivalue cells, which the engine keeps as its cells alone: from the
// first cell's digit assumed true, each next cell loses that digit and holds its other one, and
// the last one's digit rules out the first cell's other candidate, which closes the loop. Of the
// two readings, the one that accounts for every candidate removed, when one does.
std::vector<int> noeuds_du_cycle_y(const Etape& e, const EtatRaisonnement& avant) {
    std::vector<int> trouves;
    const int premiere = e.chaine[0] / 18;
    for (unsigned x = avant.candidats[premiere]; x; x &= x - 1) {
        std::vector<int> noeuds;
        int d = std::countr_zero(x);
        noeuds.push_back((premiere * 9 + d) * 2 + 1);
        bool suit = true;
        auto passe = [&](int c) {
            const unsigned autres = avant.candidats[c] & ~(1u << d);
            suit = suit && std::popcount(avant.candidats[c]) == 2 && autres != avant.candidats[c];
            noeuds.push_back((c * 9 + d) * 2);
            d = std::countr_zero(autres);
            noeuds.push_back((c * 9 + d) * 2 + 1);
        };
        for (int i = 1; i < e.longueur && suit; ++i) passe(e.chaine[i] / 18);
        if (!suit || !(avant.candidats[premiere] >> d & 1) || d == std::countr_zero(x)) continue;
        noeuds.push_back((premiere * 9 + d) * 2);
        // Each weak link (a true node, then a false one) removes its digit from the cells that
        // see both its ends.
        bool explique_tout = true;
        for (int c = 0; c < 81; ++c)
            for (unsigned r = e.retraits[c]; r; r &= r - 1) {
                bool vu = false;
                for (std::size_t i = 0; i + 1 < noeuds.size(); i += 2) {
                    const int a = noeuds[i] / 18, b = noeuds[i + 1] / 18;
                    vu = vu || (noeuds[i] / 2 % 9 == std::countr_zero(r) &&
                                partagent_une_unite(c, a) && partagent_une_unite(c, b));
                }
                explique_tout = explique_tout && vu;
            }
        if (explique_tout) return noeuds;
        if (trouves.empty()) trouves = noeuds;
    }
    return trouves;
}

// The links of a loop: each node with the rule that makes it follow from the one before it.
void ecrit_liens(EcrivainJson& json, const Etape& e, const EtatRaisonnement& avant) {
    const bool cellules_seules = e.technique == Technique::cycle_y && !(e.chaine[0] & 1);
    std::vector<int> noeuds;
    if (cellules_seules)
        noeuds = noeuds_du_cycle_y(e, avant);
    else
        noeuds.assign(e.chaine.begin(), e.chaine.begin() + e.longueur);
    json.cle("liens").ouvre('[');
    for (std::size_t i = 0; i < noeuds.size(); ++i) {
        const int n = noeuds[i];
        const int c = n / 18;
        json.ouvre('{').cle("id").nombre(static_cast<int>(i)).cle("fait").ouvre('[');
        json.nombre(ligne_de(c) + 1).nombre(colonne_de(c) + 1).nombre(n / 2 % 9 + 1);
        json.booleen(n & 1).ferme(']');
        json.cle("regle").chaine(i == 0 ? "hypothese" : regle_du_lien(noeuds[i - 1], n));
        json.cle("appuis").ouvre('[');
        if (i > 0) json.nombre(static_cast<int>(i) - 1);
        json.ferme(']').ferme('}');
    }
    json.ferme(']');
}

const char* nom_regle(Regle r) {
    switch (r) {
    case Regle::hypothese:
        return "hypothese";
    case Regle::voisin:
        return "voisin";
    case Regle::exclusion:
        return "exclusion";
    case Regle::case_seule:
        return "case";
    case Regle::unite_seule:
        return "unite";
    case Regle::intersection:
        return "intersection";
    case Regle::paire:
        return "paire";
    case Regle::sous_chaine:
        break;
    }
    return "";
}

// A chain of a forcing chain step: its links (a nested link's rule is its sub-chain, written
// the same way), then, when it ends on one, the links of its contradiction.
void ecrit_suite(EcrivainJson& json, const Raisonnement& r, const Suite& suite) {
    json.cle("liens").ouvre('[');
    for (const int i : suite.maillons) {
        const Maillon& m = r.maillons[static_cast<std::size_t>(i)];
        const int c = m.noeud / 18;
        json.ouvre('{').cle("id").nombre(i).cle("fait").ouvre('[');
        json.nombre(ligne_de(c) + 1).nombre(colonne_de(c) + 1).nombre(m.noeud / 2 % 9 + 1);
        json.booleen(m.noeud & 1).ferme(']').cle("regle");
        if (m.regle == Regle::sous_chaine) {
            json.ouvre('{');
            ecrit_suite(json, r, r.sous_chaines[static_cast<std::size_t>(m.sous_chaine)]);
            json.ferme('}');
        } else {
            json.chaine(nom_regle(m.regle));
        }
        json.cle("appuis").ouvre('[');
        for (const int a : m.appuis) json.nombre(a);
        json.ferme(']').ferme('}');
    }
    json.ferme(']');
    if (suite.contradiction.empty()) return;
    json.cle("contradiction").ouvre('[');
    for (const int a : suite.contradiction) json.nombre(a);
    json.ferme(']');
}

// The links of a forcing chain step with all their supports: a contradiction's chain, or the
// branches of a cell's candidates or a digit's places.
void ecrit_raisonnement(EcrivainJson& json, const Raisonnement& r) {
    if (r.branches.size() == 1) {
        ecrit_suite(json, r, r.branches[0]);
        return;
    }
    json.cle("branches").ouvre('[');
    for (const Suite& b : r.branches) {
        json.ouvre('{');
        ecrit_suite(json, r, b);
        json.ferme('}');
    }
    json.ferme(']');
}

// One line of --explain --json: the step from the state `avant`.
std::string ligne_json(const Etape& e, const EtatRaisonnement& avant) {
    EcrivainJson json;
    json.ouvre('{');
    json.cle("technique").chaine(nom_technique(e.technique));
    json.cle("cotation").brut(texte_difficulte(e.difficulte));
    json.cle("places").ouvre('[');
    if (e.case_placee >= 0) ecrit_candidat(json, e.case_placee, e.chiffre);
    json.ferme(']').cle("retraits").ouvre('[');
    for (int c = 0; c < 81; ++c)
        for (unsigned x = e.retraits[c]; x; x &= x - 1)
            ecrit_candidat(json, c, std::countr_zero(x) + 1);
    json.ferme(']').cle("texte").chaine(explique(e, avant));
    // A chain of strong links keeps its ends in `chaine` for its sentence, not links that follow
    // one from another: it has none to write.
    const bool liens_forts =
        e.technique == Technique::deux_liens_forts || e.technique == Technique::trois_liens_forts;
    const Raisonnement r = raisonnement_de(avant, e);
    if (!r.branches.empty())
        ecrit_raisonnement(json, r);
    else if (e.longueur > 0 && !liens_forts)
        ecrit_liens(json, e, avant);
    return json.ferme('}').texte() + "\n";
}

// A grid --explain --json cannot explain, from its --check line: {"verdict":"aucune"}.
std::string ligne_verdict_json(std::string_view ligne) {
    ligne.remove_suffix(1); // its LF
    return EcrivainJson().ouvre('{').cle("verdict").chaine(ligne).ferme('}').texte() + "\n";
}

// --explain: the steps of the first grid, then the grid they reach; with `json`, each step as
// a JSON object on its own line, and nothing after the last (a reader of JSON Lines wants
// objects only).
int explique_fichier(const std::string& chemin, bool json) {
    Chiffres grille{};
    try {
        FluxGrilles flux(chemin);
        flux.suivante(grille.data());
    } catch (const Erreur& erreur) {
        signale(erreur.what());
        return 2;
    }
    return statut_de([&] {
        Sortie sortie;
        Note note;
        if (auto ligne = ligne_sans_cotation(grille, note)) {
            // Nothing to explain: the verdict says why.
            if (json) ligne = ligne_verdict_json(*ligne);
            sortie.ecrit(*ligne);
            return 0;
        }
        EtatRaisonnement etat = etat_de(grille);
        // The state each step starts from: the links of a chain are read in it.
        EtatRaisonnement avant = etat;
        for (const Etape& etape : etapes(etat)) {
            sortie.ajoute(json ? ligne_json(etape, avant) : explique(etape, avant) + "\n");
            applique(avant, etape);
        }
        const std::string ligne = en_ligne(etat.valeur);
        sortie.ecrit(json ? std::string() : ligne + "\n");
        if (ligne.find('0') != std::string::npos) {
            signale("le raisonnement s'arrête avant la fin de la grille");
            return 1;
        }
        return 0;
    });
}

// --generate: deal k is the grid of seed S + k, the deals shared among the threads (one deal
// alone uses them all), printed in order as soon as known.
int genere(Niveau niveau, std::uint64_t graine, std::uint64_t nombre, int fils) {
    return statut_de([&] {
        Sortie sortie;
        dans_l_ordre(
            nombre, nombre == 1 ? 1 : fils,
            [&](std::size_t k) {
                OptionsTirage options;
                options.cotation = cotation_par_raisonnement();
                options.fils = nombre == 1 ? fils : 1;
                const std::uint64_t g = graine + k;
                const auto tirage = tire(niveau, g, options);
                if (!tirage)
                    throw Erreur("aucune grille tirée pour la graine " + std::to_string(g));
                return en_ligne(tirage->grille) + " " + texte_difficulte(tirage->cotation) + " " +
                       std::to_string(g) + "\n";
            },
            [&](const std::string& ligne) { sortie.ecrit(ligne); });
        return 0;
    });
}

// A cell as the player reads it: "L5C2" for row 5, column 2.
std::string nom_de_case(int indice) {
    return "L" + std::to_string(ligne_de(indice) + 1) + "C" +
           std::to_string(colonne_de(indice) + 1);
}

// The line of a design mode for a grid that it leaves alone: its --check word.
std::string ligne_verdict(Verdict v) {
    return std::string(mots_verdict[static_cast<int>(v)]) + "\n";
}

// One line of --rendre-unique.
std::string ligne_unique(const Chiffres& grille, Symetrie symetrie) {
    const Unicite u = rend_unique(grille, symetrie);
    if (u.verdict == Verdict::conflit || u.verdict == Verdict::aucune)
        return ligne_verdict(u.verdict);
    std::string ligne = en_ligne(u.grille);
    for (const Ajout& a : u.ajouts)
        ligne += " " + nom_de_case(a.indice) + "=" + std::to_string(a.chiffre);
    return ligne + "\n";
}

// One line of --minimiser.
std::string ligne_minimale(const Chiffres& grille, Symetrie symetrie) {
    const Minimum m = minimise(grille, symetrie);
    if (m.verdict != Verdict::unique) return ligne_verdict(m.verdict);
    return en_ligne(m.grille) + "\n";
}

// Ctrl+C during a solve: the search stops at its next node, the files written so far stay.
std::atomic<bool>* annulation = nullptr;
volatile std::sig_atomic_t interrompue = 0;

extern "C" void sur_interruption(int) {
    interrompue = 1;
    if (annulation) annulation->store(true, std::memory_order_relaxed);
}

std::string texte_interruption(std::uint64_t ecrits) {
    if (ecrits == 0) return "Interrompu : aucun fichier de solution écrit.";
    if (ecrits == 1) return "Interrompu : 1 fichier de solution écrit (" + nom_solution(1) + ").";
    return "Interrompu : " + std::to_string(ecrits) + " fichiers de solution écrits (" +
           nom_solution(1) + " à " + nom_solution(ecrits) + ").";
}

// --print: each solution as one line of 81 digits on standard output, in the order the files
// would be numbered.
class SolutionsAffichees : public PuitsSolutions {
public:
    SolutionsAffichees(const Chiffres& grille, Sortie& sortie) : grille_(grille), sortie_(sortie) {}
    void solution(std::uint64_t, const std::uint8_t* valeurs) override {
        char ligne[82];
        for (int i = 0; i < 81; ++i)
            ligne[i] = static_cast<char>('0' + (grille_[i] ? grille_[i] : valeurs[i]));
        ligne[81] = '\n';
        sortie_.ajoute(std::string_view(ligne, sizeof ligne));
        sortie_.vide_si_utile();
    }

private:
    const Chiffres& grille_;
    Sortie& sortie_;
};

std::string texte_interruption_affichees(std::uint64_t affichees) {
    return "Interrompu : " + std::to_string(affichees) +
           (affichees > 1 ? " solutions affichées." : " solution affichée.");
}

int resout_fichier(const std::string& chemin, std::uint64_t limite, bool affiche) {
    // The first grid of the file, a grid file of nine lines or a line of 81 cells, as the other
    // modes read it; a pipe is read as a file is (korvane-solve <(...)).
    Chiffres chiffres{};
    ListeTextes grille;
    try {
        FluxGrilles flux(chemin);
        flux.suivante(chiffres.data());
    } catch (const Erreur& e) {
        signale(e.what());
        return 2;
    }
    for (const std::uint8_t c : chiffres)
        grille.ajoute(c ? std::string{'1', static_cast<char>('0' + c)} : std::string("0"));
    ListeTextes grille_travail;
    ControleRecherche controle;
    controle.limite = limite;
    annulation = &controle.annulee;
    // Once: a second Ctrl+C ends the program at once. A SIGINT ignored from the start (a
    // background job of a script) stays ignored.
    struct sigaction avant = {};
    ::sigaction(SIGINT, nullptr, &avant);
    if (avant.sa_handler != SIG_IGN) {
        struct sigaction action = {};
        action.sa_handler = sur_interruption;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, nullptr);
    }
    const auto debut = Horloge::now();
    ResultatRecherche r;
    Sortie sortie;
    try {
        Progression progression(
            [&](double t) {
                const std::uint64_t n = controle.solutions.load();
                return std::to_string(n) + " solutions, " +
                       std::to_string(static_cast<std::uint64_t>(n / t)) + " solutions/s, " +
                       une_decimale(t) + " s";
            },
            !affiche || !::isatty(STDOUT_FILENO));
        if (affiche) {
            SolutionsAffichees puits(chiffres, sortie);
            r = parcourt_solutions(grille, puits, &controle);
            sortie.vide();
        } else {
            r = resout(grille, grille_travail, &controle);
        }
    } catch (const Erreur& e) {
        ::sigaction(SIGINT, &avant, nullptr);
        signale(e.what());
        return 1;
    }
    ::sigaction(SIGINT, &avant, nullptr);
    annulation = nullptr;
    if (interrompue && r.interrompue) {
        signale(affiche ? texte_interruption_affichees(r.solutions)
                        : texte_interruption(r.solutions));
        return 130;
    }
    if (affiche) {
        // Standard output holds the solutions alone, for a pipe; the count goes with the time.
        std::fprintf(stderr, "Durée : %g s, %llu solutions%s\n", secondes_depuis(debut),
                     static_cast<unsigned long long>(r.solutions),
                     r.interrompue ? " (arrêt à la limite)" : "");
        return 0;
    }
    try {
        sortie.ecrit(std::to_string(r.solutions) + "\n");
    } catch (const Erreur& e) {
        signale(e.what());
        return 1;
    }
    std::fprintf(stderr, "Durée : %g s%s\n", secondes_depuis(debut),
                 r.interrompue ? " (arrêt à la limite)" : "");
    return 0;
}

// A whole number written in decimal digits only, that fits in 64 bits.
std::optional<std::uint64_t> entier_decimal(std::string_view texte) {
    if (texte.empty() || texte.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t n = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    if (erreur != std::errc() || fin != texte.data() + texte.size()) return std::nullopt;
    return n;
}

// What the command line asks for.
struct Demande {
    enum Mode {
        resolution,
        comptage,
        verification,
        notation,
        explication,
        generation,
        rendre_unique,
        minimisation,
        canonique
    };
    Mode mode = resolution;
    std::optional<Niveau> niveau;
    // The values of --limit, --threads, --seed and --nombre, when given.
    std::optional<std::uint64_t> limite, fils, graine, nombre;
    std::string chemin;
    std::string pdf;      // --pdf: the booklet of the grids dealt
    bool json = false;    // --json: the steps of --explain as JSON Lines
    bool affiche = false; // --print: the solve's solutions on standard output, not in files
    std::optional<Symetrie> symetrie; // --symetrie: kept by --rendre-unique and --minimiser
};

// The options that say what to do with the file; the last one given wins.
struct OptionMode {
    std::string_view nom;
    Demande::Mode mode;
};
constexpr OptionMode options_mode[] = {
    {"--count", Demande::comptage},
    {"--check", Demande::verification},
    {"--rate", Demande::notation},
    {"--explain", Demande::explication},
    {"--rendre-unique", Demande::rendre_unique},
    {"--minimiser", Demande::minimisation},
    {"--canonique", Demande::canonique},
};

// The symmetries as the command line spells them: the menu's names, with a hyphen for a space.
std::optional<Symetrie> symetrie_de_nom(std::string_view nom) {
    for (const Symetrie s : toutes_symetries) {
        std::string attendu(nom_symetrie(s));
        std::replace(attendu.begin(), attendu.end(), ' ', '-');
        if (nom == attendu || nom == nom_symetrie(s)) return s;
    }
    return std::nullopt;
}

// The options followed by a whole decimal number: the field it sets, the values it accepts, and
// the words that refuse another value (the usage error then gives the range).
struct OptionNombre {
    std::string_view nom;
    std::optional<std::uint64_t> Demande::*champ;
    std::uint64_t min, max;
    const char* refus;
};
constexpr std::uint64_t plus_grand = std::numeric_limits<std::uint64_t>::max();
constexpr OptionNombre options_nombre[] = {
    {"--seed", &Demande::graine, 0, plus_grand, "graine invalide"},
    {"--nombre", &Demande::nombre, 1, 1000000, "nombre de grilles invalide"},
    {"--limit", &Demande::limite, 1, plus_grand, "limite invalide"},
    {"--threads", &Demande::fils, 1, 1024, "nombre de fils invalide"},
};

// The first conflict between options, or with the file given or missing, as a usage error.
std::optional<int> refuse_ensemble(const Demande& d) {
    if (!d.pdf.empty() && d.mode != Demande::generation)
        return erreur_usage("--pdf ne s'emploie qu'avec --generate");
    if (d.json && d.mode != Demande::explication)
        return erreur_usage("--json ne s'emploie qu'avec --explain");
    if (d.affiche && d.mode != Demande::resolution)
        return erreur_usage("--print ne s'emploie qu'avec la résolution d'une grille (sans "
                            "--count, --check, --rate, --explain ni --generate)");
    const std::uint64_t nombre = d.nombre.value_or(1);
    if (d.mode == Demande::generation) {
        if (!d.chemin.empty()) return erreur_usage("--generate ne lit pas de fichier");
        if (d.limite) return erreur_usage("--limit ne s'emploie pas avec --generate");
        // Grid k is named by seed S + k: past the largest seed the names would start again at 0.
        if (d.graine && nombre - 1 > plus_grand - *d.graine)
            return erreur_usage(std::to_string(nombre) + " grilles à partir de la graine " +
                                std::to_string(*d.graine) +
                                " dépasseraient la plus grande graine, 18446744073709551615");
    } else {
        if (d.graine || nombre != 1)
            return erreur_usage("--seed et --nombre ne s'emploient qu'avec --generate");
        if (d.chemin.empty()) return erreur_usage("fichier manquant");
    }
    if ((d.mode == Demande::notation || d.mode == Demande::explication) && d.limite)
        return erreur_usage("--limit ne s'emploie pas avec --rate ni --explain");
    if (d.mode == Demande::verification && d.limite)
        return erreur_usage("--limit ne s'emploie pas avec --check");
    const bool conception = d.mode == Demande::rendre_unique || d.mode == Demande::minimisation ||
                            d.mode == Demande::canonique;
    if (conception && d.limite)
        return erreur_usage("--limit ne s'emploie pas avec --rendre-unique, --minimiser ni "
                            "--canonique");
    if (d.symetrie && d.mode != Demande::rendre_unique && d.mode != Demande::minimisation)
        return erreur_usage("--symetrie ne s'emploie qu'avec --rendre-unique ou --minimiser");
    return std::nullopt;
}

// Reads the command line into `demande`. Returns the program's status when it ends here: after
// the help or the version, or a usage error.
std::optional<int> lit_arguments(int argc, char** argv, Demande& demande) {
    bool options_finies = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options_finies || !argument.starts_with("-") || argument.size() == 1) {
            if (!demande.chemin.empty()) return erreur_usage("un seul fichier attendu");
            demande.chemin = argument;
            continue;
        }
        if (argument == "--") {
            options_finies = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(usage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (argument == "--version") {
            std::puts("korvane-solve " KORVANE_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (const auto mode = std::ranges::find(options_mode, argument, &OptionMode::nom);
                   mode != std::ranges::end(options_mode)) {
            demande.mode = mode->mode;
        } else if (const auto option =
                       std::ranges::find(options_nombre, argument, &OptionNombre::nom);
                   option != std::ranges::end(options_nombre)) {
            if (++i == argc) return erreur_usage(std::string(argument) + " attend un nombre");
            const auto n = entier_decimal(argv[i]);
            if (!n || *n < option->min || *n > option->max)
                return erreur_usage(std::string(option->refus) + " : " + citation(argv[i]) +
                                    " (un entier décimal de " + std::to_string(option->min) +
                                    " à " + std::to_string(option->max) + ")");
            demande.*(option->champ) = n;
        } else if (argument == "--generate") {
            if (++i == argc) return erreur_usage("--generate attend un niveau");
            demande.niveau = niveau_de_nom(argv[i]);
            if (!demande.niveau)
                return erreur_usage("niveau inconnu : " + citation(argv[i]) +
                                    " (facile, moyen, difficile, expert ou diabolique)");
            demande.mode = Demande::generation;
        } else if (argument == "--symetrie") {
            if (++i == argc) return erreur_usage("--symetrie attend une symétrie");
            demande.symetrie = symetrie_de_nom(argv[i]);
            if (!demande.symetrie)
                return erreur_usage("symétrie inconnue : " + citation(argv[i]) +
                                    " (aucune, demi-tour, quart-de-tour, diagonale ou miroir)");
        } else if (argument == "--json") {
            demande.json = true;
        } else if (argument == "--print") {
            demande.affiche = true;
        } else if (argument == "--pdf") {
            if (++i == argc || !*argv[i]) return erreur_usage("--pdf attend un fichier");
            demande.pdf = argv[i];
        } else {
            return erreur_usage("option inconnue : " + citation(argument));
        }
    }
    if (const auto statut = refuse_ensemble(demande)) return statut;
    // "-" is the standard input, for a pipe from --generate or any other program; the solve
    // that writes files keeps it as a file's name.
    if (demande.chemin == "-" && (demande.mode != Demande::resolution || demande.affiche))
        demande.chemin = "/dev/stdin";
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Demande demande;
    if (const auto statut = lit_arguments(argc, argv, demande)) return *statut;
    const std::string& chemin = demande.chemin;
    const std::uint64_t limite = demande.limite.value_or(0);
    const int fils = static_cast<int>(demande.fils.value_or(0));
    try {
        switch (demande.mode) {
        case Demande::comptage:
            return compte_ou_verifie(chemin, false, limite, fils);
        case Demande::verification:
            return compte_ou_verifie(chemin, true, 0, fils);
        case Demande::notation:
            return ligne_par_grille(chemin, fils, ligne_cotation, true);
        case Demande::explication:
            return explique_fichier(chemin, demande.json);
        case Demande::rendre_unique:
        case Demande::minimisation: {
            const Symetrie symetrie = demande.symetrie.value_or(Symetrie::aucune);
            const bool unique = demande.mode == Demande::rendre_unique;
            return ligne_par_grille(
                chemin, fils,
                [&](const Chiffres& grille) {
                    return unique ? ligne_unique(grille, symetrie)
                                  : ligne_minimale(grille, symetrie);
                },
                false);
        }
        case Demande::canonique:
            return ligne_par_grille(
                chemin, fils,
                [](const Chiffres& grille) { return en_ligne(forme_canonique(grille)) + "\n"; },
                false);
        case Demande::generation: {
            const Niveau niveau = *demande.niveau;
            const std::uint64_t nombre = demande.nombre.value_or(1);
            const std::uint64_t depart = demande.graine ? *demande.graine : graine_nouvelle();
            const std::string& pdf = demande.pdf;
            if (!pdf.empty()) {
                // Before any grid is dealt: a booklet that cannot be written is told at once,
                // not after hours of work.
                try {
                    verifie_destination(pdf);
                } catch (const Erreur& e) {
                    signale(e.what());
                    return 1;
                }
                return vers_cahier(std::string(nom_niveau(niveau)), nombre, pdf,
                                   [&] { return genere(niveau, depart, nombre, fils); });
            }
            return genere(niveau, depart, nombre, fils);
        }
        default:
            return resout_fichier(chemin, limite, demande.affiche);
        }
    } catch (const std::bad_alloc&) {
        signale("mémoire insuffisante");
        return 1;
    }
}
