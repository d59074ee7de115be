// What a test script's checkpoint records of the running program: the state line a player could
// read off the screen (day, clock, copper, the screen shown, the quest tracked) and the window
// positions of the buttons a click would reach now, so a script aims by name, never by pixels.
#include "game/app/checkpoint_record.hpp"
#include "game/app/checkpoint_places.hpp"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/value.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/touch_controls.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/till_hand_guide.hpp"
#include "game/vellmar/ui/militia/battle_report.hpp"
#include "game/vellmar/village/village.hpp"

namespace game {

namespace {

const char* shell_screen(framework::GameMenuShell::Screen screen) {
  using Screen = framework::GameMenuShell::Screen;
  switch (screen) {
    case Screen::SPLASH: return "splash";
    case Screen::TITLE: return "title";
    case Screen::LOADING: return "loading";
    case Screen::PLAY: return "play";
    case Screen::PAUSE: return "pause";
    case Screen::SETTINGS: return "settings";
  }
  return "?";
}

std::string clock_text(double fraction) {
  const int minutes = static_cast<int>(std::floor(fraction * 24.0 * 60.0)) % (24 * 60);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

// Buttons a press at their centre would reach now: shown, enabled, topmost there.
void collect_buttons(const engine::ui::Gui& gui, engine::Node* node,
                     std::vector<engine::CheckpointRecord::Target>& out,
                     std::map<std::string, int>& seen) {
  for (std::size_t i = 0; i < node->child_count(); ++i) {
    engine::Node* child = node->child(i);
    auto* control = dynamic_cast<engine::ui::Control*>(child);
    if (control && !control->is_visible_in_tree()) continue;
    // The touch overlay draws its buttons itself: each is a target by its caption's key
    // ("INPUT_PANEL"), at its centre on the interface's canvas, taken to window pixels as the
    // interface's buttons are.
    // They are drawn, so shown, only while touch is the way the player plays.
    const auto* touch = dynamic_cast<const TouchControls*>(child);
    if (touch && Controls::mode() == Controls::TOUCH) {
      const engine::ui::vec2 origin = touch->global_drawn_rect().position;
      for (const TouchControls::ButtonPlace& place : touch->buttons()) {
        const int n = ++seen[place.caption];
        out.push_back({n == 1 ? place.caption : place.caption + "#" + std::to_string(n),
                       (origin + place.centre) * gui.scale() + gui.canvas_offset()});
      }
    }
    auto* button = dynamic_cast<engine::ui::BaseButton*>(child);
    // A button left with its class's name is known by its text (a book's page tabs).
    std::string own = button ? button->name() : std::string();
    if (auto* text_button = dynamic_cast<engine::ui::Button*>(child);
        text_button && own == "Button" && !text_button->text().empty()) {
      own = text_button->text();
      for (char& c : own)
        if (c == ' ') c = '_';
    }
    if (button && !button->disabled() && !own.empty()) {
      if (const std::optional<engine::ui::vec2> at = button_target(gui, *button)) {
        // A second button of one name is "name#2", and so on, in the tree's order.
        const int n = ++seen[own];
        out.push_back({n == 1 ? own : own + "#" + std::to_string(n), *at});
      }
    }
    collect_buttons(gui, child, out, seen);
  }
}

// Whether `node` is `root` or under it, by address alone (it may point at a freed node).
bool in_tree(engine::Node* root, const void* node) {
  if (!root) return false;
  if (root == node) return true;
  for (std::size_t i = 0; i < root->child_count(); ++i)
    if (in_tree(root->child(i), node)) return true;
  return false;
}

// Places of the running village a player points at, while each shows on screen: "player", the
// avatar's feet; "quest", the spot the tracked quest's marker points at; "hand", the lot the
// tilling lesson's hand taps on; "door" and "mailbox", the manor's gate and its mailbox;
// "town_road" and "coast_road", where the roads to the market town and the coast leave; in the
// manor's room its marks: "bed", "workbench", "exit", "chest".
void collect_world(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                   std::vector<engine::CheckpointRecord::Target>& out) {
  // The coastal watch covers the village from its beacon to its march home, and the battle
  // report after it: each takes the presses there itself (a press beside the report closes it).
  if (scene.coastal_watch && scene.coastal_watch->is_visible_in_tree()) return;
  if (scene.battle_report && scene.battle_report->is_visible_in_tree()) return;
  vellmar::ManorStage* room = scene.manor_stage;
  const bool in_room = room && room->visible() && room->mode == "home";
  if (const vellmar::IsometricView* view = scene.view3d;
      view && view->is_visible_in_tree() && !scene.story_playing() && !in_room) {
    const auto place = [&](const char* name, vellmar::MapPoint p) {
      if (const auto seen = view->project({p.x, view->actor_height(p), p.y})) {
        const engine::ui::vec2 at = window_point(gui, *view, *seen);
        if (on_window(gui, at, *view)) out.push_back({name, at});
      }
    };
    place("player", scene.pioneer.point());
    place("door", scene.manor_gate());
    place("mailbox", scene.manor_mailbox_point());
    place("town_road", {-3.8, 7.5});
    place("coast_road", vellmar::Land::COAST_ENTRANCE);
  }
  if (in_room && room->viewport_panel && room->viewport_panel->is_visible_in_tree()) {
    const engine::ui::vec2 size = room->viewport_panel->size();
    for (const vellmar::ManorStage::Mark& mark : vellmar::ManorStage::MARKS) {
      engine::Vec2 seen;
      const engine::Vec3 floor{float(mark.x * vellmar::ManorStage::ROOM_SCALE), 0.0f,
                               float(mark.z * vellmar::ManorStage::ROOM_SCALE)};
      if (!engine::world_to_screen(room->lens, floor, size.x, size.y, seen)) continue;
      const engine::ui::vec2 at = window_point(gui, *room->viewport_panel, {seen.x, seen.y});
      if (on_window(gui, at, *room->viewport_panel)) out.push_back({std::string(mark.name), at});
    }
  }
  // The marker's host is the one it was handed this frame, which may have been freed since (a
  // floor left for home): it is read only while still in the tree.
  const auto& marked = scene.waypoint_shown;
  if (scene.waypoint && scene.waypoint->active && !scene.waypoint->is_offscreen && marked.host &&
      !marked.behind && scene.tree() && in_tree(scene.tree()->root(), marked.host) && marked.host->is_visible_in_tree()) {
    const engine::ui::vec2 at = window_point(gui, *marked.host, marked.point);
    if (on_window(gui, at, *marked.host)) out.push_back({"quest", at});
  }
  // The hand is drawn over the village view, which takes the press.
  if (const vellmar::TillHandGuide* hand = scene.till_guide;
      hand && scene.view3d && hand->is_active() && hand->is_visible_in_tree()) {
    const engine::ui::vec2 at = window_point(gui, *hand, hand->point);
    if (on_window(gui, at, *scene.view3d)) out.push_back({"hand", at});
  }
}

}  // namespace

engine::ui::vec2 window_point(const engine::ui::Gui& gui, const engine::ui::Control& host,
                              engine::ui::vec2 local) {
  return (host.global_rect().position + local) * gui.scale() + gui.canvas_offset();
}

std::optional<engine::ui::vec2> button_target(const engine::ui::Gui& gui,
                                              const engine::ui::BaseButton& button) {
  const engine::ui::Rect2 r = button.global_rect();
  const engine::ui::vec2 centre = r.position + r.size * 0.5f;
  const engine::ui::Control* top = gui.control_at(centre);
  if (!top || (top != &button && !button.is_ancestor_of(top))) return std::nullopt;
  return centre * gui.scale() + gui.canvas_offset();
}

bool on_window(const engine::ui::Gui& gui, engine::ui::vec2 at, const engine::ui::Control& host) {
  const engine::ui::vec2 size = gui.window_size();
  if (at.x < 0.0f || at.y < 0.0f || at.x >= size.x || at.y >= size.y) return false;
  const engine::ui::Control* top = gui.control_at(gui.to_canvas(at));
  return !top || top == &host || host.is_ancestor_of(top) || top->is_ancestor_of(&host) ||
         top->mouse_filter() != engine::ui::MouseFilter::STOP;
}

void record_checkpoint(engine::SceneTree& tree, const framework::GameMenuShell* shell,
                       engine::CheckpointRecord& out) {
  std::string screen = shell ? shell_screen(shell->screen()) : "none";
  if (const auto* title = dynamic_cast<const vellmar::TitleScreen*>(shell);
      title && title->creator() && title->screen() == framework::GameMenuShell::Screen::TITLE)
    screen = "creator";
  std::string day = "-", clock = "-", copper = "-", quest = "-";
  auto* scene = shell ? dynamic_cast<vellmar::VillageScene*>(shell->game()) : nullptr;
  if (scene && scene->sim_) {
    const vellmar::Village& v = *scene->sim_;
    day = std::to_string(v.day);
    clock = clock_text(v.clock);
    copper = std::to_string(v.copper);
    if (const engine::Value* book = engine::find(v.player, "quests")) {
      const std::string tracked = engine::get_text(*book, "tracked");
      if (!tracked.empty()) quest = tracked;
    }
    if (!scene->tab.empty()) screen += ":book-" + scene->tab;
  }
  out.state = "day=" + day + " clock=" + clock + " copper=" + copper + " screen=" + screen +
              " quest=" + quest;
  if (const engine::ui::Gui* gui = engine::ui::Gui::of(&tree)) {
    std::map<std::string, int> seen;
    collect_buttons(*gui, tree.root(), out.targets, seen);
    if (const auto* title = dynamic_cast<const vellmar::TitleScreen*>(shell))
      collect_title(*gui, *title, out.targets);
    if (scene && scene->sim_) collect_lesson_places(*gui, *scene, out.targets);
    if (scene && scene->sim_ && shell->screen() == framework::GameMenuShell::Screen::PLAY) {
      collect_world(*gui, *scene, out.targets);
      collect_town(*gui, *scene, out.targets);
      collect_map(*gui, *scene, out.targets);
      collect_mountain(*gui, *scene, out.targets);
      collect_pack(*gui, *scene, out.targets);
      collect_village(*gui, *scene, out.targets);
    }
  }
}

}  // namespace game
