// The workshop's preset modal: saving the look under a new or a stored name, and managing the
// stored looks (apply, delete), over the presets document.
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/timer.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/creator/preset_cards.hpp"
#include "game/vellmar/characters/creator/workshop.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// The looks of a fresh read of the document, or none when it cannot be read.
engine::Value stored_looks(const LookStore& store) {
  // Reads anew on every call, so a caller sees what the last save or delete left behind.
  const engine::Value p = Presets::read(store);
  if (engine::Error(engine::get_int(p, "error")) != engine::Error::OK)
    return engine::Value::object();
  const engine::Value* looks = engine::find(p, "looks");
  // A failed read, a missing entry and an entry that isn't an object all end as an empty object,
  // so callers can loop over the result or ask if it is empty without further checks.
  return looks && looks->is_object() ? *looks : engine::Value::object();
}

}  // namespace

// Also false before the first opening, while modal_ is still null.
bool Workshop::preset_modal_open() const { return modal_ && modal_->visible(); }

// Builds the lasting shell once: dim, centring container and card. What the card holds comes from
// refresh_modal, and the dim stays hidden until open_presets enters it.
void Workshop::build_modal() {
  auto* dim = add_child(
      std::make_unique<ui::ColorRect>("WorkshopPresetModal", Color{0.08f, 0.07f, 0.06f, 0.48f}));
  modal_ = dim;
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(ui::MouseFilter::STOP);
  dim->hide();
  auto* centre = dim->add_child(std::make_unique<ui::CenterContainer>("Centre"));
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // This container covers the whole dim, so it must let the pointer through; otherwise a press
  // beside the card would never reach the dim.
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  modal_card_ = centre->add_child(std::make_unique<ui::PanelContainer>("Card"));
  modal_card_->set_custom_minimum_size({640, 440});
  modal_card_->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {0, 0}));
  HudArt::attach_paper_grain(modal_card_, 0.9f);
  HudArt::modal_shadow(modal_card_);
  HudArt::bind_backdrop_dismiss(
      dim, modal_card_, [this] { close_presets(); }, [this] { return preset_modal_open(); });
  dim->visibility_changed.connect(tracker(), [this] {
    // The signal fires on showing as well as hiding. The clean-up hangs on the hiding itself,
    // because close_presets just starts the leaving motion.
    if (modal_->visible()) return;
    // Behind the modal the screen takes focus again, and the control that had it gets it back.
    layout_->set_input_enabled(true);
    // The noted control may have been destroyed or hidden since, hence the reference and the
    // visibility test.
    if (ui::Control* back = focus_before_.get(); back && back->is_visible_in_tree())
      back->grab_focus();
  });
}

void Workshop::open_presets(bool save_mode) {
  // Noted first, before the layout loses input and the modal's own button takes the focus.
  if (ui::Gui* g = gui()) focus_before_ = g->focus_owner();
  layout_->set_input_enabled(false);
  // Must be set before refresh_modal, which picks the heading, the cards and the name row by it.
  save_mode_ = save_mode;
  if (!modal_) build_modal();
  refresh_modal();
  modal_motion_.enter(modal_, modal_card_);
}

void Workshop::close_presets() {
  // Makes a second close harmless, such as a save that answers after the player has already closed
  // the modal.
  if (!preset_modal_open()) return;
  modal_motion_.leave(modal_, modal_card_);
}

void Workshop::refresh_modal() {
  // Everything but the grain and the shadow goes.
  for (std::size_t i = modal_card_->child_count(); i-- > 0;) {
    // Walking from the end keeps the indexes still to visit valid: with grain, shadow and column,
    // removing the column at 2 leaves 1 and 0 in place.
    engine::Node* c = modal_card_->child(i);
    if (c->name() == "XuanPaperGrain" || c->name() == "SoftDropShadow") continue;
    // Removed nodes are kept rather than destroyed here, since a refresh can stem from a button on
    // one of these very cards.
    retired_.push_back(modal_card_->remove_child(c));
  }
  // These pointed into the column just removed. In manage mode they stay null, which is what
  // commit_name and the card handlers test.
  name_row_ = nullptr;
  name_field_ = nullptr;
  name_error_ = nullptr;
  auto* column = modal_card_->add_child(std::make_unique<ui::VBoxContainer>("ModalColumn"));
  CurvedModalHeader* header =
      HudArt::modal_header(column, save_mode_ ? "LOOK_SAVE" : "LOOK_MANAGE",
                           save_mode_ ? "LOOK_OVERWRITE_TIP" : "LOOK_MANAGE_TIP");
  modal_close_ =
      header->right_slot->add_child(std::make_unique<ui::Button>("CloseButton", "LOOK_CLOSE"));
  HudArt::dress_close_button(modal_close_);
  HudArt::pad_badge(modal_close_, "B");
  modal_close_->set_focus_mode(ui::FocusMode::ALL);
  modal_close_->pressed.connect(tracker(), [this] { close_presets(); });
  // Focus waits for a timer because open_presets shows the modal after this method returns.
  // Another refresh may replace the button meanwhile, so the handler holds a reference, not the
  // pointer.
  ui::ControlRef close_ref(modal_close_);
  if (tree())
    tree()->create_timer(0.0)->timeout.connect(tracker(), [close_ref] {
      if (ui::Control* c = close_ref.get(); c && c->is_visible_in_tree()) c->grab_focus();
    });

  auto* margins = column->add_child(std::make_unique<ui::MarginContainer>("Body"));
  margins->set_margins(20, 14, 20, 16);
  margins->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* body = margins->add_child(std::make_unique<ui::VBoxContainer>("BodyColumn"));
  body->add_theme_constant_override("separation", 12);
  modal_body_ = body;
  const engine::Value looks = stored_looks(store_);
  ui::BaseButton* first = nullptr;
  // Save mode skips the empty box even without stored looks, as it still needs the grid for the
  // new-name card.
  if (!save_mode_ && looks.empty()) {
    PresetCards::empty_box(body, "LOOK_EMPTY");
  } else {
    auto* scroll = body->add_child(std::make_unique<ui::FollowScrollContainer>("CardScroll"));
    scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
    scroll->set_custom_minimum_size({0, 190});
    HudArt::scroll_gutter(scroll);
    auto* grid = scroll->add_child(std::make_unique<ui::FlowContainer>("Cards"));
    grid->set_separation(12, 12);
    if (save_mode_) {
      first = PresetCards::add_card(grid, [this] {
                if (!name_row_) return;
                name_row_->show();
                name_error_->hide();
                name_field_->set_text("");
                // With a pad the field gets a proposed name and focus goes to the confirm button,
                // so a look can be saved without typing. Otherwise the empty field takes the
                // focus.
                if (game::Controls::mode() == game::Controls::PAD) {
                  name_field_->set_text(Presets::next_name(stored_looks(store_)));
                  if (auto* ok = name_row_->find_named<ui::Button>("ConfirmName")) ok->grab_focus();
                } else {
                  name_field_->grab_focus();
                }
              }).hit;
    }
    for (const auto& [label, look] : looks.items()) {
      // The handlers outlive the local `looks`, so they keep their own copies of the label and the
      // look.
      const std::string l = label;
      PresetCards::Built built;
      if (save_mode_)
        built = PresetCards::card(grid, l, look, engine::tr("LOOK_OVERWRITE"), false,
                                  [this, l] { overwrite(l); });
      else
        built = PresetCards::card(
            grid, l, look, "", false, [this, l, chosen = look] { apply_preset(l, chosen); },
            [this, l] { delete_preset(l); });
      // In save mode the new-name card already holds this place; in manage mode the first stored
      // look takes it.
      if (!first) first = built.hit;
    }
  }
  // Links the close button and the first card both ways for focus movement. With no cards there is
  // nothing to link.
  if (first) {
    modal_close_->set_focus_neighbor_control(ui::SIDE_BOTTOM, first);
    first->set_focus_neighbor_control(ui::SIDE_TOP, modal_close_);
  }
  if (save_mode_) {
    auto* row = body->add_child(std::make_unique<ui::HBoxContainer>("NameRow"));
    name_row_ = row;
    row->add_theme_constant_override("separation", 8);
    name_field_ = row->add_child(std::make_unique<ui::LineEdit>("PresetName"));
    name_field_->set_placeholder("PRESET_NAME_HINT");
    name_field_->set_max_length(int(Presets::MAX_LABEL));
    name_field_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    name_field_->add_theme_stylebox_override("normal", HudArt::frame(HudArt::LEAF, {10, 6}));
    name_field_->add_theme_color_override("font_color", HudArt::INK);
    name_field_->add_theme_color_override("font_placeholder_color", Color::rgb8(0x8A7E6E));
    name_field_->text_submitted.connect(tracker(), [this](const std::string&) { commit_name(); });
    auto* ok = row->add_child(std::make_unique<ui::Button>("ConfirmName", "LOOK_CONFIRM"));
    HudArt::dress_button(ok, true, {13, 5});
    HudArt::pad_badge(ok, "A", true);
    ok->set_focus_mode(ui::FocusMode::ALL);
    ok->pressed.connect(tracker(), [this] { commit_name(); });
    // Stays hidden until the new-name card is pressed.
    row->hide();
    name_error_ = body->add_child(std::make_unique<ui::Label>("NameError"));
    // The text comes from status(), already composed by set_status, so it must not be looked up as
    // a key.
    name_error_->set_auto_translate(false);
    name_error_->add_theme_font_size_override("font_size", 13);
    name_error_->add_theme_color_override("font_color", Color::rgb8(0x9A3D33));
    name_error_->hide();
  }
}

// Reached from the confirm button and from submitting the field. Failures leave the modal open
// with the typed text, so the player can try again.
void Workshop::commit_name() {
  if (!name_field_) return;
  const std::string label = Presets::clean_label(name_field_->text());
  auto fail = [this](std::string_view key, std::vector<std::string> args) {
    // The status goes first, because the label below copies its text.
    set_status(key, std::move(args));
    if (name_error_) {
      name_error_->set_text(status());
      name_error_->show();
    }
  };
  if (label.empty()) {
    fail("CREATOR_INVALID_NAME", {});
    return;
  }
  ui::ControlRef self(this);
  Presets::save(store_, label, appearance_, true, [this, self, label, fail](engine::Error e) {
    // Tested before anything else: if the workshop is gone when the save answers, `this` and the
    // captured `fail` must not be used.
    if (!self.get()) return;
    if (e == engine::Error::OK) {
      set_status("PRESET_ADDED", {label});
      close_presets();
    } else if (e == engine::Error::ERR_INVALID_PARAMETER) {
      fail("CREATOR_INVALID_NAME", {});
    } else {
      fail("PRESET_WRITE_ERROR", {std::string(engine::error_name(e))});
    }
  });
}

// Stores the look now being edited, appearance_, under the card's label; the look pictured on the
// card is replaced. Errors appear in the status alone, since the name row may be hidden.
void Workshop::overwrite(const std::string& label) {
  ui::ControlRef self(this);
  Presets::save(store_, label, appearance_, true, [this, self, label](engine::Error e) {
    if (!self.get()) return;
    if (e == engine::Error::OK) {
      set_status("PRESET_UPDATED", {label});
      close_presets();
    } else {
      set_status("PRESET_UPDATE_ERROR", {std::string(engine::error_name(e))});
    }
  });
}

// Uses the copy taken when the cards were built, so nothing is read again and there is no error to
// handle.
void Workshop::apply_preset(const std::string& label, const engine::Value& look) {
  apply_appearance(look);
  set_status("PRESET_LOADED", {label});
  close_presets();
}

void Workshop::delete_preset(const std::string& label) {
  ui::ControlRef self(this);
  Presets::remove(store_, label, [this, self, label](engine::Error e) {
    if (!self.get()) return;
    if (e == engine::Error::OK) {
      set_status("CREATOR_DELETED", {label});
      // The modal stays open and is rebuilt from a fresh read, so deleting the last look brings up
      // the empty box.
      refresh_modal();
    } else {
      set_status("PRESET_DELETE_ERROR", {std::string(engine::error_name(e))});
    }
  });
}

}  // namespace vellmar
