// The reasoning engine: solves a grid the way a person does, one step at a time, always with
// the simplest technique that makes progress, and rates a grid by its hardest step on the scale
// players know (1.0 for the last free cell of a unit up to about 11 for nested forcing chains).
//
// Cells are numbered 0 to 80 (column + 9 x row), digits 1 to 9, and digit d is bit d - 1 of a
// candidate mask. Units are numbered 0 to 8 for the rows, 9 to 17 for the columns and 18 to 26
// for the boxes. Difficulties are in tenths: 23 is 2.3.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

enum class Technique : std::uint8_t {
    derniere_case,         // the last free cell of a unit
    singleton_cache_carre, // a digit with one place in a box
    singleton_cache_ligne, // a digit with one place in a row or column
    pointage_direct,       // a pointing that leaves a digit one place
    ligne_carre_direct,    // a claiming that leaves a digit one place
    paire_cachee_directe,  // a hidden pair that leaves a digit one place
    singleton_nu,          // a cell with one candidate
    triplet_cache_direct,  // a hidden triple that leaves a digit one place
    pointage,              // a digit of a box confined to a row or column
    ligne_carre,           // a digit of a row or column confined to a box
    paire_nue,
    x_wing,
    paire_cachee,
    triplet_nu,
    swordfish,
    triplet_cache,
    deux_liens_forts, // skyscraper, kite, turbot fish (maybe grouped)
    xy_wing,
    xyz_wing,
    rectangle_unicite,
    quadruplet_nu,
    jellyfish,
    trois_liens_forts, // an X-chain of three strong links
    quadruplet_cache,
    aile_4,             // WXYZ-wing: 4 cells holding 4 digits
    bug,                // bivalue universal grave + 1
    aile_5,             // VWXYZ-wing
    aile_6,             // UVWXYZ-wing
    cycle_y,            // a loop of bivalue cells
    cycle,              // a loop of links of both kinds
    x_chaine,           // a chain of one digit to a contradiction
    xy_chaine,          // a chain through bivalue cells to a contradiction
    chaine_forcee,      // an alternating chain to a contradiction or a placement
    nishio,             // one digit assumed, its placements lead to a contradiction
    chaines_case,       // every candidate of a cell leads to the same conclusion
    chaines_unite,      // every place of a digit in a unit leads to the same conclusion
    chaine_dynamique,   // forcing chains where every single found along the way counts
    chaines_imbriquees, // forcing chains that nest forcing chains
};

// The French name of a technique, as the messages print it ("singleton caché", "XY-wing").
const char* nom_technique(Technique t);

// A grid as the engine reasons on it: decided digits and the candidates of the open cells.
struct EtatRaisonnement {
    std::array<std::uint8_t, 81> valeur{};     // 1 to 9, or 0 for an open cell
    std::array<std::uint16_t, 81> candidats{}; // open cells only; 0 for decided cells
};

// The state of givens and placed values `valeurs` (0 = open): every open cell gets the digits
// its decided peers leave. With `masques` (one per cell, 0 = none), an open cell's candidates
// are further limited to its mask (a player's notes).
EtatRaisonnement etat_de(const std::array<std::uint8_t, 81>& valeurs,
                         const std::array<std::uint16_t, 81>* masques = nullptr);

// One step of reasoning: what it rests on and what it concludes.
struct Etape {
    Technique technique{};
    int difficulte = 0;   // in tenths
    int case_placee = -1; // the cell that gets a value, or -1 when only candidates go
    int chiffre = 0;      // that value
    std::array<std::uint16_t, 81> retraits{}; // candidates removed, by cell
    std::array<std::uint16_t, 81> appuis{};   // candidates the step rests on, by cell
    int unite = -1;                           // the unit the step is read in, or -1
    int unite2 = -1;                          // a second unit (the box of a pointing, ...), or -1
    std::uint16_t chiffres = 0;               // the digits of the pattern
    // For chains: the links in order, each a candidate (cell x 9 + digit - 1) x 2, + 1 when it
    // is assumed or found true.
    // A contradiction has two chains from the same start: the second begins at `separation`
    // (0: a single chain).
    // For two or three strong links: the links' ends in order, a candidate per cell, + 1 on the
    // first cell of each end (a grouped end has several cells).
    int longueur = 0;
    int separation = 0;
    std::array<std::uint16_t, 48> chaine{};
    // How the chain was searched, for its explanation to follow the same propagation again: the
    // depth past which links were not set, and how deep forcing chains nest.
    int limite_chaines = 1000;
    int imbrication = 0;
    bool plus = false; // dynamic chains with the intersections and pairs along the way
};

// The next step from `etat`, the simplest that makes progress. False when the grid is solved,
// when its decided cells do not have exactly one completion, when an open cell's candidates
// leave out its digit of that completion (a wrong note), or when no step is found.
bool prochaine_etape(const EtatRaisonnement& etat, Etape& etape);

// Applies a step: its value and the candidates it removes.
void applique(EtatRaisonnement& etat, const Etape& etape);

// The steps from `etat` until the grid is solved or no step is found (`etat` then holds where
// it stopped); none for a state prochaine_etape refuses.
std::vector<Etape> etapes(EtatRaisonnement& etat);

// The hint's steps: from `etat`, the steps up to and including the first that places a value
// (all of them when none does). `etat` is left unchanged.
std::vector<Etape> etapes_jusqu_au_placement(const EtatRaisonnement& etat);

struct Note {
    // Completions of the grid: 0, 1, or 2 for two or more; only a grid with one is rated.
    int solutions = 0;
    int difficulte = 0;    // of the hardest step, in tenths
    Technique technique{}; // that step's technique
    bool resolue = false;  // the reasoning reached a full grid
    std::array<std::uint8_t, 81> solution{};
    bool interrompue = false; // stopped by its cancel flag: the rating is unknown
};

// Rates the grid of 81 digits (0 = open): the hardest step the engine needs to solve it. A
// grid with no completion or several is not rated (`solutions` says which).
Note note_grille(const std::array<std::uint8_t, 81>& valeurs);
// The same, stopping as soon as a step rated above `plafond` (tenths, when positive) is needed:
// the rating is then some value above `plafond` (that step's, or `plafond` + 1 when only chains
// too long for the ceiling are left, which are never searched), and `resolue` is false. What a
// generator needs to throw away a grid too hard for its level at less cost.
Note note_grille(const std::array<std::uint8_t, 81>& valeurs, int plafond);
// The same, given up between two steps once `*annulee` is set (`interrompue`): what a rating a
// newer grid has made useless needs to stop soon. A step being searched ends first.
Note note_grille(const std::array<std::uint8_t, 81>& valeurs, int plafond,
                 const std::atomic<bool>* annulee);
// The same for a grid known to have exactly one solution, such as a generator's: the count of
// its completions is spared. Any other grid gives a meaningless note.
Note note_grille_unique(const std::array<std::uint8_t, 81>& valeurs, int plafond,
                        const std::atomic<bool>* annulee = nullptr);

// The step in short French sentences after its technique's name, cells named by row and column
// ("L5C2"), units numbered 1 to 9:
// "Singleton caché : dans le carré 4, le 7 ne peut aller qu'en L5C2."
std::string explique(const Etape& etape);

// The same, with the state the step was found from: a forcing chain then states every link it
// rests on, and the forcing chains of a cell or a unit each of their branches.
std::string explique(const Etape& etape, const EtatRaisonnement& avant);

// The rule a chain's link follows from.
enum class Regle : std::uint8_t {
    hypothese,    // assumed, at the start of a chain or a branch
    voisin,       // a peer holds the digit
    exclusion,    // the cell holds another digit
    case_seule,   // the cell has no other candidate left
    unite_seule,  // the digit has no other place left in a unit
    sous_chaine,  // assuming the opposite leads a nested chain to a contradiction
    intersection, // the digit of `unite` has no place left outside `unite2`, which it leaves
    paire,        // a naked or hidden pair of `unite` leaves the candidate
};

// One link: a candidate found true or false, by its rule, from earlier links.
struct Maillon {
    int noeud = 0; // candidate (cell x 9 + digit - 1) x 2, + 1 when true
    Regle regle = Regle::hypothese;
    int unite = -1;          // unite_seule: the unit where the digit has no other place;
                             // intersection, paire: the unit of the pattern
    int unite2 = -1;         // intersection: the unit the digit leaves
    std::vector<int> appuis; // the links it rests on, by index in Raisonnement::maillons
    int sous_chaine = -1;    // sous_chaine: its index in Raisonnement::sous_chaines
};

// A chain of links from its hypothesis (the first), to a contradiction or to the step's
// conclusion (the last link).
struct Suite {
    std::vector<int> maillons;
    // The links that cannot hold together: the same candidate true and false, every candidate
    // of `case_vide` false, or every place of the digit in `unite_vide` false. Empty when the
    // chain ends on the conclusion.
    std::vector<int> contradiction;
    int case_vide = -1, unite_vide = -1;
};

// A chain step's reasoning, every link with every support: a contradiction's single chain, or
// one branch per candidate of a cell or place of a digit in a unit. A link of a nested chain
// rests on a sub-chain, whose links come before it; each link rests only on earlier ones, of
// its own chain or of the chains around it.
struct Raisonnement {
    std::vector<Maillon> maillons;
    std::vector<Suite> branches;
    std::vector<Suite> sous_chaines;
};

// The reasoning of a forcing chain step (X-, XY- and alternating chains, Nishio, forcing chains
// of a cell or a unit, dynamic and nested) found from `avant`; empty for any other step.
Raisonnement raisonnement_de(const EtatRaisonnement& avant, const Etape& etape);

// Where to look, without the answer: the technique and its unit, digit or pivot ("Un singleton
// caché dans le carré 3.").
std::string resume_etape(const Etape& etape);

// "4.2" for 42: the machine outputs' form.
std::string texte_difficulte(int difficulte);
// "4,2" for 42: a rating inside a French sentence.
std::string texte_difficulte_fr(int difficulte);

} // namespace korvane
