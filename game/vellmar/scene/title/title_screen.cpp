// The title screen's set-up, its screens and reveals, loading under the fan, the pause book,
// leaving from the book, the suspend save, its input and the touch answers it forwards.
#include "game/vellmar/scene/title/title_screen.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "framework/frontend/scene_library.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/mobile_safe_area.hpp"
#include "game/vellmar/characters/creator/creator.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/title/ink_wash_mask.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/settings/settings_ui.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Error;
using engine::ui::BaseButton;
using engine::ui::Button;
using engine::ui::ColorRect;
using engine::ui::Control;
using engine::ui::Label;
using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;

namespace {

// Adds one alpha step to a tween the caller has made. The start is read from the control's present
// alpha, so a half-faded control goes on from where it is, and its red, green and blue stay as
// they were. The lambdas keep the bare pointer, so the control has to live as long as the tween
// runs; both callers make the tween on the very control they fade.
void fade_to(std::shared_ptr<engine::Tween>& tween, Control* c, double to, double seconds) {
  tween
      ->tween_property([c] { return double(c->modulate().a); },
                       [c](double a) {
                         engine::Color m = c->modulate();
                         m.a = float(a);
                         c->set_modulate(m);
                       },
                       to, seconds)
      .set_trans(engine::TRANS_SINE)
      .set_ease(engine::EASE_IN_OUT);
}

}  // namespace

TitleScreen::TitleScreen(VillageProfile& shared, LookStore& looks)
    : GameMenuShell("TitleScreen"), own_(std::make_unique<VillageProfile>(shared)), looks_(looks) {
  lend_game_book = true;
}

TitleScreen::~TitleScreen() = default;

// --- Set-up --------------------------------------------------------------------------------------

void TitleScreen::_ready() {
  // 1. The safe-area frame on Android.
  if (android) fit_mobile_menu();
  // 3. Every game that enters the world slot waits under the title's fan.
  _watch_world();
  // The creator and workshop scenes must be in the library before the menu can ask to load them.
  _register_look_scenes();
  // 4. A private copy of the profile, then the shell's own set-up.
  profile = own_.get();
  // The shell's set-up runs with `profile` already pointing at the private copy, and the dressing
  // comes after it.
  GameMenuShell::_ready();
  _dress();
  // 18.
  _sync_title_town();
  // When set-up ends on the title itself, no change of screen follows to start the reveal, so it
  // starts here. Under a visible fan it would play unseen, so it is only marked as pending, and
  // the fan's hiding starts it.
  if (screen() == Screen::TITLE) {
    _initial_focus();
    if (loading_fan_ && loading_fan_->visible())
      pending_ink_reveal_ = true;
    else
      _play_ink_reveal();
  }
}

// Moves the menu pages into one safe-area frame. After a first run the title's parent is that
// frame, so a second call returns at once and does not nest another.
void TitleScreen::fit_mobile_menu() {
  Control* title = element("Title");
  Control* layer = title ? title->parent_control() : nullptr;
  if (!layer || dynamic_cast<game::SafeArea*>(layer)) return;
  static constexpr const char* PAGES[] = {"Splash", "Title", "Loading", "Pause", "Settings"};
  // The frame takes the place of the first page, so what lay above the pages stays above.
  std::size_t at = title->index();
  // Finds the lowest index among the pages that share the title's layer. With Splash at 2, Title
  // at 3 and Settings at 5 the frame goes to index 2, and a node at 6 still draws above it.
  for (const char* name : PAGES)
    if (Control* page = element(name); page && page->parent() == layer)
      at = std::min(at, page->index());
  Control* frame = layer->add_child(std::make_unique<game::SafeArea>());
  layer->move_child(frame, at);
  for (const char* name : PAGES) {
    Control* page = element(name);
    if (!page || page->parent() != layer) continue;
    // Ownership passes straight from the layer to the frame. Pages are added in the order of
    // `PAGES`, which becomes their drawing order inside the frame whatever it was in the layer.
    frame->add_child(layer->remove_child(page));
  }
}

void TitleScreen::_watch_world() {
  Control* world = element("World");
  if (!world) return;
  // The link made here lives only for this handler; what stays behind is the cover pointer set on
  // the scene. The fan is read when a child enters, not when the signal is connected, so it may be
  // created later in `_dress`.
  world->child_entered.connect(alive_, [this](engine::Node* child) {
    if (auto link = link_game ? link_game(child) : link_village_scene(child))
      link->set_opening_cover(loading_fan_);
  });
}

// Adds the two scenes only where the library lacks them, so an entry that is already there is
// kept, as when a second title screen uses the shared library. The factories capture the look
// store and not this screen: they stay usable after the screen is gone, but the store must live as
// long as they can be called.
void TitleScreen::_register_look_scenes() {
  framework::SceneLibrary& lib = scenes ? *scenes : framework::SceneLibrary::shared();
  LookStore* store = &looks_;
  if (!lib.exists(CREATOR_SCENE))
    lib.add(std::string(CREATOR_SCENE), [store] {
      auto packed = std::make_shared<framework::PackedScene>();
      packed->path = CREATOR_SCENE;
      packed->instantiate = [store] { return std::make_unique<Creator>(*store); };
      return framework::PackedSceneRef(packed);
    });
  if (!lib.exists(WORKSHOP_SCENE))
    lib.add(std::string(WORKSHOP_SCENE), [store] {
      auto packed = std::make_shared<framework::PackedScene>();
      packed->path = WORKSHOP_SCENE;
      packed->instantiate = [store] { return std::make_unique<Workshop>(*store); };
      return framework::PackedSceneRef(packed);
    });
}

void TitleScreen::_dress() {
  // 5. The paper theme on the pages.
  for (const char* p : {"Title", "Pause", "Settings", "Loading"})
    if (Control* page = element(p)) page->set_theme(HudArt::theme());
  // 6. The skip label over the splash.
  if (screen() == Screen::SPLASH)
    if (Control* splash = element("Splash")) {
      auto skip = std::make_unique<Label>("SkipSplash", "MENU_SKIP");
      skip->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {20, 9}));
      skip->add_theme_color_override("font_color", HudArt::PEARL);
      // A label that took the mouse would keep presses in its corner from reaching the splash.
      skip->set_mouse_filter(MouseFilter::IGNORE);
      skip->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, 24);
      skip_label_ = splash->add_child(std::move(skip));
      // Placed just below the fade, so the skip label darkens together with the splash instead of
      // staying lit on top of it.
      if (Control* fade = element("SplashFade")) splash->move_child(skip_label_, fade->index());
    }
  // 7. The loading screen shows nothing of its own: the fan is the loading display.
  if (auto* card = element<engine::ui::PanelContainer>("LoadingCard")) HudArt::paper_card(card);
  if (Control* loading = element("Loading")) {
    if (Control* paper = loading->find<Control>("Paper")) paper->hide();
    loading->set_mouse_filter(MouseFilter::IGNORE);
  }
  if (Control* caption = element("LoadingCaption")) caption->hide();
  // 8. The birth matte and the fan beside the loading page.
  if (Control* loading = element("Loading"); loading && loading->parent_control()) {
    Control* layer = loading->parent_control();
    auto matte = std::make_unique<ColorRect>("BirthMatte", engine::BLACK);
    matte->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // One step below the fan, so the black matte hides the pages while the fan still draws over
    // it. It starts hidden and is shown by `_load_scene` when the village is loaded from the
    // creator.
    matte->set_z_index(TravelFan::DRAW_ORDER - 1);
    matte->hide();
    birth_matte_ = layer->add_child(std::move(matte));
    auto fan = std::make_unique<TravelFan>();
    loading_fan_ = layer->add_child(std::move(fan));
    // Hiding the fan is the moment the matte goes and a pending ink reveal starts, so both hang on
    // this signal.
    loading_fan_->visibility_changed.connect(alive_,
                                             [this] { _on_loading_fan_visibility_changed(); });
  }
  _add_backdrop();
  _dress_menu();
  // 16. The delete dialog, then the slots decide the menu's buttons.
  if (Control* root = element("Title")) {
    // The dialog goes beside the title page where there is a parent, so hiding the title does not
    // hide the dialog with it.
    Control* layer = root->parent_control() ? root->parent_control() : root;
    delete_dialog_ = HudArt::confirm_dialog(layer, "", engine::tr("CONFIRM_DELETE"),
                                            engine::tr("DIALOG_CANCEL"), engine::tr("SAVE_DELETE"));
    delete_dialog_->set_z_index(130);
    // Cancelling forgets the chosen slot, so no earlier choice is left over for a later
    // confirmation.
    delete_dialog_->canceled.connect(alive_, [this] { pending_delete_.clear(); });
    delete_dialog_->confirmed.connect(alive_, [this] { _delete_slot(); });
  }
  _refresh_slots();
  // 17. The pause card and the veils.
  if (auto* card = element<engine::ui::PanelContainer>("PauseCard")) HudArt::paper_card(card);
  // The returned tab is kept because `_settings` presses it each time the page opens.
  audio_tab_ = SettingsUI::title_layout(*this);
  for (const char* p : {"Pause", "Settings"})
    if (Control* page = element(p))
      if (auto* dim = page->find<ColorRect>("Dim")) dim->set_color(VEIL);
}

void TitleScreen::_add_backdrop() {
  Control* title = element("Title");
  if (!title) return;
  // 9. The page's paper, and the town behind everything on it.
  if (auto* paper = title->find<Control>("Paper")) paper->hide();
  const bool still = on_web || android;
  // A backdrop maker that was handed in wins over both built-in ones. Otherwise web and Android
  // get the painted town, and other platforms the live showcase.
  backdrop_ = make_backdrop ? make_backdrop(still)
              : still       ? painted_town_backdrop(true)
                            : town_showcase_backdrop();
  if (backdrop_) {
    // The control joins the page's tree, while `backdrop_` stays here to drive it through updates
    // and ticks.
    Control* town = title->add_child(backdrop_->take_control());
    title->move_child(town, 0);
    if (!still) {
      // The live town runs on a village of its own, apart from any save. That this object exists
      // also tells `_sync_title_town` that the title needs processing each frame; a still backdrop
      // has none.
      title_sim_ = std::make_unique<Village>();
      title_sim_->clock = 0.42;
      title_sim_->day = 3;
      backdrop_->start_showcase(*title_sim_);
    }
  }
  // 10. The ink-wash mask over the backdrop, under the menu.
  auto mask = std::make_unique<InkWashMask>();
  mask->paper_grain = std::string(HudArt::XUAN_GRAIN);
  mask->paper_color = PAPER;
  ink_mask_ = title->add_child(std::move(mask));
  // With a town at index 0 the mask takes 1 and lies right over it. Without one it takes 0, so in
  // both cases the menu stays above the mask.
  title->move_child(ink_mask_, backdrop_ ? 1 : 0);
}

void TitleScreen::_dress_menu() {
  Control* column = element("Column");
  if (!column) return;
  // 11. The menu column: from 28 px in to 41 % of the width.
  column->set_anchor(engine::ui::SIDE_LEFT, 0.0f);
  column->set_anchor(engine::ui::SIDE_RIGHT, 0.41f);
  column->set_offset(engine::ui::SIDE_LEFT, 28);
  column->set_offset(engine::ui::SIDE_RIGHT, 0);
  column->set_anchor(engine::ui::SIDE_TOP, 0.0f);
  column->set_anchor(engine::ui::SIDE_BOTTOM, 1.0f);
  column->set_offset(engine::ui::SIDE_TOP, 0);
  column->set_offset(engine::ui::SIDE_BOTTOM, 0);
  // On a page 1280 wide the column runs from 28 to about 525. Below roughly 752 wide, 41 % less
  // the 28 margin falls under 280, and this minimum takes over.
  column->set_custom_minimum_size({280, 0});
  column->add_theme_constant_override("separation", 12);
  if (auto* name = element<Label>("GameTitle")) name->set_text("TITLE_NAME");
  if (Control* row = element("TitleRow")) row->hide();
  if (Control* sub = column->find<Control>("Subtitle")) sub->hide();
  if (Control* rule = column->find<Control>("Rule")) rule->hide();
  // 12. Logo, subtitle with the build's version, a spacer.
  auto head = std::make_unique<engine::ui::VBoxContainer>("TitleHead");
  head->add_theme_constant_override("separation", 4);
  head->set_mouse_filter(MouseFilter::IGNORE);
  auto logo = std::make_unique<engine::ui::TextureRect>("TitleLogo");
  logo->set_texture(HudArt::texture(LOGO));
  logo->set_ignore_texture_size(true);
  logo->set_stretch_mode(engine::ui::StretchMode::KEEP_ASPECT_CENTERED);
  logo->set_custom_minimum_size({300, 104});
  logo->set_mouse_filter(MouseFilter::IGNORE);
  head->add_child(std::move(logo));
  auto line = std::make_unique<engine::ui::HBoxContainer>("TitleLine");
  line->add_theme_constant_override("separation", 10);
  line->set_alignment(engine::ui::BoxAlign::CENTER);
  line->set_mouse_filter(MouseFilter::IGNORE);
  auto* subtitle = line->add_child(std::make_unique<Label>("TitleSubtitle", "TITLE_SUBTITLE"));
  subtitle->add_theme_font_size_override("font_size", 13);
  subtitle->add_theme_color_override("font_color", engine::Color::rgb8(0x7C6F62));
  auto* build = line->add_child(std::make_unique<Label>("BuildVersion", "v" + version));
  // The version is finished text and not a translation key, so it is kept out of the lookup.
  build->set_auto_translate(false);
  build->add_theme_font_size_override("font_size", 13);
  build->add_theme_color_override("font_color", engine::Color::rgb8(0x74664F));
  for (Label* l : {subtitle, build}) l->set_mouse_filter(MouseFilter::IGNORE);
  head->add_child(std::move(line));
  head->add_child(std::make_unique<Control>("HeadGap"))->set_custom_minimum_size({0, 8});
  Control* placed = column->add_child(std::move(head));
  // `add_child` appends at the end; the move puts the logo block above the buttons already in the
  // column.
  column->move_child(placed, 0);
  // 13. Notes and buttons in the paper kit's dress.
  if (auto* note = element<Label>("TitleNote"))
    note->add_theme_color_override("font_color", engine::Color::rgb8(0x994638));
  for (const char* n : {"New", "Continue", "TitleSettings", "Exit", "PauseButton", "Resume",
                        "PauseSettings", "SaveReturn", "Leave", "Apply", "Back"}) {
    // Wrapped in a view so that `==` compares the letters. Two `const char*` would be compared by
    // address.
    const std::string_view name(n);
    const bool main = name == "New" || name == "Resume" || name == "Apply" || name == "PauseButton";
    if (auto* b = element<Button>(n)) HudArt::dress_button(b, main, {18, 8}, true);
  }
  // 14. The pause button's box.
  if (auto* pause = element<Button>("PauseButton")) {
    pause->set_text("MENU_PAUSE");
    pause->set_anchors_and_offsets_preset(LayoutPreset::TOP_RIGHT);
    // The anchor is the top right corner, so horizontal offsets are negative: from -132 to -20
    // gives a width of 112, and 20 to 62 below the top gives a height of 42, the same as the
    // minimum size.
    pause->set_offset(engine::ui::SIDE_LEFT, -20 - 112);
    pause->set_offset(engine::ui::SIDE_RIGHT, -20);
    pause->set_offset(engine::ui::SIDE_TOP, 20);
    pause->set_offset(engine::ui::SIDE_BOTTOM, 20 + 42);
    pause->set_custom_minimum_size({112, 42});
  }
  if (auto* resume = element<Button>("Resume")) resume->set_text("MENU_RESUME");
  // 15. The wardrobe before the settings, the sample villages after continue.
  auto* settings = element<Button>("TitleSettings");
  auto* cont = element<Button>("Continue");
  if (settings && settings->parent_control()) {
    auto b = std::make_unique<Button>("CharacterWorkshop", "TITLE_WORKSHOP");
    HudArt::dress_button(b.get(), false, {18, 8}, true);
    // The shell's own menu buttons set the column's height; the added ones match them.
    b->set_custom_minimum_size(settings->custom_minimum_size());
    workshop_button_ = settings->parent_control()->add_child(std::move(b));
    // Taking the index that the settings button holds now pushes that button one place down, which
    // leaves the workshop directly above it.
    settings->parent_control()->move_child(workshop_button_, settings->index());
    workshop_button_->pressed.connect(alive_, [this] { _open_workshop(); });
  }
  if (cont && cont->parent_control()) {
    auto b = std::make_unique<Button>("SampleVillages", "SAVE_TEMPLATES");
    HudArt::dress_button(b.get(), false, {18, 8}, true);
    b->set_custom_minimum_size(cont->custom_minimum_size());
    templates_button_ = cont->parent_control()->add_child(std::move(b));
    cont->parent_control()->move_child(templates_button_, cont->index() + 1);
    templates_button_->set_disabled(!_can_create_village());
    templates_button_->pressed.connect(alive_, [this] { open_slots(true); });
  }
}

// Picks the first useful button: Continue when it is enabled, then New, and the settings when New
// is disabled. If Continue cannot be used and there is no New button, the focus stays where it
// was.
void TitleScreen::_initial_focus() {
  auto* cont = element<BaseButton>("Continue");
  auto* new_game = element<BaseButton>("New");
  if (cont && !cont->disabled())
    cont->grab_focus();
  else if (new_game && new_game->disabled()) {
    if (Control* s = element("TitleSettings")) s->grab_focus();
  } else if (new_game) {
    new_game->grab_focus();
  }
}

// --- Title, splash and reveals -------------------------------------------------------------------

void TitleScreen::_title() {
  // The shell goes first because the later steps build on what it leaves: the slots are read again
  // and the focus is chosen from the buttons' fresh state.
  GameMenuShell::_title();
  if (!profile) return;
  _refresh_slots();
  if (!_can_create_village()) {
    // The shell has written the note and the tooltip; the sample villages are refused as well.
    if (templates_button_) templates_button_->set_disabled(true);
    // New is passed over here, since no village can be created: the focus goes to Continue if a
    // save can be opened, else to the settings.
    auto* cont = element<BaseButton>("Continue");
    if (cont && !cont->disabled())
      cont->grab_focus();
    else if (Control* s = element("TitleSettings"))
      s->grab_focus();
    return;
  }
  if (screen() == Screen::TITLE) _initial_focus();
}

void TitleScreen::_skip_splash() {
  // The flag makes a second press during the fade do nothing; otherwise two tweens would run and
  // `_title` would be called twice.
  if (screen() != Screen::SPLASH || _splash_fading) return;
  _splash_fading = true;
  Control* fade = element("SplashFade");
  // Without a fade control in the tree there is nothing to animate, so the title comes at once.
  if (!fade || !fade->is_inside_tree()) return _title();
  auto tween = fade->create_tween();
  // Parallel steps let the picture darken while the sound falls from 0 to -60 dB. The `chain`
  // below ends that, so the callback waits until both are done.
  tween->set_parallel(true);
  fade_to(tween, fade, 1.0, SKIP_FADE);
  if (framework::SplashVideo* video = splash_video)
    tween->tween_method([video](double db) { video->set_volume_db(db); }, 0.0, -60.0, SKIP_FADE)
        .set_trans(engine::TRANS_SINE)
        .set_ease(engine::EASE_IN_OUT);
  tween->chain();
  // Delayed answers in this class carry such a weak token beside `this`. Once the screen is
  // destroyed the token has expired, and it must be tested before any member is touched.
  std::weak_ptr<void> alive = alive_.token();
  tween->tween_callback([this, alive] {
    if (!alive.expired()) _title();
  });
}

// Lays a black sheet over the title, holds it, fades it out and only then sets the focus and
// starts the ink reveal. The sheet stops the mouse, so the menu cannot be clicked while it is
// still hidden.
void TitleScreen::_reveal_title_from_black() {
  Control* title = element("Title");
  if (!title) return;
  // Removes a sheet left from an earlier call, so there is one at most and `intro_black_` refers
  // to it.
  _clear_intro_black();
  auto black = std::make_unique<ColorRect>("IntroBlack", engine::BLACK);
  black->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  black->set_mouse_filter(MouseFilter::STOP);
  intro_black_ = title->add_child(std::move(black));
  if (Control* column = element("Column")) column->set_focus_mode(engine::ui::FocusMode::NONE);
  intro_tween_ = intro_black_->create_tween();
  intro_tween_->tween_interval(BLACK_HOLD);
  fade_to(intro_tween_, intro_black_, 0.0, BLACK_FADE);
  std::weak_ptr<void> alive = alive_.token();
  intro_tween_->tween_callback([this, alive] {
    if (alive.expired()) return;
    _clear_intro_black();
    // The focus and the reveal belong to the title alone; on another screen removing the sheet is
    // enough.
    if (screen() != Screen::TITLE) return;
    _initial_focus();
    _play_ink_reveal();
  });
}

// Can be called at any time, also twice or from the tween's own callback. The tween is killed
// first because its lambdas point at the sheet, and the node that `remove_child` hands back is
// freed by dropping it.
void TitleScreen::_clear_intro_black() {
  if (intro_tween_) intro_tween_->kill();
  intro_tween_.reset();
  if (intro_black_ && intro_black_->parent()) intro_black_->parent()->remove_child(intro_black_);
  intro_black_ = nullptr;
}

void TitleScreen::_set_ink_reveal(double value) {
  if (ink_mask_) ink_mask_->set_reveal(value);
}

// Restarts from nothing, whatever state the mask is in. The running tween is killed first, as two
// of them would write different values to the same mask.
void TitleScreen::_play_ink_reveal() {
  pending_ink_reveal_ = false;
  if (ink_tween_) ink_tween_->kill();
  _set_ink_reveal(0.0);
  if (!ink_mask_) return;
  ink_tween_ = ink_mask_->create_tween();
  ink_tween_->tween_interval(INK_DELAY);
  InkWashMask* mask = ink_mask_;
  ink_tween_->tween_method([mask](double v) { mask->set_reveal(v); }, 0.0, 1.0, INK_SECONDS)
      .set_trans(engine::TRANS_SINE)
      .set_ease(engine::EASE_IN_OUT);
}

void TitleScreen::_on_loading_fan_visibility_changed() {
  // The signal comes for showing as well as hiding; only hiding matters here.
  if (!loading_fan_ || loading_fan_->visible()) return;
  if (birth_matte_) birth_matte_->hide();
  if (pending_ink_reveal_ && screen() == Screen::TITLE) _play_ink_reveal();
}

// Matches the town and this node's processing to the current screen. Frames are needed while the
// live town is on show and during loading. On the title with a still backdrop, or with the creator
// or workshop open, processing is off. The result tells `_show` whether the bare title is in view.
bool TitleScreen::_sync_title_town() {
  const bool shown = screen() == Screen::TITLE && !creator_ && !workshop_;
  if (backdrop_) backdrop_->set_updating(shown);
  set_process((shown && title_sim_) || screen() == Screen::LOADING);
  return shown;
}

// --- Screens -------------------------------------------------------------------------------------

void TitleScreen::_show(Screen next, Control* focus) {
  // Read before the shell's `_show`, since the steps below compare the screen being left with the
  // new one.
  const Screen previous = screen();
  if (previous == Screen::TITLE && next != Screen::TITLE) _clear_intro_black();
  Control* column = element("Column");
  if (previous == Screen::SETTINGS && next == Screen::TITLE && column) column->show();
  GameMenuShell::_show(next, focus);
  // Settings opened from the title keep the title page visible behind them and hide just its
  // column. The `show` above brings the column back on return.
  if (next == Screen::SETTINGS && previous == Screen::TITLE) {
    if (Control* title = element("Title")) title->show();
    if (column) column->hide();
  }
  const bool shown = _sync_title_town();
  // Coming back from the settings plays no reveal, because the title page stayed in view behind
  // them.
  if (shown && previous != Screen::TITLE && previous != Screen::SETTINGS) {
    // The shell starts on SPLASH by name even without a video: only a splash shown goes black.
    if (previous == Screen::SPLASH && splash_video)
      _reveal_title_from_black();
    else if (loading_fan_ && loading_fan_->visible())
      pending_ink_reveal_ = true;
    else
      _play_ink_reveal();
  } else if (!shown) {
    // A reveal still waiting for the fan is dropped when the title is no longer in view, so it
    // cannot start late on another visit.
    pending_ink_reveal_ = false;
  }
  // Loading has ended with the fan still closed, so it has to be opened. The timing depends on
  // what lies beneath: the creator or workshop over the title, a village that starts behind the
  // black matte, or anything else.
  if (previous == Screen::LOADING && next != Screen::LOADING && loading_fan_ &&
      loading_fan_->visible()) {
    if ((creator_ || workshop_) && next == Screen::TITLE) {
      loading_fan_->reveal(0.55, 0.65);
    } else if (birth_matte_ && birth_matte_->visible()) {
      loading_fan_->reveal(0.12, 0.6);
      if (next == Screen::PLAY)
        if (TitlePlay* play = _play()) play->set_opening_cover(loading_fan_);
    } else {
      loading_fan_->reveal(0.0, 0.2);
    }
  }
  if (next == Screen::PLAY && game()) _refresh_pause_action();
  last_screen_ = next;
}

// --- Loading under the fan -----------------------------------------------------------------------

bool TitleScreen::_scene_loads_whole(const std::string& path) const {
  return path == CREATOR_SCENE || path == WORKSHOP_SCENE ||
         (profile && path == profile->first_scene) || path == "game/vellmar/main";
}

void TitleScreen::_load_scene(const std::string& path,
                              std::function<void(const framework::PackedSceneRef&)> destination,
                              const std::string& caption) {
  // The shell's version sets up its own loading display first; the lines below then hide or show
  // parts of it, so the order matters.
  GameMenuShell::_load_scene(path, std::move(destination), caption);
  // The fan is the loading screen: the shell's caption card stays hidden under it.
  for (const char* name : {"LoadingCaption", "LoadingCard"})
    if (Control* c = element(name)) c->hide();
  Control* title = element("Title");
  if (title) title->show();
  if (!loading_fan_) return;
  const bool village = profile && path == profile->first_scene;
  // Going from the creator into the village must not show the title in between: the page is hidden
  // now, and the matte follows when the fan calls back. The same village opened from the menu uses
  // the "home" fan too, but with no matte.
  if (creator_ && village) {
    if (title) title->hide();
    std::weak_ptr<void> alive = alive_.token();
    loading_fan_->cover("home", [this, alive] {
      if (!alive.expired() && birth_matte_) birth_matte_->show();
    });
  } else {
    loading_fan_->cover(village ? "home" : "room");
  }
}

void TitleScreen::_process(double dt) {
  if (screen() == Screen::TITLE && backdrop_ && backdrop_->updating()) {
    backdrop_->tick_showcase(dt);
    return;
  }
  if (screen() != Screen::LOADING) return;
  // Nothing is loaded or torn down before the fan covers the screen, so neither a stall nor the
  // creator's removal can be seen.
  if (loading_fan_ && !loading_fan_->covered()) return;
  if (creator_) {
    _clear_creator();
    if (Control* title = element("Title")) title->hide();
  }
  if (_scene_loads_whole(_scene_path) && !_requested) {
    // Lets some covered frames pass before the blocking load. With a count of 2, two calls return
    // here and the third one loads.
    if (_frames_before_load > 0) {
      --_frames_before_load;
      return;
    }
    framework::SceneLibrary& lib = scenes ? *scenes : framework::SceneLibrary::shared();
    if (!lib.exists(_scene_path)) return _load_failed(Error::ERR_FILE_NOT_FOUND);
    return _finish_load(lib.load(_scene_path));
  }
  GameMenuShell::_process(dt);
}

void TitleScreen::_load_failed(Error error) {
  // Copied before the shell handles the failure, so the comparison below does not depend on what
  // that call does to `_scene_path`. The retry note is written after it to replace the shell's
  // text.
  const std::string path = _scene_path;
  GameMenuShell::_load_failed(error);
  if (profile && path == profile->first_scene && error == Error::ERR_CANT_OPEN)
    _note(engine::tr("SAVE_OPEN_RETRY"));
}

void TitleScreen::_note(const std::string& text) {
  if (auto* note = element<Label>("TitleNote")) note->set_text(text);
}

// --- Pause with the book -------------------------------------------------------------------------

TitlePlay* TitleScreen::_play() const {
  // The link is kept per game and rebuilt when `game()` changes. An empty result is remembered as
  // well, so a game with no link is not asked again on each call. The returned pointer is good
  // until the next change of game.
  if (linked_game_ != game()) {
    auto* self = const_cast<TitleScreen*>(this);
    self->play_ = game() ? (link_game ? link_game(game()) : link_village_scene(game())) : nullptr;
    self->linked_game_ = game();
    // A new game brings a new signal, which `_refresh_pause_action` still has to connect.
    self->opening_wired_ = false;
  }
  return play_.get();
}

// The tests run in order: a pending checkpoint ignores the press, a playing opening is skipped
// instead of paused, and an opening still due on mount ignores it too. What is left goes to the
// shell's pause.
void TitleScreen::_pause() {
  TitlePlay* play = _play();
  if (play && play->waiting_for_checkpoint()) return;
  if (screen() == Screen::PLAY && play && play->opening_playing()) {
    play->skip_opening();
    return;
  }
  if (screen() != Screen::PLAY || !game()) return;
  if (play && play->play_opening_on_mount()) return;
  GameMenuShell::_pause();
}

void TitleScreen::_refresh_pause_action() {
  TitlePlay* play = _play();
  if (play && !opening_wired_) {
    // Connected once per link. The signal calls this same method again, so without the flag each
    // change would add another connection.
    opening_wired_ = true;
    if (engine::Signal<>* changed = play->opening_changed())
      changed->connect(alive_, [this] { _refresh_pause_action(); });
  }
  auto* button = element<Button>("PauseButton");
  if (!button) return;
  button->set_text("MENU_SKIP");
  // The button serves as the skip button here: it shows while an opening plays, except in the
  // "birth" part, and is hidden during normal play.
  button->set_visible(screen() == Screen::PLAY && play && play->opening_playing() &&
                      play->opening_mode() != "birth");
}

void TitleScreen::_resume() { GameMenuShell::_resume(); }

void TitleScreen::_leave() { GameMenuShell::_leave(); }

void TitleScreen::_bind_book() {
  // A game without these hooks has no book to bind and is left alone.
  auto* hooks = dynamic_cast<framework::MenuGameHooks*>(game());
  if (!hooks) return;
  std::weak_ptr<void> alive = alive_.token();
  framework::MenuGameHooks::BookAnswers answers;
  answers.resume = [this, alive] {
    if (!alive.expired()) _resume();
  };
  answers.leave = [this, alive](bool save_first, std::function<void(const std::string&)> fail) {
    if (!alive.expired()) _exit_from_book(save_first, std::move(fail));
  };
  hooks->bind_book(std::move(answers));
}

// Leaves at once when no save is wanted, else saves first and leaves only on success. After a
// failure the player stays in the game and the book gets the text through `feedback`.
void TitleScreen::_exit_from_book(bool save_first,
                                  std::function<void(const std::string&)> feedback) {
  if (leaving_ || !game() || (screen() != Screen::PLAY && screen() != Screen::PAUSE)) return;
  if (!save_first || !profile) return _leave_after_press(game());
  // Blocks further requests while the save runs. The answer clears it before any other test, so
  // that no early return leaves the book unable to ask again.
  leaving_ = true;
  engine::Node* saving = game();
  std::weak_ptr<void> alive = alive_.token();
  profile->save_confirmed(saving, [this, alive, saving, feedback](Error e) {
    if (alive.expired()) return;
    leaving_ = false;
    // Another game may have taken the slot during the save; it must not be closed for the old
    // one's request. `saving` is only compared here.
    if (game() != saving) return;
    if (e != Error::OK) {
      if (feedback) feedback(engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)}));
      return;
    }
    _leave_after_press(saving);
  });
}

// The request comes from a button in the game's own book, and leaving frees the game with that
// button: the leave waits until the press is over (the end of the frame).
void TitleScreen::_leave_after_press(engine::Node* leaving_game) {
  engine::SceneTree* t = tree();
  if (!t) return _leave();
  // Set again for the wait until the frame ends, because the save's answer has just cleared it.
  leaving_ = true;
  std::weak_ptr<void> alive = alive_.token();
  t->call_deferred([this, alive, leaving_game] {
    if (alive.expired()) return;
    leaving_ = false;
    // Game and screen are checked once more, as either can change before the deferred call runs.
    if (game() == leaving_game && (screen() == Screen::PLAY || screen() == Screen::PAUSE)) _leave();
  });
}

// --- Settings ------------------------------------------------------------------------------------

void TitleScreen::_settings() {
  if (screen() != Screen::TITLE && screen() != Screen::PAUSE) return;
  // The slot page, creator and workshop lie over the title while the screen still reads TITLE, so
  // they need a test of their own.
  if (slot_page_ || creator_ || workshop_) return;
  // Sends the tab's press as if it were clicked, so the page opens on the audio tab and not on the
  // one last used.
  if (audio_tab_) audio_tab_->pressed.emit();
  GameMenuShell::_settings();
}

void TitleScreen::_apply_settings() {
  auto* apply = element<Button>("Apply");
  // A disabled Apply also means that a save is under way, so a second call ends here until the
  // answer enables the button again.
  if (screen() != Screen::SETTINGS || !preferences() || (apply && apply->disabled())) return;
  if (apply) apply->set_disabled(true);
  std::weak_ptr<void> alive = alive_.token();
  SettingsUI::save_changes(
      *preferences(), element<engine::ui::Slider>("Volume"),
      element<engine::ui::Slider>("MusicVolume"), element<engine::ui::CheckBox>("Mute"),
      pickers.quality, pickers.virtual_joystick, pickers.joystick_size,
      element<engine::ui::CheckBox>("Fullscreen"), pickers.resolution, [this, alive](Error e) {
        if (alive.expired()) return;
        // Looked up afresh when the answer arrives, and enabled for success and failure alike.
        // Success then returns to the previous screen; failure stays on the page with the reason
        // in the note.
        if (auto* button = element<Button>("Apply")) button->set_disabled(false);
        if (e == Error::OK) return _back();
        if (auto* note = element<Label>("SettingsNote"))
          note->set_text(engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)}));
      });
}

void TitleScreen::_back() {
  if (screen() != Screen::SETTINGS) return;
  GameMenuShell::_back();
}

std::string TitleScreen::title_music_cue() const {
  if (screen() == Screen::LOADING || screen() == Screen::TITLE) return "title";
  // Settings opened from the pause give no cue, while those opened from the title keep its music.
  if (screen() == Screen::SETTINGS && _settings_origin == Screen::TITLE) return "title";
  return {};
}

// --- Background ----------------------------------------------------------------------------------

void TitleScreen::application_backgrounded(bool background) {
  if (!background) {
    backgrounded_ = false;
    return;
  }
  if (backgrounded_) return;
  // Set before the tests, so repeated background notices lead to one attempt at most, even if that
  // attempt is refused. Coming back to the foreground clears it.
  backgrounded_ = true;
  if ((screen() != Screen::PLAY && screen() != Screen::PAUSE) || !game() || !profile) return;
  TitlePlay* play = _play();
  if (play && play->waiting_for_checkpoint()) return;
  if (!own_->checkpoint_allowed()) return;
  _save_before_suspend(game());
}

// Counts the saves started, not those that succeed. A failure is shown in the game that was being
// saved; if that game is gone by then, it goes to the log instead.
void TitleScreen::_save_before_suspend(engine::Node* saving) {
  ++suspend_saves_;
  std::weak_ptr<void> alive = alive_.token();
  profile->save_confirmed(saving, [this, alive, saving](Error e) {
    if (alive.expired() || e == Error::OK) return;
    if (game() != saving) {
      engine::log_warning(engine::format("SUSPEND_SAVE %s", {engine::error_name(e)}));
      return;
    }
    if (TitlePlay* play = _play())
      play->show_alert(engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)}));
  });
}

// --- Input ---------------------------------------------------------------------------------------

void TitleScreen::_unhandled_input(engine::InputEvent& e) {
  engine::InputMap& map = engine::Input::current().map();
  auto handled = [this] {
    if (tree()) tree()->set_input_as_handled();
  };
  // Only a video that is playing can be skipped this way. Stick movement is left out, so a
  // drifting axis does not count as a press.
  if (screen() == Screen::SPLASH && splash_video && splash_video->is_playing() &&
      e.type != engine::InputType::PAD_AXIS && map.event_is_action_pressed(e, "ui_accept")) {
    _skip_splash();
    return handled();
  }
  auto* hooks = dynamic_cast<framework::MenuGameHooks*>(game());
  if (screen() == Screen::PAUSE && hooks && hooks->book_is_pause() &&
      e.type == engine::InputType::KEY && e.pressed && !e.echo) {
    const int key = game::Controls::command_key(e);
    TitlePlay* play = _play();
    // B and E close the book, but not while a text field has the focus, where they are letters
    // being typed. Echoes were ruled out above, so a key held down does not close it by repeating.
    if ((key == engine::KEY_B || key == engine::KEY_E) && !(play && play->text_focused())) {
      _resume();
      return handled();
    }
    if (key == engine::KEY_F1) {
      hooks->change_book_page("操作");
      return handled();
    }
  }
  // While the delete dialog is open, events go neither to the slot page nor to the shell, so
  // cancel cannot close the page beneath it.
  if (delete_dialog_ && delete_dialog_->visible()) return;
  if (slot_page_ && e.type != engine::InputType::PAD_AXIS &&
      map.event_is_action_pressed(e, "ui_cancel")) {
    close_slots();
    return handled();
  }
  GameMenuShell::_unhandled_input(e);
}

// --- Touch answers -------------------------------------------------------------------------------

game::SceneControls* TitleScreen::_game_controls() const {
  // Null both without a game and for a game that lacks this interface; the touch answers below
  // then fall back to their defaults.
  return dynamic_cast<game::SceneControls*>(game());
}

// Outside play the menus need just a pointer, so the answer is true without asking the game.
// During play the game decides, and with no answer it is false.
bool TitleScreen::pointer_only_menu() const {
  if (screen() != Screen::PLAY) return true;
  game::SceneControls* g = _game_controls();
  return g && g->pointer_only_menu();
}

std::optional<std::string> TitleScreen::touch_context() const {
  game::SceneControls* g = _game_controls();
  // An answer from the game wins; with no game or no answer the context is "village".
  if (auto c = g ? g->touch_context() : std::nullopt) return c;
  return std::string("village");
}

std::optional<bool> TitleScreen::touch_has_roll() const {
  game::SceneControls* g = _game_controls();
  // An undecided answer from the game counts as no, so this screen passes on a definite value.
  return g ? g->touch_has_roll().value_or(false) : false;
}

std::optional<bool> TitleScreen::touch_has_zoom() const {
  // Zoom is tied to play itself: a paused game that supports it still gets false here, unlike
  // roll, flip, cast and craft.
  if (screen() != Screen::PLAY) return false;
  game::SceneControls* g = _game_controls();
  return g ? g->touch_has_zoom().value_or(false) : false;
}

std::optional<bool> TitleScreen::touch_has_flip() const {
  game::SceneControls* g = _game_controls();
  return g ? g->touch_has_flip().value_or(false) : false;
}

std::optional<bool> TitleScreen::touch_has_cast() const {
  game::SceneControls* g = _game_controls();
  return g ? g->touch_has_cast().value_or(false) : false;
}

std::optional<std::string> TitleScreen::touch_tool_caption() const {
  game::SceneControls* g = _game_controls();
  if (auto c = g ? g->touch_tool_caption() : std::nullopt) return c;
  return std::string("INPUT_TOOL_BUTTON");
}

std::optional<bool> TitleScreen::touch_has_menu() const {
  if (!game()) return false;
  game::SceneControls* g = _game_controls();
  // The default is the reverse of the other buttons: a running game has a menu unless it says
  // otherwise.
  return g ? g->touch_has_menu().value_or(true) : true;
}

std::optional<bool> TitleScreen::touch_has_craft() const {
  game::SceneControls* g = _game_controls();
  return g ? g->touch_has_craft().value_or(false) : false;
}

bool TitleScreen::touch_zoom_by(float ratio) {
  game::SceneControls* g = _game_controls();
  // False tells the caller that the gesture was not used, which holds outside play even when a
  // game is loaded.
  if (screen() != Screen::PLAY || !g) return false;
  return g->touch_zoom_by(ratio);
}

void TitleScreen::touch_zoom(bool closer) {
  if (game::SceneControls* g = _game_controls()) g->touch_zoom(closer);
}

}  // namespace vellmar
