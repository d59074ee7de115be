// The creator's four sections: its choice groups and picture tiles, the colour inks with the
// free colour picker, the looks section, and the undo history and random roll behind them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/choice_previews.hpp"
#include "game/vellmar/characters/creator/creator.hpp"
#include "game/vellmar/characters/creator/preset_cards.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/characters/creator/swatch.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using ui::vec2;

// --- Buttons and groups ---------------------------------------------------------------------

ui::Button* Creator::make_button(std::string text, bool active) {
  // The button comes back as a bare pointer with no parent, so the caller has to take ownership;
  // presets_section wraps it in a unique_ptr while adding it to the header. The name starts empty
  // and is set afterwards.
  auto* b = new ui::Button({}, std::move(text));
  b->add_theme_font_size_override("font_size", 16);
  b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  b->set_focus_mode(ui::FocusMode::ALL);
  SkinArt::button(b, active);
  return b;
}

// Each call also opens a new ButtonGroup at the end of groups_. make_choice adds picture tiles to
// groups_.back(), so a group's choices must be made before the next group is started, or they
// would join the wrong one.
ui::Container* Creator::make_choice_group(ui::Control* form, std::string title) {
  // The thin rule separates this group from what stands above it, so the first group in an empty
  // form gets none.
  if (form->child_count() > 0) {
    auto* r = form->add_child(std::make_unique<ui::ColorRect>("Rule", Color::rgb8(0xD9CBB4)));
    r->set_custom_minimum_size({0, 1});
  }
  auto* t = form->add_child(std::make_unique<ui::Label>("Title_" + title, title));
  t->add_theme_font_size_override("font_size", 20);
  t->add_theme_color_override("font_color", HudArt::INK);
  auto* row = form->add_child(std::make_unique<ui::FlowContainer>("Group_" + title));
  row->set_separation(6, 5);
  groups_.push_back(std::make_unique<ui::ButtonGroup>());
  return row;
}

// Builds a picture tile when the group has pictures and otherwise leaves the work to the text
// button of Workshop. The tile shows no text of its own, so the text goes into the tooltip and the
// accessible name.
ui::BaseButton* Creator::make_choice(ui::Container* group, std::string key, std::string value,
                                     std::string text, bool active,
                                     std::string_view picture_group) {
  if (picture_group.empty() || !Previews::has_pictures(picture_group))
    return Workshop::make_choice(group, std::move(key), std::move(value), std::move(text), active,
                                 picture_group);
  // The name joins key and value, as in "eyes_2". It is the same after a rebuild, which is how
  // rebuild_options finds the tile again to give focus back.
  auto* b = group->add_child(std::make_unique<ui::Button>(key + "_" + value));
  b->set_accessible_name(text);
  b->set_tooltip_text(text);
  b->set_custom_minimum_size(tile_size(picture_group));
  const auto face =
      active ? HudArt::frame(HudArt::JADE, {6, 6}) : HudArt::frame(HudArt::LEAF, {6, 6});
  // One frame serves all four states, so hovering or pressing does not change the tile's look;
  // only the active choice gets the jade frame.
  for (const char* s : {"normal", "hover", "pressed", "hover_pressed"})
    b->add_theme_stylebox_override(s, face);
  b->add_theme_stylebox_override("focus", HudArt::focus_ring());
  HudArt::compact_shadow(b, 8);
  const bool tall = picture_group == "hair" || picture_group == "outfit";
  auto* pic = b->add_child(std::make_unique<Previews::Face>(Previews::icon(picture_group, value), tall));
  pic->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  auto* mark = b->add_child(std::make_unique<AlbumMark>());
  mark->selected = active;
  mark->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  b->set_focus_mode(ui::FocusMode::ALL);
  // Relies on make_choice_group having run first, since back() on an empty list is undefined.
  groups_.back()->add(b);
  // rebuild_options connects the handler that calls pick only after this method returns, so
  // setting the initial state here cannot count as a choice by the player.
  b->set_pressed(active, true);
  return b;
}

// --- Sections -------------------------------------------------------------------------------

void Creator::select_section(int section) {
  // Out of range numbers land on the nearest section: 9 becomes 3 and -1 becomes 0. The value must
  // be stored before rebuild_options runs, because that reads section_ to decide what to build.
  section_ = std::clamp(section, 0, 3);
  for (int i = 0; i < 4; ++i) SkinArt::tab(tabs_[std::size_t(i)], i, i == section_);
  if (scroll_) scroll_->set_scroll_vertical(0);
  rebuild_options();
}

// Throws away the whole form and builds the current section anew from appearance_, so the controls
// hold no state that has to be carried over, apart from the keyboard focus.
void Creator::rebuild_options() {
  if (!editing_) return;
  std::string focused;
  // Only the name is kept, because the focused control itself is about to leave the form.
  if (ui::Gui* g = gui(); g && g->focus_owner() && form_->is_ancestor_of(g->focus_owner()))
    focused = g->focus_owner()->name();
  // The old controls are parked instead of destroyed, since this method can run inside the pressed
  // handler of one of them, such as a tile already chosen or the manage button. They are freed at
  // the next rebuild.
  retired_.clear();
  while (form_->child_count() > 0) retired_.push_back(form_->remove_child(form_->child(0)));
  // The parked buttons were added to these groups, so the groups are kept for as long as the
  // buttons are.
  retired_groups_ = std::move(groups_);
  groups_.clear();
  // Chips and wheels point at swatches inside the removed controls. Without clearing both maps,
  // reselect_chips would go on updating swatches that are no longer shown and are later freed.
  chips_.clear();
  wheels_.clear();
  const std::string sex = engine::get_text(appearance_, "sex");
  auto choice = [&](ui::Container* g, const char* key, engine::Value value, std::string text,
                    std::string_view pictures) {
    // Strings are taken as they are because dump() would wrap them in quotes; a number such as 2
    // becomes "2", which gives a control name like "eyes_2".
    const std::string v = value.is_string() ? value.get<std::string>() : value.dump();
    const bool active = appearance_.contains(key) && appearance_[key] == value;
    ui::BaseButton* b = make_choice(g, key, v, std::move(text), active, pictures);
    // The handler keeps key as a plain pointer, which holds because the calls below pass string
    // literals. The value is captured by copy, so a number stays a number when it reaches pick.
    b->pressed.connect(tracker(), [this, key, value] { pick(key, value); });
  };
  const auto& w = Appearance::wardrobe();
  if (section_ == 0) {
    ui::Container* g = make_choice_group(form_, "LOOK_SHAPE");
    choice(g, "sex", "F", "LOOK_FEMALE", "");
    choice(g, "sex", "M", "LOOK_MALE", "");
    g = make_choice_group(form_, "LOOK_EYES");
    for (int i = 0; i < w.eyes; ++i) choice(g, "eyes", i, "LOOK_EYES_" + std::to_string(i), "eyes");
    g = make_choice_group(form_, "LOOK_IRIS");
    for (int i = 0; i < int(Appearance::IRISES.size()); ++i)
      choice(g, "iris", i, "LOOK_IRIS_" + std::to_string(i), "iris");
    color_controls(form_, "iris_color", "LOOK_IRIS_COLOR");
    color_controls(form_, "skin_color", "LOOK_SKIN_COLOR");
  } else if (section_ == 1) {
    ui::Container* g = make_choice_group(form_, "LOOK_HAIRSTYLE");
    // The choices depend on the sex in the current look, so the list has to be built again when
    // that changes.
    for (const auto& row : Appearance::options("hair", sex)) {
      const std::string id = engine::get_text(row, "id");
      choice(g, "hair", id, "LOOK_" + Previews::key_part(id), "hair");
    }
    color_controls(form_, "hair_color", "LOOK_HAIR_COLOR");
    g = make_choice_group(form_, "LOOK_BROWS");
    for (int i = 0; i < w.brows; ++i)
      choice(g, "brows", i, "LOOK_BROWS_" + std::to_string(i), "brows");
    color_controls(form_, "brow_color", "LOOK_BROW_COLOR");
  } else if (section_ == 2) {
    ui::Container* g = make_choice_group(form_, "LOOK_CLOTHING");
    for (const auto& row : Appearance::options("outfit", sex)) {
      const std::string id = engine::get_text(row, "id");
      choice(g, "outfit", id, "LOOK_" + Previews::key_part(id), "outfit");
    }
    g = make_choice_group(form_, "LOOK_FABRIC");
    // An outfit that is not found in the wardrobe still gets one palette, number 0.
    int palettes = 1;
    for (const auto& row : w.outfits)
      if (row.id == engine::get_text(appearance_, "outfit")) palettes = row.palettes;
    for (int p = 0; p < palettes; ++p)
      palette_choice(g, p, engine::get_int(appearance_, "palette") == p);
  } else {
    presets_section(form_);
  }
  // From the section bar, up leads into the top of the form.
  ui::Control* top = nullptr;
  // Walks the tree depth first, a parent before its children, and stops at the first visible
  // control that takes full focus. It is a std::function so that it can call itself. If nothing
  // fits, top stays null.
  std::function<void(engine::Node*)> first = [&](engine::Node* n) {
    for (std::size_t i = 0; i < n->child_count() && !top; ++i) {
      auto* c = dynamic_cast<ui::Control*>(n->child(i));
      if (c && c->focus_mode() == ui::FocusMode::ALL && c->visible()) top = c;
      if (!top) first(n->child(i));
    }
  };
  first(form_);
  for (ui::Button* t : tabs_) t->set_focus_neighbor_control(ui::SIDE_TOP, top);
  // The name is looked up in the new form. After a change of section there is usually no such
  // control, and the focus is then left alone.
  if (!focused.empty())
    if (auto* c = form_->find_named<ui::Control>(focused)) c->grab_focus();
}

// --- Colours ------------------------------------------------------------------------------

std::string Creator::color_of(std::string_view key) const {
  // The look's own colour wins, then the base colour for the key, then white for a key with
  // neither.
  const std::string own = engine::get_text(appearance_, key);
  if (!own.empty()) return own;
  for (const auto& [k, hex] : Appearance::COLOR_BASE)
    if (k == key) return std::string(hex);
  return "ffffff";
}

// Lays out the listed shades for one colour key, family by family, with the free colour button
// last. Each swatch is also entered in chips_ or wheels_, so that a later colour change can move
// the selection mark without building the form again.
void Creator::color_controls(ui::Control* form, std::string_view key, std::string title) {
  if (form->child_count() > 0) {
    auto* r = form->add_child(std::make_unique<ui::ColorRect>("Rule", Color::rgb8(0xD9CBB4)));
    r->set_custom_minimum_size({0, 1});
  }
  auto* t = form->add_child(std::make_unique<ui::Label>("Title_" + title, title));
  t->add_theme_font_size_override("font_size", 18);
  t->add_theme_color_override("font_color", HudArt::INK);
  auto* row = form->add_child(std::make_unique<ui::FlowContainer>("Colors_" + std::string(key)));
  row->set_separation(3, 5);
  const std::string current = color_of(key);
  // Becomes true when a listed shade equals the current colour. If none does, the mark goes to the
  // custom swatch instead.
  bool listed = false;
  const std::string k(key);
  for (const Ink& ink : INKS) {
    if (ink.key != key) continue;
    for (const Family& family : ink.families) {
      auto* shades = row->add_child(std::make_unique<ui::HBoxContainer>("Family"));
      shades->add_theme_constant_override("separation", 0);
      for (std::string_view shade : family.shades) {
        const std::string hex(shade);
        auto* b = shades->add_child(std::make_unique<ui::Button>(k + "_" + hex));
        b->set_custom_minimum_size({21, 36});
        std::string upper_hex = hex;
        // The cast matters because toupper is undefined for negative char values. Only the tooltip
        // is in upper case: the button name, the stored colour and the comparisons keep the
        // original spelling, as they match exactly.
        for (char& c : upper_hex) c = char(std::toupper(static_cast<unsigned char>(c)));
        b->set_tooltip_text(engine::tr(family.name) + "  #" + upper_hex);
        // The tooltip has already been through tr() and carries a hex code, so it must not be
        // translated a second time.
        b->set_auto_translate(false);
        Swatch* chip = Swatch::mount(b, {*ui::from_hex(hex)}, hex == current);
        listed = listed || hex == current;
        chips_[k].push_back({chip, hex});
        b->pressed.connect(tracker(), [this, k, hex] { pick_color(k, hex); });
      }
    }
  }
  auto* custom = row->add_child(std::make_unique<ui::HBoxContainer>("Custom"));
  custom->add_theme_constant_override("separation", 2);
  // set_up_for_check looks this button up by its name, as "skin_color_custom".
  auto* b = custom->add_child(std::make_unique<ui::Button>(k + "_custom"));
  b->set_custom_minimum_size({36, 36});
  b->set_tooltip_text("CREATOR_CUSTOM");
  b->set_accessible_name(engine::format(engine::tr("LOOK_CUSTOM_RGB"), {engine::tr(title)}));
  wheels_[k] = Swatch::mount(b, {*ui::from_hex(current)}, !listed, true);
  b->pressed.connect(tracker(), [this, k, b] { open_picker(k, b); });
  auto* rgb = custom->add_child(std::make_unique<ui::Label>("RgbLabel", "RGB"));
  rgb->set_auto_translate(false);
  rgb->add_theme_font_size_override("font_size", 13);
  rgb->add_theme_color_override("font_color", HudArt::INK);
  rgb->set_vertical_alignment(ui::VAlign::CENTER);
}

// Moves the marks in place after a colour change. Keys whose controls are not in the current
// section are missing from both maps and are passed over.
void Creator::reselect_chips(std::string_view key) {
  const std::string current = color_of(key);
  bool listed = false;
  if (auto it = chips_.find(key); it != chips_.end())
    for (auto& [chip, hex] : it->second) {
      chip->set_selected(hex == current);
      listed = listed || hex == current;
    }
  if (auto it = wheels_.find(key); it != wheels_.end()) {
    // The custom swatch is marked only if no listed shade matches, and it takes on the current
    // colour in either case.
    it->second->set_selected(!listed);
    it->second->colors = {*ui::from_hex(current)};
  }
}

// Picking the colour already in use leaves no undo step. Otherwise the old look goes into the
// history before the change, and the figure and the marks are updated without a rebuild, so the
// swatches stay where they are.
void Creator::pick_color(std::string_view key, const std::string& hex) {
  if (color_of(key) == hex) return;
  push_undo();
  appearance_[std::string(key)] = hex;
  stage_->actor().apply_appearance(appearance_);
  reselect_chips(key);
  set_status("");
}

void Creator::open_picker(std::string_view key, ui::Control* near) {
  picker_key_ = std::string(key);
  picker_pushed_ = false;
  picker_opener_ = near;
  picker_->set_color(*ui::from_hex(color_of(key)));
  // The picker opens 8 to the right of the opener and 40 above its top edge: a button 36 wide at
  // (300, 200) puts it at (344, 160). With no opener it lands at (108, 60).
  const ui::Rect2 r = near ? near->global_rect() : ui::Rect2{{100, 100}, {0, 0}};
  picker_->popup(r.position + vec2(r.size.x + 8.0f, -40.0f));
}

void Creator::on_look_applied() {
  for (const Ink& ink : INKS) reselect_chips(ink.key);
}

// --- Undo and roll ------------------------------------------------------------------------

void Creator::push_undo() { history_.push(appearance_); }

// Choosing the current value again only rebuilds the form, which brings the tiles back in line
// with the look and adds no undo step. A real change saves the old look first and then hands over
// to Workshop.
void Creator::pick(std::string_view key, const engine::Value& value) {
  if (appearance_.contains(std::string(key)) && appearance_[std::string(key)] == value) {
    rebuild_options();
    return;
  }
  push_undo();
  Workshop::pick(key, value);
}

// The look being left is not stored anywhere, so an undone step cannot be redone. With an empty
// history nothing happens.
void Creator::undo() {
  engine::Value look;
  if (!history_.pop(look)) return;
  apply_appearance(look);
}

void Creator::roll() {
  // One push covers the whole roll, so a single undo brings back the look from before it.
  push_undo();
  const auto seed = std::int64_t(rng.next_u32() & 0x7fffffff);
  AppearanceRecord look = Appearance::random_for_seed(seed);
  // The seeded look's colours are replaced by shades from the ink lists, so a chip will match each
  // of them. The index ranges are fixed numbers, not list sizes: shortening a list in INKS means
  // changing them too.
  for (const Ink& ink : INKS) {
    const auto family = rng.range_int(0, 2);
    const auto shade = rng.range_int(0, 2);
    look[std::string(ink.key)] =
        std::string(ink.families[std::size_t(family)].shades[std::size_t(shade)]);
  }
  look["iris"] = rng.range_int(0, 3);
  set_status("");
  apply_appearance(look);
}

// --- Looks --------------------------------------------------------------------------------

void Creator::reread_presets() { presets_ = Presets::read(store_); }

void Creator::presets_section(ui::Control* form) {
  const bool read_ok = engine::Error(engine::get_int(presets_, "error")) == engine::Error::OK;
  const engine::Value* looks = engine::find(presets_, "looks");
  // A failed read and an empty collection both count as having no looks; they differ only in the
  // message shown below.
  const bool any = read_ok && looks && looks->is_object() && !looks->empty();
  auto* head = form->add_child(std::make_unique<ui::HBoxContainer>("PresetsHeader"));
  head->add_theme_constant_override("separation", 8);
  auto* title =
      head->add_child(std::make_unique<ui::Label>("Title_LOOK_MY_PRESETS", "LOOK_MY_PRESETS"));
  title->add_theme_font_size_override("font_size", 20);
  title->add_theme_color_override("font_color", HudArt::INK);
  title->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  if (any) {
    ui::Button* manage = head->add_child(std::unique_ptr<ui::Button>(
        make_button(managing_ ? "CREATOR_MANAGE_DONE" : "CREATOR_MANAGE", managing_)));
    manage->set_name("ManageLooks");
    manage->pressed.connect(tracker(), [this] {
      managing_ = !managing_;
      rebuild_options();
    });
  }
  ui::Button* restore =
      head->add_child(std::unique_ptr<ui::Button>(make_button("CREATOR_RESTORE", false)));
  restore->set_name("RestoreLook");
  restore->pressed.connect(tracker(), [this] {
    // Going back to the opening look is itself a step that can be undone.
    push_undo();
    apply_appearance(opening_look_);
  });
  if (!any) {
    // Leaves managing mode once there are no cards, for example after the last look is deleted, so
    // that the next saved look does not appear with its remove button showing.
    managing_ = false;
    PresetCards::empty_box(form, read_ok ? "LOOK_PRESET_EMPTY" : "LOOK_READ_FAILED");
    return;
  }
  auto* grid = form->add_child(std::make_unique<ui::FlowContainer>("Cards"));
  grid->set_separation(10, 10);
  for (const auto& [label, look] : looks->items()) {
    // Label and look are copied for the handlers, which would otherwise refer into presets_, and
    // reread_presets replaces its contents.
    const std::string l = label;
    const engine::Value stored = look;
    // Both the label and the look must match, so a card loses its mark once the look is edited
    // after being applied.
    const bool selected = l == label_ && Appearance::with_head(stored) == appearance_;
    PresetCards::Built built = PresetCards::card(
        grid, l, stored, "", selected,
        [this, l, stored] {
          push_undo();
          // The label is remembered along with the look because open_save_prompt offers it as the
          // name.
          label_ = l;
          apply_appearance(stored);
        },
        managing_ ? std::function<void()>([this, l] { delete_look(l); }) : std::function<void()>());
    // Names built from the label let the focus return to the same card after a rebuild. The remove
    // button may be absent, so it is checked first.
    built.card->set_name("Card_" + l);
    if (built.remove) built.remove->set_name("Remove_" + l);
  }
}

}  // namespace vellmar
