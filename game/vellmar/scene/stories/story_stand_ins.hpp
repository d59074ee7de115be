// Stand-ins for the staged scenes the village scene hands the player to, each marked with the
// subsystem that will build it: the manor stage (story scenes), the morning accounts (village
// management pages) and the manor's workbench and indoor chest (personal pack).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace engine::ui {
class Label;
}

namespace vellmar {

// The guide's figure handed from a staged shot to the village: where she stands and her yaw.
struct StageFigure {
  MapPoint at;
  double yaw = 0.0;
};

class ManorStageLayer;

// The manor stage (stand-in of the story scenes'): its modes, timings, flags and signals, and a
// plain screen layer (a room wash and a caption) that the scene's status line and badge sit on.
// The prologue, the journey and the arrival shot are timed waits until the stage is built.
struct ManorStage {
  static constexpr double BIRTH_SECONDS = 5.0;  // the birth scene, ours until the prologue exists
  static constexpr double COURT_SECONDS = 8.0;  // the audience at court
  static constexpr double SHOT_SECONDS = 4.0;   // each shot of the journey south
  static constexpr double ARRIVAL_SECONDS = 3.0;
  static constexpr double LIE_DOWN = 1.55;  // bed rest: the hero lies down
  static constexpr double EYES_SHUT = 2.41;
  static constexpr double BED_REQUEST_DELAY = 0.25;  // after the eyes shut
  static constexpr double WAKING = 1.87;
  static constexpr double RESCUE_FALL = 3.05;
  static constexpr double RESCUE_LITTER = 4.3;

  // "birth", "court", "intro", "field_visit", "home", "bed_rest", "bed_cancel", "waking",
  // "rescue", or empty.
  std::string mode;
  bool covers_village = false;  // the stage is visible and covers the village
  bool controls_enabled = false;
  bool rescue_indoors = false;
  bool speech_visible = false;  // the stage's speech box
  bool prologue_walk = false;   // the court scene's walk of the prologue
  bool waiting_for_checkpoint = false;
  bool dawn_crow_pending = false;
  bool player_inside = false;  // the hero stands in the room
  bool at_bed = false;         // the hero's mark in the room: the bedside, else the threshold
  double hero_facing = 0.0;
  std::string carried;  // the item shown in the hero's hand
  double room_zoom = 1.0;
  int z_index = 30;
  int shot = 0;  // the shot of the "intro" mode: 1 room and woods, 2 river, 3 village arrival
  double village_clock = 0.0;
  bool in_mountain = false;        // the rescue's fall happened in the mountain
  bool has_outdoor = false;        // the stage shares the village's 3D view
  std::string caption_text;        // the text line at the bottom
  std::vector<std::string> lines;  // the field visit's lines, the current one first
  bool welcome = false;            // the field visit is the opening's welcome
  int gear_syncs = 0;
  engine::ui::Control* layer = nullptr;  // the stage's screen in the scene, once mounted
  // The guide's place at the end of the last field visit; the village takes it and clears the
  // flag.
  static constexpr double TALK_DISTANCE = 0.9;
  StageFigure last_guide_transform;
  bool has_last_guide_transform = false;
  // Whether the guide may stand at a point of the land (the scene's fit test; none: anywhere).
  std::function<bool(MapPoint)> free_point;

  // The bed rest may start (the scene sets it to the simulation's sleep test).
  std::function<bool()> can_begin_bed_rest;
  // The end of the journey's river shot (the scene's `approach_coast`).
  std::function<void()> reached_coast;

  engine::Signal<> journey_started;  // `start_south` ran: the scene announces the new phase
  engine::Signal<> court_opened;     // the birth gave way to the court: announced likewise
  engine::Signal<bool> rest_transition;
  engine::Signal<> exit_requested;
  engine::Signal<> bed_requested;
  engine::Signal<> dawn_revealed;
  engine::Signal<std::string> finished;
  engine::Signal<StageFigure> village_reached;
  engine::Signal<StageFigure> welcome_walk_home;  // the guide's place as the welcome ends
  engine::Signal<> workbench_requested;
  engine::Signal<> chest_requested;

  ManorStage() = default;
  ManorStage(const ManorStage&) = delete;
  ManorStage& operator=(const ManorStage&) = delete;
  ~ManorStage();
  // Adds the stage's screen to the host, hidden.
  void mount(engine::ui::Control& host);
  void set_visible(bool shown);
  bool visible() const { return covers_village; }
  // In "home" mode disabling the controls idles the hero and hides the caption.
  void set_controls_enabled(bool enabled);
  void set_village_clock(double clock) { village_clock = clock; }
  void sync_player_gear() { ++gear_syncs; }
  void show_carried(const std::string& item) { carried = item; }
  void set_caption(const std::string& text);

  void play_birth();
  void start_south();
  // Closes what the stage showed and opens the mode afresh.
  void begin(const std::string& sequence, bool outdoor = false);
  void start_village_arrival();
  void close_stage();
  void open_home(bool bed);
  // The guide walks in from the visitor's point (none: from a free side) to stand TALK_DISTANCE
  // from the hero's point on the village's land, facing the hero, and speaks the lines one by
  // one, each advanced by the player. At the end the stage remembers where she stood.
  void play_field_visit(std::vector<std::string> spoken, bool is_welcome, MapPoint hero,
                        std::optional<MapPoint> visitor = std::nullopt);
  void advance_speech();
  void play_rescue(bool outdoor, bool mountain);
  // The room's marks: the bed starts the rest when the room's controls allow it and the sleep
  // test answers true; the exit, the workbench and the chest raise their signals.
  bool begin_bed_rest();
  // Before the eyes are shut the player may get up again.
  bool cancel_bed_rest();
  void request_exit();
  void request_workbench();
  void request_chest();
  // One frame of the stage's animation; nothing moves while the dawn checkpoint is awaited.
  void tick(double dt);
  double elapsed() const { return t_; }

 private:
  void _enter(const std::string& next);
  StageFigure talk_;  // where the guide stands in the field visit
  double t_ = 0.0;
  bool woke_ = false;  // the current waking has raised its crow (or had none)
};

// The morning accounts statement (stand-in of the village management pages'): a sheet with the
// previous day's cash report that pauses the game until it is dismissed.
class MorningAccounts : public engine::ui::Control {
 public:
  MorningAccounts();
  engine::ui::Label* body = nullptr;
  void open(const engine::Value& cash_yesterday);
  void dismiss();
  int opened = 0;

 protected:
  void _gui_input(engine::InputEvent& event) override;

 private:
  bool paused_ = false;  // this sheet paused the game
};

// The manor's workbench and indoor chest (stand-ins of the personal pack's): which mode the pack
// was opened in; the pack page itself is its own issue's.
struct ManorPack {
  std::string mode;  // "workbench", "indoor_chest", or empty while closed
  int opened = 0;
  void open_workbench() { mode = "workbench", ++opened; }
  void open_indoor_chest() { mode = "indoor_chest", ++opened; }
  void close() { mode.clear(); }
  bool visible() const { return !mode.empty(); }
};

}  // namespace vellmar
