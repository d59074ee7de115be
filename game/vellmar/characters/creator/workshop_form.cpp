// The workshop's option form: the choice groups of the appearance tab (text, picture and palette
// buttons), the expression tab, picking a value, and rebuilding without losing the focus.
#include <string>

#include "engine/core/translation.hpp"
#include "engine/ui/color_picker.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/choice_previews.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/characters/creator/swatch.hpp"
#include "game/vellmar/characters/creator/workshop.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

// Builds the option form and turns presses into changes. Each rebuild empties the form and makes
// it anew from the current look or the actor's expression, so no button has to be updated in
// place. A press on the appearance tab goes through pick() to apply_appearance(), which ends in
// another rebuild; one on the expression tab sets the actor's face and rebuilds directly. Choices
// join the newest entry of groups_, so a group must be filled before the next one is started.
ui::Container* Workshop::make_choice_group(ui::Control* form, std::string title) {
  auto* t = form->add_child(std::make_unique<ui::Label>("Title_" + title, title));
  t->add_theme_font_size_override("font_size", 18);
  t->add_theme_color_override("font_color", INK);
  auto* row = form->add_child(std::make_unique<ui::FlowContainer>("Group_" + title));
  row->set_separation(6, 5);
  groups_.push_back(std::make_unique<ui::ButtonGroup>());
  return row;
}

// Makes a picture button when the picture group has pictures, else a text button from
// make_button(). Callers connect the press after this returns, so setting the initial state here
// cannot trigger their handlers.
ui::BaseButton* Workshop::make_choice(ui::Container* group, std::string key, std::string value,
                                      std::string text, bool active,
                                      std::string_view picture_group) {
  ui::Button* b;
  if (!picture_group.empty() && Previews::has_pictures(picture_group)) {
    b = group->add_child(std::make_unique<ui::Button>());
    // A picture button shows no text, so its label is given as accessible name and tooltip
    // instead.
    b->set_accessible_name(text);
    b->set_tooltip_text(text);
    b->set_custom_minimum_size({72, 62});
    HudArt::dress_button(b, active, {6, 6});
    b->add_theme_stylebox_override("pressed", HudArt::frame(HudArt::JADE, {6, 6}));
    b->add_theme_stylebox_override("hover_pressed", HudArt::frame(HudArt::JADE, {6, 6}));
    const bool tall = picture_group == "hair" || picture_group == "outfit";
    auto* face =
        b->add_child(std::make_unique<Previews::Face>(Previews::icon(picture_group, value), tall));
    face->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    auto* mark = b->add_child(std::make_unique<AlbumMark>());
    mark->selected = active;
    mark->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  } else {
    b = group->add_child(std::unique_ptr<ui::Button>(make_button(text, active)));
  }
  // The name joins key and value, as in eyes_2. refresh_form() finds the focused choice again by
  // it, so it must be the same from one rebuild to the next.
  b->set_name(key + "_" + value);
  b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  b->set_focus_mode(ui::FocusMode::ALL);
  groups_.back()->add(b);
  b->set_pressed(active, true);
  return b;
}

// A colour swatch for one palette of the outfit now worn. Its name follows the same key and value
// pattern as make_choice(), so the focus survives a rebuild here too.
ui::BaseButton* Workshop::palette_choice(ui::Container* group, int palette, bool active) {
  auto* b = group->add_child(std::make_unique<ui::Button>("palette_" + std::to_string(palette)));
  b->set_custom_minimum_size({36, 36});
  const std::string outfit = engine::get_text(appearance_, "outfit");
  const std::string name = "LOOK_" + Previews::key_part(outfit) + "_PALETTE_" + std::to_string(palette);
  b->set_tooltip_text(name);
  b->set_accessible_name(name);
  std::vector<Color> colors;
  // Collects up to four colours in the order main, secondary, trim, accent. A part that does not
  // parse as a colour is left out, and a palette index beyond the row's list adds nothing.
  for (const auto& row : Appearance::catalog()["outfit"])
    if (engine::get_text(row, "id") == outfit && row.contains("palettes") &&
        palette < int(row["palettes"].size()))
      for (const char* part : {"main", "secondary", "trim", "accent"})
        if (auto c = ui::from_hex(engine::get_text(row["palettes"][std::size_t(palette)], part)))
          colors.push_back(*c);
  // The swatch gets at least one colour: a neutral grey when the catalogue gave none.
  if (colors.empty()) colors.push_back(Color::rgb8(0x888888));
  Swatch::mount(b, colors, active);
  groups_.back()->add(b);
  b->set_pressed(active, true);
  b->pressed.connect(tracker(), [this, palette] { pick("palette", palette); });
  return b;
}

// Lists the choices for the current look. Hair and clothing depend on its sex and palettes on its
// outfit, which is why a pick rebuilds the whole form and not just one group.
void Workshop::appearance_form(ui::Control* form) {
  const std::string sex = engine::get_text(appearance_, "sex");
  auto choice = [&](ui::Container* g, const char* key, engine::Value value, std::string text,
                    std::string_view pictures) {
    // Text values are used as they are and numbers are written out, so the number 3 under eyes
    // gives the button name eyes_3.
    const std::string v = value.is_string() ? value.get<std::string>() : value.dump();
    const bool active = appearance_.contains(key) && appearance_[key] == value;
    ui::BaseButton* b = make_choice(g, key, v, std::move(text), active, pictures);
    // The handler copies key and value, since it runs long after this function and its local
    // lambda are gone.
    b->pressed.connect(tracker(), [this, key, value] { pick(key, value); });
  };
  ui::Container* g = make_choice_group(form, "LOOK_SEX");
  choice(g, "sex", "F", "LOOK_FEMALE", "");
  choice(g, "sex", "M", "LOOK_MALE", "");
  for (const auto& [kind, title, key] :
       {std::tuple{"hair", "LOOK_HAIR", "hair"}, {"outfit", "LOOK_CLOTHING", "outfit"}}) {
    g = make_choice_group(form, title);
    for (const auto& row : Appearance::options(kind, sex)) {
      const std::string id = engine::get_text(row, "id");
      choice(g, key, id, "LOOK_" + Previews::key_part(id), kind);
    }
  }
  g = make_choice_group(form, "LOOK_PALETTES");
  // An outfit that is not in the wardrobe counts as having one palette, so palette 0 is still
  // offered.
  const int palettes = [&] {
    for (const auto& row : Appearance::wardrobe().outfits)
      if (row.id == engine::get_text(appearance_, "outfit")) return row.palettes;
    return 1;
  }();
  for (int p = 0; p < palettes; ++p)
    palette_choice(g, p, engine::get_int(appearance_, "palette") == p);
  const auto& w = Appearance::wardrobe();
  for (const auto& [title, key, count] : {std::tuple{"LOOK_EYES", "eyes", w.eyes},
                                          {"LOOK_IRIS", "iris", int(Appearance::IRISES.size())},
                                          {"LOOK_BROWS", "brows", w.brows}}) {
    g = make_choice_group(form, title);
    for (int i = 0; i < count; ++i)
      choice(g, key, i, "LOOK_" + Previews::key_part(key) + "_" + std::to_string(i), key);
  }
}

// Reads the marked choices from the actor, not from the look: an expression is a preview and is
// not written to appearance_. Needs the stage.
void Workshop::expression_form(ui::Control* form) {
  Actor& actor = stage_->actor();
  ui::Container* g = make_choice_group(form, "LOOK_EYE_ACTIONS");
  for (const auto& [id, key] : EYE_ACTIONS) {
    ui::BaseButton* b = make_choice(g, "EyePose", std::string(id), std::string(key),
                                    actor.eye_pose == id, "eye_pose");
    const std::string pose(id);
    b->pressed.connect(tracker(), [this, pose] {
      // Changes the eyes and passes on the mouth the actor has at the time of the press, so the
      // two rows combine freely. The mouth row does the reverse.
      stage_->actor().set_expression(pose, stage_->actor().mouth, EXPRESSION_SECONDS);
      rebuild_options();
    });
  }
  g = make_choice_group(form, "LOOK_MOUTH");
  for (const auto& [id, key] : MOUTH_ACTIONS) {
    ui::BaseButton* b =
        make_choice(g, "Mouth", std::string(id), std::string(key), actor.mouth == id, "mouth");
    const std::string mouth(id);
    b->pressed.connect(tracker(), [this, mouth] {
      stage_->actor().set_expression(stage_->actor().eye_pose, mouth, EXPRESSION_SECONDS);
      rebuild_options();
    });
  }
  auto* title = form->add_child(std::make_unique<ui::Label>("Title_LOOK_PREVIEW", "LOOK_PREVIEW"));
  title->add_theme_font_size_override("font_size", 18);
  title->add_theme_color_override("font_color", INK);
  // This row is built by hand, without make_choice_group(), because its buttons run an action and
  // none of them stays selected. groups_ therefore gets no entry for it.
  auto* row = form->add_child(std::make_unique<ui::FlowContainer>("Group_LOOK_PREVIEW"));
  row->set_separation(6, 5);
  // Each entry sets eyes and mouth together. An empty eye name stands for the blink, which is
  // played as an action and sets no expression.
  for (const auto& [key, eye, mouth] : {std::tuple{"LOOK_WINK", "left", "smile"},
                                        {"LOOK_GRIN", "closed", "smile"},
                                        {"LOOK_REST", "open", "rest"},
                                        {"LOOK_BLINK", "", ""}}) {
    ui::Button* b = row->add_child(std::unique_ptr<ui::Button>(make_button(key, false)));
    b->set_name(std::string("Preview_") + key);
    const std::string e = eye, m = mouth;
    b->pressed.connect(tracker(), [this, e, m] {
      if (e.empty())
        stage_->actor().play_blink();
      else
        stage_->actor().set_expression(e, m, EXPRESSION_SECONDS);
      rebuild_options();
    });
  }
}

void Workshop::pick(std::string_view key, const engine::Value& value) {
  // Picking the value already in place leaves the actor and the status line alone; the rebuild
  // just draws the buttons again from the look.
  if (appearance_.contains(std::string(key)) && appearance_[std::string(key)] == value) {
    rebuild_options();
    return;
  }
  set_status("");
  apply_appearance(with_key(key, value));
}

void Workshop::refresh_form() {
  if (!form_) return;
  // The name is copied before the form is emptied, because the focused control is about to be
  // taken out of it.
  std::string focused;
  if (ui::Gui* g = gui(); g && g->focus_owner() && form_->is_ancestor_of(g->focus_owner()))
    focused = g->focus_owner()->name();
  // The old form may hold the button whose press runs this: it is kept until the next rebuild.
  retired_.clear();
  while (form_->child_count() > 0) retired_.push_back(form_->remove_child(form_->child(0)));
  // The groups are kept as long as their buttons. The older buttons were destroyed just above, so
  // the older groups released here have none left. One press may cause one rebuild at most, as a
  // second would destroy the button still handling it.
  retired_groups_ = std::move(groups_);
  groups_.clear();
  if (editing_expression_)
    expression_form(form_);
  else
    appearance_form(form_);
  // If the focused choice is not in the new form, such as a hair style not offered for the other
  // sex, nothing takes the focus.
  if (!focused.empty())
    if (auto* c = form_->find_named<ui::Control>(focused)) c->grab_focus();
}

void Workshop::rebuild_options() { refresh_form(); }

// Switches between the two forms and moves the camera with them, in for the expressions and back
// out afterwards.
void Workshop::set_tab(bool expression) {
  // Returning early also protects return_zoom_: a second press on the expression tab would
  // otherwise store the close view as the distance to return to.
  if (expression == editing_expression_) {
    // The tab that is on stays on.
    HudArt::dress_button(wardrobe_tab_, !expression, {13, 5});
    HudArt::dress_button(expression_tab_, expression, {13, 5});
    return;
  }
  editing_expression_ = expression;
  HudArt::dress_button(wardrobe_tab_, !expression, {13, 5});
  HudArt::dress_button(expression_tab_, expression, {13, 5});
  if (expression) {
    // Stores the requested distance, not the one reached so far, so switching tabs in the middle
    // of a zoom still returns to where it was heading. It must be read before zoom_to() makes a
    // new request.
    return_zoom_ = zoom_.target;
    zoom_to(OrbitCamera::EXPRESSION_VIEW);
  } else {
    zoom_to(return_zoom_);
  }
  rebuild_options();
}

}  // namespace vellmar
