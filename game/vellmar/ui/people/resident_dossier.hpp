// The resident dossier: the detail pane of the roster's residents tab. It shows the chosen
// resident in full (name field, militia controls, errands, portrait and tags, vitals, worn gear)
// and leads to the fitting window and the duty record; with nobody in the village it offers the
// first household its home. It also holds the two renaming actions of the roster.
#pragma once

#include <string>
#include <string_view>

namespace engine::ui {
class LineEdit;
}

namespace vellmar {

class ResidentRoster;

namespace ResidentDossier {

// Longest name the player may give, in characters.
inline constexpr int NAME_LIMIT = 16;

// The tooltip key of a trait's tag.
std::string_view trait_tip(std::string_view trait);
// Fills the roster's detail pane.
void draw_dossier(ResidentRoster& page);
// After a change to the chosen resident: its portrait is taken again, the roster reloads and the
// new dossier's banner shows `message`.
void duty_changed(ResidentRoster& page, const std::string& message);
// Renames the chosen resident from the name field.
void rename_resident(ResidentRoster& page, engine::ui::LineEdit* field);
// The organise button: the first press asks, the second renames the namesakes.
void organize(ResidentRoster& page);

}  // namespace ResidentDossier

}  // namespace vellmar
