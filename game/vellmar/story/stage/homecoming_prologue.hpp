// The prologue director's timings and the pieces it computes without the stage: the baby's cry,
// the title cards' fades, how long a line is acted, and the name prompt's editing rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"
#include "engine/render/world.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "game/vellmar/story/opening_beats.hpp"
#include "game/vellmar/story/stage/court_walk.hpp"

namespace engine {
namespace ui {
class Label;
}
}  // namespace engine

namespace vellmar {

class Actor;
namespace view {
class ActorOcclusion;
}
class ManorStage;
class NamePrompt;
class StoryPose;

class HomecomingPrologue {
 public:
  HomecomingPrologue();
  ~HomecomingPrologue();
  HomecomingPrologue(const HomecomingPrologue&) = delete;
  HomecomingPrologue& operator=(const HomecomingPrologue&) = delete;

  // An actor's walking pace, units per second.
  static constexpr double WALK = 0.88;
  // A title card's time on screen; it cannot be cut short.
  static constexpr double CARD_SECONDS = 2.0;
  static constexpr int CARD_FONT = 32, LAST_CARD_FONT = 34;
  // The black cover: a narration's fade in and its settle, a dissolve's fade out, hold and fade
  // in, and the court's lift from black after the last card.
  static constexpr double BLACK_FADE = 0.62, BLACK_SETTLE = 0.12;
  static constexpr double DISSOLVE_OUT = 0.58, DISSOLVE_HOLD = 0.16, DISSOLVE_IN = 0.65;
  static constexpr double COURT_FROM_BLACK = 0.78;
  // A line is acted for 0.14 s a character, never less than 1.4 s.
  static constexpr double LINE_MIN = 1.4, LINE_PER_CHARACTER = 0.14;
  // Sound levels in dB: the cry, the pouring water and the rain at the window by default.
  static constexpr double CRY_DB = -9.0, POUR_DB = -14.0, RAIN_DB = -13.0;
  static constexpr double SEA_AMOUNT = 0.86;
  static constexpr std::string_view CRY_CLIP = "opening_cry";
  static constexpr std::string_view POUR_CLIP = "assets/vellmar/audio/pour_water";
  // The cry: one second of mono 16-bit samples.
  static constexpr int CRY_RATE = 22050, CRY_SAMPLES = 22050;
  // The name prompt takes at most this many characters, the pack's name limit.
  static constexpr std::size_t NAME_LIMIT = 12;
  static constexpr int PAD_COLUMNS = 9;
  static constexpr float PAD_KEY_W = 36.0f, PAD_KEY_H = 34.0f;

  // The birth set's people and points (stage space unless said otherwise).
  static constexpr int MOTHER_SEED = 19, MIDWIFE_SEED = 43, FATHER_SEED = 27, BABY_SEED = 19;
  static constexpr engine::Vec3 MIDWIFE_AT{-1.09f, 0.007f, 0.63f};
  static constexpr engine::Vec3 SPARE_LAMP_AT{-0.52f, 0.31f, -0.59f};  // set space
  static constexpr std::array<engine::Vec3, 2> TO_BED{
      {{-0.36f, 0.007f, 0.34f}, {-0.65f, 0.007f, 0.04f}}};
  static constexpr engine::Vec3 MIDWIFE_OUT{-0.32f, 0.007f, 0.76f};
  static constexpr engine::Vec3 BIRTH_AIM{-0.23f, 0.18f, -0.24f};
  static constexpr float BIRTH_CAMERA = 3.35f;

  // --- The director ----------------------------------------------------------------------------
  std::vector<OpeningBeats::BeatRecord> beats;  // the running copy of the current list
  std::size_t cursor = 0;
  engine::ui::Label* card = nullptr;  // the title card on screen
  double card_time = 0.0;             // its seconds left
  std::string card_cue;
  bool fading = false;
  NamePrompt* naming = nullptr;
  bool birth_sound_started = false;
  bool raining = false;  // the rain ambience plays for this scene
  bool shore_heard = false;  // the sea ambience plays for this scene
  std::unique_ptr<Actor> father, mother, elder, baby;
  // The one running timed sequence (a walk, a fade, a dissolve): steps of a length, each
  // applying its progress and then its end; it advances with the director's frame.
  struct DirectionStep {
    double seconds = 0.0;
    std::function<void(double)> during;
    std::function<void()> after;
  };
  std::vector<DirectionStep> direction;
  double direction_time = 0.0;  // into the first step
  bool directing() const { return !direction.empty(); }
  engine::NodeId spare_lamp = 0, wick = 0, mother_pivot = 0, baby_pivot = 0;
  // The sounds go through the scene's sound module (unset: silent): a packaged clip by path, a
  // made clip under its cue id, and an ambience by id and amount.
  std::function<void(std::string_view path, double db)> play_clip;
  std::function<void(std::string_view id, const std::vector<std::int16_t>& samples, double db)>
      play_made;
  std::function<void(std::string_view id, double amount)> ambience;
  // What begins after the last birth card (the court; unset: the stage's journey south).
  std::function<void(ManorStage&)> court_begins;

  // --- The court ---
  bool walking = false;    // the walk beat runs
  bool waiting = false;    // a courtyard place's description is open
  bool dismissed = false;  // the minister now leads the hero out
  CourtWalk walk;          // the hero's floor point, velocity, origin, marker goal and route
  std::unique_ptr<Actor> herbalist, guard, secretary, sovereign;
  Actor* minister = nullptr;  // the guard, once in the hall
  Actor* court_listener = nullptr;
  engine::NodeId court_set = 0, hall = 0, gate = 0, centre_mark = 0;
  std::unique_ptr<view::ActorOcclusion> gate_cut;
  // The bows in the hall: their time since they began rising (-1: none), or falling.
  std::shared_ptr<StoryPose> hero_bow, sovereign_bow;
  double bow_time = -1.0, bow_fall = -1.0, bow_fall_from = 0.0, sovereign_fall_from = 0.0;
  struct Salute {
    Actor* actor = nullptr;
    std::shared_ptr<StoryPose> pose;
    double time = 0.0;
  };
  std::vector<Salute> salutes;
  // The walk's input (x right, y down) and the sprint; unset, the platform's controls.
  std::function<engine::Vec2()> movement_input;
  std::function<bool()> sprint_input;
  // The court's own hall light: the stage world's environment with a black background.
  bool hall_environment = false;
  engine::Color court_background;

  // Builds the court (the stage begun anew in mode "court") and shows its first beat.
  void court(ManorStage& s);
  // The court camera over the hero, and the gate cut away when it hides him.
  void court_camera(ManorStage& s);
  bool can_walk() const { return walking && !waiting && !fading && !dismissed; }
  // A click on the stage at a pixel of its render view.
  void tap_floor(ManorStage& s, engine::Vec2 pixel);
  // The interact command: opens the first courtyard place within reach.
  void inspect(ManorStage& s);
  // The dissolve's change at the door: the audience hall with its people and the bows.
  void enter_audience(ManorStage& s);
  // The dissolve's change at the end of the audience: back in the courtyard by the door.
  void exit_audience(ManorStage& s);

  // Builds the birth scene on a stage already begun in mode "birth" and shows its first beat.
  void birth(ManorStage& s);
  // Moves on by one beat (`answer` the chosen id on the court's question, else empty).
  void advance(ManorStage& s, std::string_view answer = {});
  // One frame: the birth's sounds on the first, then the card, then the actors.
  void tick(ManorStage& s, double dt);
  // Stops the running direction where it is (its callbacks never run), removes the card.
  void cancel_direction();
  // The stage closes: its actors leave the closing world with it and an open prompt goes.
  void stage_closed();
  // Runs the direction to its end at once.
  void finish_direction();
  // A story actor of the seeded look, its sex forced, standing at `at` under the stage root.
  std::unique_ptr<Actor> person(ManorStage& s, std::int64_t seed, std::string_view sex,
                                engine::Vec3 at,
                                const engine::Value& wardrobe = engine::Value::object(),
                                engine::NodeId parent = 0);
  void face(Actor& actor, engine::Vec3 point);
  // Walks the actor through the points at WALK as the running direction, then idles and runs
  // `arrival`.
  void walk_to(ManorStage& s, Actor& actor, std::vector<engine::Vec3> points,
               std::function<void()> arrival);
  void rain_at_window(double level_db = RAIN_DB);
  // The sea's ambience for the journey's and the visits' shores.
  void shore_audio();
  // A packaged clip at a level.
  void sound(std::string_view clip, double db);
  // A fade to black, the change, and a fade back in (a change that begins another scene
  // cancels the rest through the stage's close).
  void dissolve(ManorStage& s, std::function<void()> change);
  // The hero as the text rules read it: the player's name and the look's sex.
  static OpeningBeats::Hero hero_of(const ManorStage& s);

  // The smooth step from a to b (falling when a is past b).
  static double smooth(double a, double b, double x);
  // A card's opacity `t` seconds after it was shown.
  static double card_opacity(double t);
  // The black cover under a card at `t`: the winter card lets the room come into view behind
  // it; any other card keeps the black at least as deep as it was.
  static double card_cover(double t, bool winter, double current);
  // How long the speaker acts a line of these words.
  static double line_seconds(std::string_view words);
  // The amount of the rain ambience for a level in dB (the rain sits 11 dB above its level).
  static double rain_amount(double level_db = RAIN_DB);

  // The dialogue page of a spoken line or a courtyard place; its one "next" button moves on.
  static framework::DialoguePageRecord page(const OpeningBeats::BeatPage& beat, std::string id);
  // The court's question: asked by the sovereign, translated only, with the three answers as
  // its buttons in table order.
  static framework::DialoguePageRecord question(const OpeningBeats::BeatRecord& beat,
                                                std::string id);

  // The baby's cry, one channel at CRY_RATE, the same samples every time.
  static std::vector<std::int16_t> cry();

  // --- The name prompt's text ---
  static std::size_t characters(std::string_view text);
  // The text without surrounding blanks (spaces, tabs, line breaks, the ideographic space).
  static std::string trimmed(std::string_view text);
  // Whether the text may be accepted as a name.
  static bool can_accept(std::string_view text);
  // A picker key: appends the letter while the text is shorter than the limit.
  static bool pick_letter(std::string& text, std::string_view letter);
  // The erase key: drops the last character, if any.
  static void erase_letter(std::string& text);
  // The picker's keys: one per character of the offered letters.
  static std::vector<std::string> pad_letters(std::string_view chars);

 private:
  void _show_beat(ManorStage& s);
  void _speak(ManorStage& s, const OpeningBeats::BeatRecord& beat);
  void _show_card(ManorStage& s, const OpeningBeats::BeatRecord& beat);
  void _card_step(ManorStage& s, double dt);
  void _black_interlude(ManorStage& s, const OpeningBeats::BeatRecord& beat);
  void _ask_name(ManorStage& s);
  void _after_birth(ManorStage& s);
  void _enter_court_from_black(ManorStage& s);
  void _run_direction(double dt);
  Actor* _birth_actor(std::string_view role);
  Actor* _court_actor(std::string_view role);
  void _court_speak(ManorStage& s, const OpeningBeats::BeatRecord& beat, double acted);
  void _court_beat(ManorStage& s, const OpeningBeats::BeatRecord& beat);
  void _walk_frame(ManorStage& s, double dt);
  void _hall_frame(double dt);
  void _marker(ManorStage& s);
  void _court_left();
};

}  // namespace vellmar
