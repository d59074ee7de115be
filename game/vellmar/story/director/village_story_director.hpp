// The village story director: plays a system story in the open village where the player stands
// (a figure for each cast member in a half ring round the player, the letterbox for the great
// moments, the lines in a dialogue box of its own, figures and camera turned to the speaker; at
// the end the town bonds, the visitors' walk off and everything hidden given back), the guide's
// turnback of a player leaving the village too early, the village scene's screen fade and the
// walk off of the visitors the scene sends away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <nlohmann/json.hpp>  // the records are held by value
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/ui/control.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/town/stage/cast_dress.hpp"

namespace engine {
class Tween;
struct MeshData;
namespace ui {
class ColorRect;
}
}  // namespace engine

namespace framework {
class DialogueBox;
}

namespace vellmar {

class Actor;
class Village;
class VillageFigure;
class VillageScene;
struct FigureWalk;

// A figure the director holds, told apart from one freed meanwhile by others.
struct HeldFigure {
  VillageFigure* node = nullptr;
  std::weak_ptr<void> alive;
  HeldFigure() = default;
  explicit HeldFigure(VillageFigure* figure);
  bool exists() const;
  VillageFigure* get() const { return exists() ? node : nullptr; }
};

// One visitor walking off after a scene.
struct DepartingVisitorRecord {
  HeldFigure node;
  std::string aid;             // its cast id
  std::int64_t resident = -1;  // the resident whose figure it stands in for, -1 for none
  std::vector<MapPoint> path;  // ground points to walk through, the first the visitor's start
  std::size_t index = 0;       // the last point of `path` reached
};

// Where the guide runs from and stops, and where she and the player walk back.
struct TurnbackPoints {
  MapPoint approach_from, approach_to;
  MapPoint retreat_player_from, retreat_player_to;
  MapPoint retreat_duvivo_from, retreat_duvivo_to;
};

class VillageStoryDirector : public engine::ui::Control {
 public:
  static constexpr int DRAW_ORDER = 42;
  static constexpr float BAR_HEIGHT = 36.0f;
  static constexpr double BARS_IN = 0.52, BARS_OUT = 0.42;
  static constexpr double FADE_OUT = 0.44, FADE_IN = 0.52, FADE_HOLD = 0.14;
  static constexpr double END_FADE_OUT = 0.4, END_FADE_IN = 0.48;
  static constexpr double GUIDE_NEAR = 2.4, GUIDE_CLOSE = 0.65;
  static constexpr double HANDOVER = 0.35;  // a guide or visitor this near its place is swapped back
  static constexpr double TOWN_TRAIL_X = -4.4;
  static constexpr double GONE = 10.5;       // a townsperson this far from the player is gone
  static constexpr double NORTH_ROW = 30.0;  // the guide ending beyond it leaves north
  static constexpr double STEP_CAP = 0.075;  // the longest frame a walker moves by
  static constexpr std::string_view DEFAULT_PLAYER_NAME = "阿禾";

  VillageStoryDirector();
  ~VillageStoryDirector() override;

  // Makes the layers inside the scene and connects the dialogue box; hidden until it plays.
  void setup(VillageScene& owner_game);

  // Plays a story record; `done` is called when it has ended. Ignored while active and for an
  // empty record.
  void play_story(const engine::Value& story, std::function<void()> done = {});
  // One frame of the scene being played; nothing while not active.
  void tick(double delta);
  // While active and the box shows: completes the typing of the line, else goes on.
  void cancel_or_advance();
  // Fades to black, calls `on_black`, holds, fades back and calls `on_done`; without a display
  // both are called at once.
  void fade_transition(std::function<void()> on_black, std::function<void()> on_done = {},
                       double fade_out_sec = FADE_OUT, double fade_in_sec = FADE_IN);
  // A new standing figure for a cast entry at the ground point.
  VillageFigure* _spawn_actor(const engine::Value& spec, MapPoint at);
  // Sends the figure walking off (or hands it back to its resident at once): true; false when
  // no way leads off.
  bool depart_actor(VillageFigure* node, const std::string& aid, std::int64_t resident = -1);
  void tick_departing(double delta);
  void clear_departing();
  // The guide's turnback of a player leaving by "town" or "coast".
  void start_turnback(const std::string& exit_kind, const engine::Value& story);

  // --- Where the cast and the turnback stand (no scene needed) --------------------------------
  // The i-th spot of the ring round p before it is moved onto a free cell.
  static MapPoint ring_candidate(MapPoint p, int i);
  // What the opening pair's spots ask of the ground at a point.
  struct SpotGround {
    std::function<bool(MapPoint)> on_land;  // its rounded cell lies on the land
    std::function<bool(MapPoint)> fits;     // the avatar may stand there
    std::function<bool(MapPoint)> dry;      // not at the water's edge
    std::function<bool(MapPoint)> bare;     // no natural resource in its cell
  };
  // The opening pair's spots round p: at most two, in the order tried.
  static std::vector<MapPoint> opening_spots(MapPoint p, const SpotGround& ground);
  static TurnbackPoints turnback_points(const std::string& exit_kind, MapPoint player,
                                        MapPoint guide, bool guide_visible);
  // The covered fraction and the speed fraction of a move that speeds up, cruises and slows.
  static std::pair<double, double> _trapezoid_sample(double elapsed, double duration, double accel,
                                                     double decel);

  // --- Notices ------------------------------------------------------------------------------
  engine::Signal<std::string> finished;  // a story's or turnback's id at its end

  // --- State --------------------------------------------------------------------------------
  bool active = false;
  std::string mode;
  bool fading = false;
  std::string current_id;
  engine::Value current_story = engine::Value::object();
  std::function<void()> on_complete;
  std::vector<std::pair<std::string, HeldFigure>> spawned;  // cast id -> figure, in staging order
  std::string active_speaker;
  bool hidden_duvivo = false;
  std::vector<std::pair<engine::ui::Control*, std::weak_ptr<void>>> hidden_hud;
  std::vector<std::int64_t> hidden_residents;
  std::map<std::string, std::int64_t> hidden_resident_map;
  std::vector<DepartingVisitorRecord> departing_visitors;
  // The scene's walk of the guide north, while it runs (the scene sets and clears it).
  FigureWalk* duvivo_recede = nullptr;
  // The participants the dialogue box was last given.
  framework::DialogueParticipants participants;
  // The turnback's.
  std::string turnback_exit;
  HeldFigure duvivo_runner;
  MapPoint approach_from, approach_to;
  MapPoint retreat_player_from, retreat_player_to;
  MapPoint retreat_duvivo_from, retreat_duvivo_to;
  double phase_elapsed = 0.0, phase_duration = 0.0, phase_accel = 0.0, phase_decel = 0.0;

  // --- What it reads of the platform and the town (tests give their own) ---------------------
  std::function<bool()> has_display;  // the platform draws frames
  TownWardrobe wardrobe = TownWardrobe::town();
  GearDressing gear;  // the profession gear's dressing

  // --- Its layers -----------------------------------------------------------------------------
  framework::DialogueBox* dialogue() const { return dialogue_; }
  engine::ui::ColorRect* top_bar() const { return top_bar_; }
  engine::ui::ColorRect* bottom_bar() const { return bottom_bar_; }
  engine::ui::ColorRect* curtain() const { return curtain_; }
  float bar_height() const { return bar_height_; }
  // The figure under a cast id, none when it has none (or it was freed).
  VillageFigure* figure(const std::string& id) const;

 private:
  Village& sim() const;
  MapPoint player_point() const;
  double player_facing() const;
  void set_player_facing(double yaw);
  void _raise();
  void _stage(MapPoint p, const std::vector<MapPoint>& spots);
  void _first_line();
  void _on_speaker(const std::string& id);
  void _on_finished();
  void _tick_story(double delta);
  void _tick_approach(double delta);
  void _tick_talk(double delta);
  void _tick_retreat(double delta);
  void _begin_talk();
  void _begin_retreat();
  void _finish_all();
  void _finish_turnback();
  void _camera(double delta, bool snap);
  void _sync_figures(double delta);
  void _clear_spawned();
  void _hide_hud();
  void _show_hud();
  void _set_bars(bool shown);
  void _set_bar_height(float h);
  void _hide_duplicate_resident(const std::string& name, const std::string& id);
  void _show_resident(std::int64_t resident);
  void _show_guide(bool shown);
  // The ring's spots; none on a point `kept` for someone (the guide standing where she is).
  std::vector<MapPoint> _ring(MapPoint p, int n, const std::vector<MapPoint>& kept = {}) const;
  // The nearest free cell centre to the candidate that no earlier spot holds.
  MapPoint _free_spot(MapPoint candidate, const std::vector<MapPoint>& taken) const;
  std::vector<MapPoint> _waypoints(MapPoint s, const std::string& aid, std::int64_t resident) const;
  void _remember(const std::string& id, VillageFigure* figure);
  std::string _player_name() const;

  VillageScene* game_ = nullptr;
  framework::DialogueBox* dialogue_ = nullptr;
  engine::ui::ColorRect* top_bar_ = nullptr;
  engine::ui::ColorRect* bottom_bar_ = nullptr;
  engine::ui::ColorRect* curtain_ = nullptr;
  float bar_height_ = 0.0f;
  std::shared_ptr<engine::Tween> bars_tween_, fade_tween_;
};

}  // namespace vellmar
