// Every colour the board is drawn in, each named here once with its red, green and blue, and the
// marks that a check puts on cells. The window's painter takes the values as they are (the
// window colour is the system's), the tests' fake records the names: a new colour or a new mark
// is one line here.
#pragma once

#include <cstdint>

namespace korvane {

struct Couleur {
    const char* nom;
    std::uint8_t rouge, vert, bleu;
    bool systeme = false; // the window colour: the toolkit's own, whatever the values

    bool operator==(const Couleur&) const = default;

    static const Couleur FondFenetre, Blanc, Argent, Noir, Bleu, Vert;
    // The marks of the checks: light warm fills, far from the silver current cell, under which
    // black, blue and green digits keep their contrast; a conflict's pink also gets a dark red
    // frame, for players who cannot tell its fill from a wrong value's.
    static const Couleur SurligneConflit, SurligneFausse, SurligneAmbigu, CadreConflit;
    // The hint's marks: a cool blue for the cells it rests on, a green with a dark green frame
    // for the cell or candidates it concludes on.
    static const Couleur SurligneAppui, SurligneConclusion, CadreConclusion;
    // The hint's candidates, each told by its fill and its shape too: rested on (blue square),
    // a wing's pivot (amber, framed) and pincers (violet, framed), removed (pink, struck through
    // in dark red), placed (green, framed in dark green). Chain links in dark orange (strong,
    // solid) and dark blue (weak, dashed); the units a step reads outlined in blue, a fish's
    // cover lines in orange.
    static const Couleur CandidatAppui, CandidatPivot, CandidatPince, CandidatRetrait,
        CadreCandidat, LienFort, LienFaible, ContourUnite, ContourCouverture;
    // "Surligner la case courante": a light shade for the current cell's row, column and box, a
    // stronger one for the cells holding its digit. "Signaler les conflits": a dark red that
    // keeps 4.5:1 on every fill it can fall on, the silver current cell included.
    static const Couleur SurligneZone, SurligneChiffre, Conflit;
    // "Thème sombre": the same distinctions on dark fills, each text at least 4.5:1 on every
    // fill it can be drawn on.
    static const Couleur FondSombre, LignesSombre, CaseSombre, CouranteSombre, DonneeSombre,
        ValeurSombre, NotesSombre, ConflitSombre, ZoneSombre, ChiffreSombre;
    // Design: the light frame of an empty cell that the chosen symmetry asks a given for, and
    // the givens "Rendre unique" added, on a lilac fill with a dark violet frame (no check or
    // hint mark uses either).
    static const Couleur CadreAttente, SurligneAjout, CadreAjout, CadreAttenteSombre,
        SurligneAjoutSombre, CadreAjoutSombre;
    static const Couleur SurligneConflitSombre, SurligneFausseSombre, SurligneAmbiguSombre,
        CadreConflitSombre, SurligneAppuiSombre, SurligneConclusionSombre, CadreConclusionSombre;
};

inline constexpr Couleur Couleur::FondFenetre{"fond", 0, 0, 0, true};
inline constexpr Couleur Couleur::Blanc{"blanc", 255, 255, 255};
inline constexpr Couleur Couleur::Argent{"argent", 192, 192, 192};
inline constexpr Couleur Couleur::Noir{"noir", 0, 0, 0};
inline constexpr Couleur Couleur::Bleu{"bleu", 0, 0, 255};
inline constexpr Couleur Couleur::Vert{"vert", 0, 128, 0};
inline constexpr Couleur Couleur::SurligneConflit{"surligne_conflit", 255, 190, 190};
inline constexpr Couleur Couleur::SurligneFausse{"surligne_fausse", 255, 215, 120};
inline constexpr Couleur Couleur::SurligneAmbigu{"surligne_ambigu", 255, 245, 160};
inline constexpr Couleur Couleur::CadreConflit{"cadre_conflit", 170, 0, 0};
inline constexpr Couleur Couleur::SurligneAppui{"surligne_appui", 200, 225, 255};
inline constexpr Couleur Couleur::SurligneConclusion{"surligne_conclusion", 190, 240, 190};
inline constexpr Couleur Couleur::CadreConclusion{"cadre_conclusion", 0, 110, 0};
inline constexpr Couleur Couleur::CandidatAppui{"candidat_appui", 170, 205, 255};
inline constexpr Couleur Couleur::CandidatPivot{"candidat_pivot", 255, 200, 110};
inline constexpr Couleur Couleur::CandidatPince{"candidat_pince", 220, 190, 255};
inline constexpr Couleur Couleur::CandidatRetrait{"candidat_retrait", 255, 180, 180};
inline constexpr Couleur Couleur::CadreCandidat{"cadre_candidat", 60, 60, 60};
inline constexpr Couleur Couleur::LienFort{"lien_fort", 205, 80, 0};
inline constexpr Couleur Couleur::LienFaible{"lien_faible", 0, 90, 200};
inline constexpr Couleur Couleur::ContourUnite{"contour_unite", 0, 110, 220};
inline constexpr Couleur Couleur::ContourCouverture{"contour_couverture", 230, 120, 0};
inline constexpr Couleur Couleur::SurligneZone{"surligne_zone", 236, 242, 250};
inline constexpr Couleur Couleur::SurligneChiffre{"surligne_chiffre", 196, 214, 240};
inline constexpr Couleur Couleur::Conflit{"conflit", 160, 0, 0};
inline constexpr Couleur Couleur::FondSombre{"fond_sombre", 36, 38, 43};
inline constexpr Couleur Couleur::LignesSombre{"lignes_sombre", 150, 156, 168};
inline constexpr Couleur Couleur::CaseSombre{"case_sombre", 22, 24, 29};
inline constexpr Couleur Couleur::CouranteSombre{"courante_sombre", 62, 66, 78};
inline constexpr Couleur Couleur::DonneeSombre{"donnee_sombre", 240, 240, 240};
inline constexpr Couleur Couleur::ValeurSombre{"valeur_sombre", 130, 190, 255};
inline constexpr Couleur Couleur::NotesSombre{"notes_sombre", 120, 215, 130};
inline constexpr Couleur Couleur::ConflitSombre{"conflit_sombre", 255, 150, 140};
inline constexpr Couleur Couleur::ZoneSombre{"zone_sombre", 38, 43, 54};
inline constexpr Couleur Couleur::ChiffreSombre{"chiffre_sombre", 38, 58, 98};
inline constexpr Couleur Couleur::SurligneConflitSombre{"surligne_conflit_sombre", 92, 36, 44};
inline constexpr Couleur Couleur::SurligneFausseSombre{"surligne_fausse_sombre", 80, 56, 12};
inline constexpr Couleur Couleur::SurligneAmbiguSombre{"surligne_ambigu_sombre", 64, 60, 16};
inline constexpr Couleur Couleur::CadreConflitSombre{"cadre_conflit_sombre", 255, 120, 120};
inline constexpr Couleur Couleur::SurligneAppuiSombre{"surligne_appui_sombre", 30, 56, 92};
inline constexpr Couleur Couleur::SurligneConclusionSombre{"surligne_conclusion_sombre", 28, 74,
                                                           38};
inline constexpr Couleur Couleur::CadreConclusionSombre{"cadre_conclusion_sombre", 110, 220, 120};
inline constexpr Couleur Couleur::CadreAttente{"cadre_attente", 150, 170, 205};
inline constexpr Couleur Couleur::SurligneAjout{"surligne_ajout", 232, 212, 255};
inline constexpr Couleur Couleur::CadreAjout{"cadre_ajout", 110, 40, 170};
inline constexpr Couleur Couleur::CadreAttenteSombre{"cadre_attente_sombre", 95, 110, 140};
inline constexpr Couleur Couleur::SurligneAjoutSombre{"surligne_ajout_sombre", 70, 44, 96};
inline constexpr Couleur Couleur::CadreAjoutSombre{"cadre_ajout_sombre", 200, 150, 255};

// How a check marks a cell until the next event that is not a pointer move or a paint: the fill
// of the cell, and a frame for a mark told by its shape too. No fill: no mark.
struct Surlignage {
    const Couleur* fond = nullptr;
    const Couleur* cadre = nullptr;

    bool operator==(const Surlignage&) const = default;

    static const Surlignage aucun, conflit, fausse, ambigu, appui, conclusion, ajout;
    // The same marks in the dark theme.
    static const Surlignage conflit_sombre, fausse_sombre, ambigu_sombre, appui_sombre,
        conclusion_sombre, ajout_sombre;
};

inline constexpr Surlignage Surlignage::aucun{};
inline constexpr Surlignage Surlignage::conflit{&Couleur::SurligneConflit, &Couleur::CadreConflit};
inline constexpr Surlignage Surlignage::fausse{&Couleur::SurligneFausse};
inline constexpr Surlignage Surlignage::ambigu{&Couleur::SurligneAmbigu};
inline constexpr Surlignage Surlignage::appui{&Couleur::SurligneAppui};
inline constexpr Surlignage Surlignage::conclusion{&Couleur::SurligneConclusion,
                                                   &Couleur::CadreConclusion};
inline constexpr Surlignage Surlignage::ajout{&Couleur::SurligneAjout, &Couleur::CadreAjout};
inline constexpr Surlignage Surlignage::ajout_sombre{&Couleur::SurligneAjoutSombre,
                                                     &Couleur::CadreAjoutSombre};
inline constexpr Surlignage Surlignage::conflit_sombre{&Couleur::SurligneConflitSombre,
                                                       &Couleur::CadreConflitSombre};
inline constexpr Surlignage Surlignage::fausse_sombre{&Couleur::SurligneFausseSombre};
inline constexpr Surlignage Surlignage::ambigu_sombre{&Couleur::SurligneAmbiguSombre};
inline constexpr Surlignage Surlignage::appui_sombre{&Couleur::SurligneAppuiSombre};
inline constexpr Surlignage Surlignage::conclusion_sombre{&Couleur::SurligneConclusionSombre,
                                                          &Couleur::CadreConclusionSombre};

// The colours of one look of the board, by their part. The light one is the board as it has
// always been, and what paper always uses.
struct Palette {
    const Couleur* fond;     // around the board
    const Couleur* lignes;   // the grid lines
    const Couleur* case_;    // a cell
    const Couleur* courante; // the current cell
    const Couleur* donnee;   // a given's digit
    const Couleur* valeur;   // a placed value's digit
    const Couleur* notes;    // a note
    const Couleur* conflit;  // a digit that repeats ("Signaler les conflits")
    const Couleur* zone;     // the current cell's row, column and box ("Surligner…")
    const Couleur* chiffre;  // the cells holding the current cell's digit
    bool est_sombre;

    // A check's mark in this look.
    constexpr Surlignage marque(const Surlignage& m) const {
        if (!est_sombre) return m;
        if (m == Surlignage::conflit) return Surlignage::conflit_sombre;
        if (m == Surlignage::fausse) return Surlignage::fausse_sombre;
        if (m == Surlignage::ambigu) return Surlignage::ambigu_sombre;
        if (m == Surlignage::appui) return Surlignage::appui_sombre;
        if (m == Surlignage::conclusion) return Surlignage::conclusion_sombre;
        if (m == Surlignage::ajout) return Surlignage::ajout_sombre;
        return m;
    }

    static const Palette claire, sombre;
};

inline constexpr Palette Palette::claire{&Couleur::FondFenetre,
                                         &Couleur::Noir,
                                         &Couleur::Blanc,
                                         &Couleur::Argent,
                                         &Couleur::Noir,
                                         &Couleur::Bleu,
                                         &Couleur::Vert,
                                         &Couleur::Conflit,
                                         &Couleur::SurligneZone,
                                         &Couleur::SurligneChiffre,
                                         false};
inline constexpr Palette Palette::sombre{&Couleur::FondSombre,
                                         &Couleur::LignesSombre,
                                         &Couleur::CaseSombre,
                                         &Couleur::CouranteSombre,
                                         &Couleur::DonneeSombre,
                                         &Couleur::ValeurSombre,
                                         &Couleur::NotesSombre,
                                         &Couleur::ConflitSombre,
                                         &Couleur::ZoneSombre,
                                         &Couleur::ChiffreSombre,
                                         true};

} // namespace korvane
