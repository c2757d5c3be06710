// The statistics dialog of the Qt window.
#pragma once

class QWidget;

namespace korvane {

struct TableauStatistiques;

// Shows `tableau` in a modal dialog over `parent`: the table, its remark, "Effacer les
// statistiques…" and "Fermer". True when the player chose to erase them.
bool dialogue_statistiques(QWidget* parent, const TableauStatistiques& tableau);

} // namespace korvane
