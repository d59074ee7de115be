// The village scene's state: its components, the tool and alert properties, the style shortcuts
// pages use through the `game` handle, and its place in the program's scene library.
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/quests/today_journal.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/ui/settings/duvivo_notes.hpp"

#include <algorithm>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"
#include "framework/frontend/scene_library.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/life/world_ambience.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Implements the scene's shared state and the small UI helpers its pages draw with. The
// constructor makes a village, a world and an ambience, so the accessors have something to work on
// before a village is installed; `install` later swaps the village and re-points what depends on
// it. Widgets and the view are held as raw pointers that may still be null, so the setters test
// them before use. The static helpers build or restyle labels, buttons and panels, handing each
// new control to its parent and returning a plain pointer. Registration lets the scene library
// create the scene by path.
const engine::Color VillageScene::INK = HudArt::INK;

const std::array<BookPage, 11> VillageScene::PAGES = {{
    {"行囊", "BOOK_PACK_TITLE"},
    {"营造", "BOOK_BUILD_TITLE"},
    {"任务", "BOOK_QUESTS_TITLE"},
    {"乡民", "BOOK_PEOPLE_TITLE"},
    {"科技", "BOOK_RECIPES_TITLE"},
    {"地图", "BOOK_MAP_TITLE"},
    {"历法", "BOOK_CALENDAR_TITLE"},
    {"日报", "BOOK_REPORTS_TITLE"},
    {"操作", "BOOK_CONTROLS_TITLE"},
    {"设置", "MENU_SETTINGS"},
    {"退出", "BOOK_EXIT_HEADING"},
}};

// Each value must match an id in `PAGES` exactly, so a renamed page id has to change in both
// tables. The transparent comparator lets a key be looked up from a string view without building a
// string.
const std::map<std::string, std::string, std::less<>> VillageScene::PAGE_BINDINGS = {
    {"J", "任务"}, {"M", "地图"}, {"N", "营造"}, {"H", "乡民"}, {"R", "日报"}, {"T", "科技"},
};

std::function<std::unique_ptr<framework::GameMenuShell>()> VillageScene::menu_shell_factory;

VillageScene::VillageScene()
    : Control("VillageScene"),
      sim_(std::make_unique<Village>()),
      world(std::make_unique<World>()),
      world_ambience(std::make_unique<WorldAmbience>()) {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  movement = [] { return game::Controls::movement(); };
  bind_placement_rules();
  // The beds and the night calls sound through the view's sounds.
  world_ambience->bed = [this](std::string_view bed, double level) {
    // The view is tested on each call because this callback is set while `view3d` is still null.
    // Capturing `this` works because the scene owns the ambience that holds the callback.
    if (view3d) view3d->ambience_bed(bed, level);
  };
  world_ambience->call = [this](std::string_view cue, SoundPoint at) {
    if (view3d) view3d->ambience_call(cue, {float(at.x), float(at.y), float(at.z)});
  };
  set_process(true);
}

// The guide's notes stop asking this scene for her portrait.
VillageScene::~VillageScene() { DuvivoNotes::guide_picture = nullptr; }

// Takes ownership of the new village and destroys the previous one, so references obtained earlier
// through `sim()` end here. Once the scene is assembled the argument must not be null, since it is
// dereferenced for the world's set-up.
void VillageScene::install(std::unique_ptr<Village> village) {
  sim_ = std::move(village);
  // The stage keeps a raw pointer to the village, so it is re-pointed even when the scene is not
  // assembled yet and the rest is skipped.
  if (manor_stage) manor_stage->sim = sim_.get();
  if (!assembled_) return;
  world->setup(*sim_);
  bind_item_card();
}

engine::ui::Control* VillageScene::drawer() const { return drawer_panel; }

void VillageScene::set_tool(const std::string& value) {
  // Judged on the outgoing tool, which is why `tool_` is assigned last. Switching from one road
  // kind to another therefore also drops the planned road.
  const bool was_road = std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), tool_) !=
                        Village::ROAD_KINDS.end();
  if (value != tool_ && was_road) {
    world->road.clear();
    ++road_plan_resets;
  }
  if (value != tool_) {
    if (field_removal) field_removal->reset();
    // Counts the tool change even when there is no field shortcut to reset.
    ++removal_prompt_resets;
  }
  // This runs even when the same tool is set again, so a caller that wants the granary preview
  // must raise the flag after calling `set_tool`.
  world->preview_granary = false;
  tool_ = value;
}

int VillageScene::bridge_start() const { return world->bridge_start; }
void VillageScene::set_bridge_start(int site) { world->bridge_start = site; }

const std::string& VillageScene::alert_text() const { return alert_; }

void VillageScene::set_alert(const std::string& text) {
  // The text is kept here first, so `alert_text` answers correctly even before the label exists.
  alert_ = text;
  if (alert_label) alert_label->set_text(text);
}

// --- Style shortcuts -----------------------------------------------------------------------------

std::shared_ptr<const engine::ui::StyleBox> VillageScene::style(engine::Color background,
                                                                engine::Color border, float pad) {
  auto box = std::make_shared<engine::ui::StyleBox>();
  box->bg_color = background;
  box->border_color = border;
  box->border_width = 1.0f;
  box->corner_radius = 4.0f;
  // The second margin is 0.65 of the first: the default pad of 6 gives 6 and 3.9.
  box->set_content_margins(pad, 0.65f * pad);
  return box;
}

engine::ui::Label* VillageScene::decorate(engine::ui::Label* label, float size,
                                          engine::Color colour) {
  label->add_theme_font_size_override("font_size", size);
  label->add_theme_color_override("font_color", colour);
  label->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  return label;
}

engine::ui::Label* VillageScene::text_line(engine::ui::Control* parent, std::string text,
                                           float size, engine::Color colour) {
  auto label = std::make_unique<engine::ui::Label>("TextLine", std::move(text));
  label->set_autowrap(true);
  return decorate(parent->add_child(std::move(label)), size, colour);
}

// Restyles `existing` when one is given, leaving `parent` unused; otherwise makes a button and
// adds it to `parent`. `made` owns a new button until it is handed over at the end, while `b`
// stays valid as the returned pointer.
engine::ui::Button* VillageScene::button(engine::ui::Control* parent, std::string title,
                                         std::function<void()> action, std::string tip,
                                         engine::ui::Button* existing, bool shadow) {
  engine::ui::Button* b = existing;
  std::unique_ptr<engine::ui::Button> made;
  if (!b) {
    made = std::make_unique<engine::ui::Button>("Button");
    b = made.get();
  }
  b->set_text(std::move(title));
  b->set_tooltip_text(std::move(tip));
  b->add_theme_font_size_override("font_size", 15);
  HudArt::dress_button(b, false, {8, 4}, shadow);
  // An empty action connects nothing, so an existing button can be restyled without touching its
  // handlers.
  if (action) b->pressed.connect(std::move(action));
  if (made) parent->add_child(std::move(made));
  return b;
}

// `background` is not painted; its brightness only chooses between the dark and the light frame.
// As with `button`, an existing panel is restyled in place and not added to `parent`.
engine::ui::PanelContainer* VillageScene::panel(engine::ui::Control* parent,
                                                engine::Color background,
                                                engine::ui::PanelContainer* existing) {
  engine::ui::PanelContainer* p = existing;
  std::unique_ptr<engine::ui::PanelContainer> made;
  if (!p) {
    made = std::make_unique<engine::ui::PanelContainer>("Panel");
    p = made.get();
  }
  // Weighted brightness of the colour, ignoring alpha. With channels taken as n/255, the default
  // 0xF0EAD7 gives about 0.92 and so the paper frame; black gives 0 and the night frame.
  const float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
  p->add_theme_stylebox_override(
      "panel", HudArt::frame(luminance < 0.3f ? HudArt::NIGHT : HudArt::PAPER, {14, 8}));
  if (made) parent->add_child(std::move(made));
  return p;
}

engine::ui::VBoxContainer* VillageScene::ledger_section(engine::ui::Control* parent,
                                                        std::string caption) {
  return SheetKit::card(parent, std::move(caption), false, {16, 12});
}

// The rectangle is measured from the preset's anchors, not from the parent's top left corner.
// Anchored top right, x = -118 with width 100 gives offsets -118 and -18, ending 18 units inside
// the right edge. With a preset that stretches, the size is no longer the control's own size.
void VillageScene::floating(engine::ui::Control* control, engine::ui::LayoutPreset preset,
                            engine::ui::Rect2 rect) {
  control->set_z_index(9);
  // The anchors come first, so the four offsets written below are the ones that stand.
  control->set_anchors_preset(preset);
  control->set_offset(engine::ui::SIDE_LEFT, rect.position.x);
  control->set_offset(engine::ui::SIDE_TOP, rect.position.y);
  control->set_offset(engine::ui::SIDE_RIGHT, rect.position.x + rect.size.x);
  control->set_offset(engine::ui::SIDE_BOTTOM, rect.position.y + rect.size.y);
}

// --- Pad and touch -------------------------------------------------------------------------------

// --- Registration --------------------------------------------------------------------------------

void register_village_scene(const std::string& path) {
  // Both steps are deferred: registering builds no scene, and each `instantiate` call makes a
  // fresh one. The path is captured by value because the lambda outlives this call.
  framework::SceneLibrary::shared().add(path, [path] {
    auto packed = std::make_shared<framework::PackedScene>();
    packed->path = path;
    packed->instantiate = [] { return std::make_unique<VillageScene>(); };
    return framework::PackedSceneRef(packed);
  });
}

}  // namespace vellmar
