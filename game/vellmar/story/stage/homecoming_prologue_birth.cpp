// The prologue director's birth: the room at midnight with the mother in bed, the midwife and
// the father, the beats shown one by one with their cues, the title cards over black, the name
// prompt, and the walks and fades that run as the one direction.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/story/stage/homecoming_name_prompt.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
namespace OB = OpeningBeats;

namespace {

// Makes the control the stage's last child, above its siblings. A null control, or one with
// another parent, is left alone.
void to_top(ManorStage& s, ui::Control* c) {
  if (c && c->parent() == &s) s.move_child(c, s.child_count() - 1);
}

// A hidden cover counts as no black at all, whatever alpha its colour still holds from an earlier
// fade.
double black_of(const ManorStage& s) {
  return s.shot_black->visible() ? double(s.shot_black->color().a) : 0.0;
}

// Changes only the alpha. Showing and hiding the cover is left to the callers.
void set_black(ManorStage& s, double a) { s.shot_black->set_color({0, 0, 0, float(a)}); }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own, and destroying those needs the complete types.
HomecomingPrologue::HomecomingPrologue() = default;
HomecomingPrologue::~HomecomingPrologue() = default;

OB::Hero HomecomingPrologue::hero_of(const ManorStage& s) {
  OB::Hero hero;
  if (!s.sim) return hero;
  hero.name = engine::get_text(s.sim->player, "name");
  const engine::Value look = s.staged_look();
  hero.sex = engine::get_text(look, "sex");
  return hero;
}

std::unique_ptr<Actor> HomecomingPrologue::person(ManorStage& s, std::int64_t seed,
                                                  std::string_view sex, engine::Vec3 at,
                                                  const engine::Value& wardrobe,
                                                  engine::NodeId parent) {
  engine::Value look = Appearance::random_for_seed(seed);
  // The wardrobe overrides the seeded look key by key, and the sex is written last so that neither
  // the seed nor the wardrobe can change it.
  if (wardrobe.is_object())
    for (const auto& [key, value] : wardrobe.items()) look[key] = value;
  look["sex"] = std::string(sex);
  auto actor = std::make_unique<Actor>();
  actor->village_lighting = true;
  actor->apply_appearance(Appearance::normalize(look));
  actor->scale = Stature::WORLD_SCALE;
  actor->position = at;
  // Without a world the actor still exists but has not entered one, which is why tick and
  // stage_closed ask entered() first. A parent of 0 means the stage root, and the position is
  // relative to whichever parent is used.
  if (engine::World* w = s.world()) actor->enter(*w, parent ? parent : s.stage);
  actor->play_motion("Idle");
  return actor;
}

void HomecomingPrologue::face(Actor& actor, engine::Vec3 point) { actor.turn_to(point); }

// Replaces any running direction with two steps per point, a zero-length one that turns the actor
// and starts the gait, then the glide itself. The steps hold a raw pointer, so the actor must
// outlive them; stage_closed therefore cancels the direction before it releases the actors.
void HomecomingPrologue::walk_to(ManorStage&, Actor& actor, std::vector<engine::Vec3> points,
                                 std::function<void()> arrival) {
  direction.clear();
  direction_time = 0.0;
  Actor* a = &actor;
  engine::Vec3 from = actor.position;
  for (const engine::Vec3& to : points) {
    // The time comes from the floor distance alone, while the height is interpolated along with
    // it. The second leg of TO_BED covers about 0.42 units and so takes about 0.47 s.
    const double d = std::hypot(to.x - from.x, to.z - from.z);
    direction.push_back({0.0, {}, [a, to] {
                           a->turn_to(to);
                           a->play_travel(false);
                         }});
    direction.push_back({d / WALK,
                         [a, from, to](double u) {
                           a->position = {float(from.x + (to.x - from.x) * u),
                                          float(from.y + (to.y - from.y) * u),
                                          float(from.z + (to.z - from.z) * u)};
                         },
                         {}});
    // All legs are planned before the actor moves, so each starts from the previous target and not
    // from the actor's current position.
    from = to;
  }
  direction.push_back({0.0, {}, [a, arrival = std::move(arrival)] {
                         a->play_motion("Idle", 0.18f);
                         if (arrival) arrival();
                       }});
}

// Spends dt across as many steps as it covers. With 0.1 s left in a step and a dt of 0.3, that
// step ends and the next one receives the remaining 0.2 s.
void HomecomingPrologue::_run_direction(double dt) {
  while (!direction.empty()) {
    DirectionStep& step = direction.front();
    const double left = step.seconds - direction_time;
    const double used = std::min(dt, std::max(0.0, left));
    direction_time += used;
    dt -= used;
    // A zero-length step has no fraction to compute, so it reports full progress instead of
    // dividing by zero.
    if (step.during) step.during(step.seconds > 0.0 ? direction_time / step.seconds : 1.0);
    if (direction_time < step.seconds) return;
    // The end callback is moved out and its step erased before it runs, because it may clear or
    // refill the direction. Called in place, it could be destroyed while still running, and the
    // erase would then hit a step of the new direction.
    std::function<void()> after = std::move(step.after);
    direction.erase(direction.begin());
    direction_time = 0.0;
    if (after) after();  // may begin another direction, which then runs on with what is left
  }
}

void HomecomingPrologue::rain_at_window(double level_db) {
  // The flag is set even when no ambience function is present; stage_closed reads it to know that
  // the rain must be silenced.
  raining = true;
  if (ambience) ambience("amb_rain", rain_amount(level_db));
}

void HomecomingPrologue::shore_audio() {
  shore_heard = true;
  if (ambience) ambience("amb_sea", SEA_AMOUNT);
}

void HomecomingPrologue::sound(std::string_view clip, double db) {
  if (play_clip) play_clip(clip, db);
}

// Queues 0.58 s to black, a hold of 0.16 s and 0.65 s back, 1.39 s in all. Meanwhile the cover
// stops the mouse, and the fading flag keeps can_walk false.
void HomecomingPrologue::dissolve(ManorStage& s, std::function<void()> change) {
  fading = true;
  direction.clear();
  direction_time = 0.0;
  s.shot_black->show();
  to_top(s, s.shot_black);
  s.shot_black->set_mouse_filter(ui::MouseFilter::STOP);
  set_black(s, 0.0);
  // A cosine ease that is flat at both ends: 0 gives 0, 0.5 gives 0.5 and 1 gives 1.
  const auto ease = [](double u) { return 0.5 - 0.5 * std::cos(std::numbers::pi * u); };
  direction.push_back({DISSOLVE_OUT, [&s, ease](double u) { set_black(s, ease(u)); },
                       [&s, change = std::move(change)] {
                         if (change) change();
                         // The change may have begun another scene, so the cover is looked up
                         // again before use. It is then made black, shown and raised once more,
                         // since the change may have hidden it or put new children above it.
                         if (!s.shot_black) return;
                         set_black(s, 1.0);
                         s.shot_black->show();
                         to_top(s, s.shot_black);
                       }});
  direction.push_back({DISSOLVE_HOLD, {}, {}});
  direction.push_back({DISSOLVE_IN, [&s, ease](double u) { set_black(s, 1.0 - ease(u)); },
                       [this, &s] {
                         s.shot_black->hide();
                         s.shot_black->set_mouse_filter(ui::MouseFilter::IGNORE);
                         fading = false;
                       }});
}

void HomecomingPrologue::_enter_court_from_black(ManorStage& s) {
  if (court_begins) {
    court_begins(s);
  } else {
    court(s);
  }
  // The black is set after the court has begun, so the lift starts from full black whatever the
  // court's start did to the cover.
  set_black(s, 1.0);
  s.shot_black->show();
  to_top(s, s.shot_black);
  direction.clear();
  direction_time = 0.0;
  direction.push_back({COURT_FROM_BLACK,
                       [&s](double u) { set_black(s, 1.0 - std::sin(0.5 * std::numbers::pi * u)); },
                       [&s] { s.shot_black->hide(); }});
}

void HomecomingPrologue::birth(ManorStage& s) {
  s.set_decor("room");
  // Resetting the flag lets tick start the rain and the pouring water again on the first frame of
  // this birth.
  birth_sound_started = false;
  if (engine::World* w = s.world()) {
    // The hero's own figure is hidden, since in this scene the hero is the baby in the cradle.
    if (engine::Node3D* n = w->node(s.hero_pivot)) n->visible = false;
    s.set_piece("apothecary", {});
    // The spare oil lamp on the basin table, its wick's flame without a core.
    spare_lamp = s.set_piece("oil_lamp", engine::translation(SPARE_LAMP_AT), 0, "SpareLamp");
    wick = s.mesh_piece(
        "flame/outer", [] { return ManorLighting::flame_mesh(false); },
        engine::translation({ManorSets::WICK.x, ManorSets::WICK.y, ManorSets::WICK.z}), spare_lamp,
        "Wick");
    // The mother lies back in bed and the baby lies in the cradle, each on a pivot of its own.
    engine::Node3D lie;
    lie.name = "MotherPivot";
    lie.parent = s.stage;
    // A turn of -0.47 pi, about -85 degrees, tips an upright figure onto its back. The pivot
    // carries the tilt, so the actor inside keeps an ordinary upright pose and position.
    lie.transform =
        engine::multiply(engine::translation(ManorStage::SLEEP_POSE),
                         engine::rotation(float(-0.47 * std::numbers::pi), {1.0f, 0.0f, 0.0f}));
    mother_pivot = w->add(std::move(lie));
    engine::Node3D cradle;
    cradle.name = "BabyPivot";
    cradle.parent = s.decor;
    cradle.transform =
        engine::multiply(engine::translation({ManorSets::CRADLE_HEAD.x, ManorSets::CRADLE_HEAD.y,
                                              ManorSets::CRADLE_HEAD.z}),
                         engine::rotation(-1.3f, {1.0f, 0.0f, 0.0f}));
    baby_pivot = w->add(std::move(cradle));
  }
  // Anything but "F" becomes "M", including the empty sex that hero_of returns when there is no
  // simulation.
  const std::string sex = hero_of(s).sex == "F" ? "F" : "M";
  mother = person(s, MOTHER_SEED, "F", {}, engine::Value::object(), mother_pivot);
  mother->cover_body();
  elder = person(s, MIDWIFE_SEED, "F", MIDWIFE_AT);
  elder->yaw = float(std::numbers::pi);
  father = person(s, FATHER_SEED, "M", ManorStage::THRESHOLD);
  face(*father, mother->position);
  baby = person(s, BABY_SEED, sex, {}, engine::Value::object(), baby_pivot);
  // The size has to be set before the head is measured below, because the head's offset from the
  // baby's origin depends on it.
  baby->scale = Stature::WORLD_SCALE * 0.46f;
  if (engine::World* w = s.world(); w && baby->entered()) {
    // The baby is moved so that its head lies exactly in the cradle's head place (the pivot).
    const engine::NodeId head = baby->attach("HeadMark", "Head", {});
    // A step of zero time poses the figure so that the head mark's global transform is current.
    // The mark is then read in the pivot's space and subtracted: a head found 0.3 above the pivot
    // moves the baby down by 0.3. The second zero step applies the new position.
    baby->process(0.0f);
    const engine::Vec3 at = engine::transform_point(engine::inverse(w->global_transform(baby_pivot)),
                                                    engine::translation_of(w->global_transform(head)));
    baby->position = {baby->position.x - at.x, baby->position.y - at.y, baby->position.z - at.z};
    baby->process(0.0f);
  }
  baby->pose_in_swaddle();
  s.iso_camera(BIRTH_AIM, BIRTH_CAMERA);
  // The table is copied because advance hands this list to insert_reply, which changes it; the
  // shared table stays as it is for the next run.
  beats.assign(OB::BIRTH.begin(), OB::BIRTH.end());
  cursor = 0;
  s.set_closure(0.0);
  to_top(s, s.speech);
  _show_beat(s);
}

void HomecomingPrologue::tick(ManorStage& s, double dt) {
  if (s.mode == "birth" && !birth_sound_started) {
    birth_sound_started = true;
    rain_at_window();
    if (play_clip) play_clip(POUR_CLIP, POUR_DB);
  }
  // The actors keep moving under a title card as well, so they are processed before the card's
  // early return. Any of them may be null outside the birth, or alive but out of the world, as the
  // midwife is once she has left.
  for (Actor* a : {father.get(), mother.get(), elder.get(), baby.get()})
    if (a && a->entered()) a->process(float(dt));
  if (card) {
    _card_step(s, dt);
    // While a card is up, neither the court nor the direction advances.
    return;
  }
  if (s.mode == "court") {
    for (Actor* a : {herbalist.get(), guard.get(), secretary.get(), sovereign.get()})
      if (a && a->entered()) a->process(float(dt));
    _hall_frame(dt);
    // The hero walks only while the speech box is closed, in addition to the conditions of
    // can_walk.
    if (can_walk() && !s.speech->visible()) _walk_frame(s, dt);
  }
  // The direction comes last because the end of a step may begin another scene and replace the
  // actors; nothing after it in this frame touches them.
  _run_direction(dt);
}

void HomecomingPrologue::cancel_direction() {
  direction.clear();
  direction_time = 0.0;
  if (card) card->queue_free();
  card = nullptr;
  // advance refuses to move on while card_time is above zero, so removing the card has to clear
  // its time too.
  card_time = 0.0;
  fading = false;
}

void HomecomingPrologue::stage_closed() {
  // This comes first because queued steps hold raw pointers to the actors released below.
  cancel_direction();
  for (std::unique_ptr<Actor>* a : {&father, &mother, &elder, &baby}) {
    // An actor leaves the world before it is destroyed, while that world still exists.
    if (*a && (*a)->entered()) (*a)->leave();
    a->reset();
  }
  if (naming) naming->queue_free();
  naming = nullptr;
  _court_left();
  // The rain and the sea belonged to the scene's audio: they fall silent with it. The sea is
  // played without an emitter, so nothing else would ever set it back to 0.
  if (raining && ambience) ambience("amb_rain", 0.0);
  if (shore_heard && ambience) ambience("amb_sea", 0.0);
  raining = shore_heard = false;
  spare_lamp = wick = mother_pivot = baby_pivot = 0;
}

// Hands the steps 20 s at once, far more than the 1.39 s of a dissolve. Unlike cancel_direction it
// runs every callback it reaches, and a direction begun by one of them continues on the rest of
// the 20 s.
void HomecomingPrologue::finish_direction() { _run_direction(20.0); }

void HomecomingPrologue::advance(ManorStage& s, std::string_view answer) {
  if (card_time > 0.0) return;  // a card cannot be cut short
  // After the last beat the cursor equals the list's size and stays there while the scene fades
  // out, so further presses do nothing and cannot start a second dissolve.
  if (cursor >= beats.size()) return;  // the scene is already on its way out
  if (waiting) {
    waiting = false;  // a courtyard place read: the walk goes on
    return;
  }
  // The reply is inserted before the cursor moves, since insert_reply is given the index of the
  // question itself.
  if (cursor < beats.size() && OB::kind_of(beats[cursor]) == "choice")
    OB::insert_reply(beats, cursor, answer);
  ++cursor;
  if (cursor < beats.size()) {
    _show_beat(s);
  } else if (s.mode == "birth") {
    _after_birth(s);
  } else {
    dissolve(s, [&s] { s.start_south(); });
  }
}

void HomecomingPrologue::_after_birth(ManorStage& s) { _enter_court_from_black(s); }

Actor* HomecomingPrologue::_birth_actor(std::string_view role) {
  if (role == "father") return father.get();
  if (role == "mother") return mother.get();
  if (role == "midwife") return elder.get();
  // An unknown role yields null, which _speak treats as nobody to turn or to act.
  return nullptr;
}

void HomecomingPrologue::_show_beat(ManorStage& s) {
  // The beat is copied, not referenced: the callbacks below keep it until a walk or fade ends, and
  // the list may change when a reply is inserted or a new scene begins.
  const OB::BeatRecord beat = beats[cursor];
  const std::string_view kind = OB::kind_of(beat);
  if (kind == "card") {
    _show_card(s, beat);
  } else if (kind == "name") {
    _ask_name(s);
  } else if (s.mode == "court" &&
             (kind == "walk" || kind == "choice" || beat.cue == "stand" ||
              beat.cue == "minister_approaches" || beat.cue == "exit_audience")) {
    _court_beat(s, beat);
  } else if (kind == "line") {
    if (beat.cue == "cry") {
      if (play_made) play_made(CRY_CLIP, cry(), CRY_DB);
      _speak(s, beat);
    } else if (beat.cue == "approach_bed" && father) {
      std::vector<engine::Vec3> path(TO_BED.begin(), TO_BED.end());
      // The line is spoken on arrival, so the father reaches the bed before his words appear.
      walk_to(s, *father, std::move(path), [this, &s, beat] { _speak(s, beat); });
    } else if (beat.cue == "midwife_leaves" && elder) {
      walk_to(s, *elder, {MIDWIFE_OUT, ManorStage::THRESHOLD}, [this, &s, beat] {
        // The midwife leaves the world but the object stays alive until the stage closes, so later
        // checks of the pointer still succeed while tick skips her.
        elder->leave();
        _speak(s, beat);
      });
    } else if (beat.cue == "black_interlude") {
      _black_interlude(s, beat);
    } else if (beat.cue == "name_child" && father) {
      s.gesture(*father, "letter");
      _speak(s, beat);
    } else if (beat.cue == "dim_lamp") {
      if (engine::World* w = s.world())
        if (engine::Node3D* n = w->node(wick)) n->visible = false;
      _speak(s, beat);
    } else {
      _speak(s, beat);
    }
  }
}

// Resolves the words for the current hero, has the speaker act them for as long as line_seconds
// allows, and opens the page. A birth line without a listener is shown with nobody acting it.
void HomecomingPrologue::_speak(ManorStage& s, const OB::BeatRecord& beat) {
  const OB::Hero hero = hero_of(s);
  const OB::BeatPage words = OB::line_page(beat, hero);
  const double acted = line_seconds(words.text);
  if (s.mode == "birth" && !beat.listener.empty()) {
    Actor* speaker = _birth_actor(beat.who);
    Actor* listener = _birth_actor(beat.listener);
    if (beat.cue == "approach_bed" && elder && father) face(*elder, father->position);
    if (speaker && listener) {
      // The mother is never turned, as speaker or listener, because she lies on a tilted pivot
      // where a turn would roll her in the bed.
      if (speaker != mother.get()) face(*speaker, listener->position);
      if (listener != mother.get()) face(*listener, speaker->position);
    }
    if (speaker) speaker->perform_dialogue_line(words.text, true, float(acted));
  } else if (s.mode == "court") {
    _court_speak(s, beat, acted);
  }
  // The page's id carries the beat's index, for example "opening_3" when the cursor is 3.
  s.speech->play({page(words, "opening_" + std::to_string(cursor))});
}

void HomecomingPrologue::_show_card(ManorStage& s, const OB::BeatRecord& beat) {
  if (card) card->queue_free();
  auto label = std::make_unique<ui::Label>("Card");
  label->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  label->set_horizontal_alignment(ui::HAlign::CENTER);
  label->set_vertical_alignment(ui::VAlign::CENTER);
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
  label->set_auto_translate(false);
  label->add_theme_font_face_override("font", HudArt::HANDWRITING);
  label->add_theme_font_size_override(
      "font_size", float(beat.cue == "years_later" ? LAST_CARD_FONT : CARD_FONT));
  label->add_theme_color_override("font_color", engine::Color{1, 1, 1, 1});
  // The label starts transparent and _card_step fades it in from the next frame.
  label->set_modulate({1, 1, 1, 0});
  label->set_text(OB::plain_words(beat));
  card_cue = std::string(beat.cue);
  // The winter card, and any card that follows black, opens on a full cover. Other cards start
  // clear and card_cover darkens them over the first 0.68 s. The 0.99 allows for a fade that ended
  // a hair short of full.
  const bool black = card_cue == "winter" || black_of(s) >= 0.99;
  s.shot_black->show();
  set_black(s, black ? 1.0 : 0.0);
  to_top(s, s.shot_black);
  // The label is added after the cover was raised, which makes it the last child and keeps the
  // words above the black.
  card = s.add_child(std::move(label));
  card_time = CARD_SECONDS;
}

void HomecomingPrologue::_card_step(ManorStage& s, double dt) {
  card_time = std::max(0.0, card_time - dt);
  // Repeated subtraction can leave a tiny remainder where zero is meant, which would hold the card
  // for one more frame.
  if (card_time < 1e-9) card_time = 0.0;  // frames summing to the card's time end it
  const double t = CARD_SECONDS - card_time;
  card->set_modulate({1, 1, 1, float(card_opacity(t))});
  // The cover's present alpha is fed back in, so under any card but the winter one the black can
  // only deepen from frame to frame.
  set_black(s, card_cover(t, card_cue == "winter", black_of(s)));
  if (card_time > 0.0) return;
  card->queue_free();
  // The card is dropped before advance is called: the next beat may be another card, and
  // _show_card would free this one a second time.
  card = nullptr;
  if (card_cue == "winter") {
    s.shot_black->hide();
    advance(s);
  } else if (cursor + 1 < beats.size()) {
    // More beats follow, so the black stays and the speech box is lifted above it for a line
    // spoken in the dark.
    set_black(s, 1.0);
    to_top(s, s.speech);
    advance(s);
  } else {
    advance(s);  // the last card: what comes after the birth
  }
}

void HomecomingPrologue::_black_interlude(ManorStage& s, const OB::BeatRecord& beat) {
  // When the screen is not yet black, the line waits 0.62 s for the fade and 0.12 s for the
  // settle; over an existing black it is spoken at once.
  if (!s.shot_black->visible() || black_of(s) < 0.99) {
    fading = true;
    s.shot_black->show();
    // The cover goes over the speech box during the fade, and the box is raised again only when
    // the line is due.
    to_top(s, s.shot_black);
    s.shot_black->set_mouse_filter(ui::MouseFilter::STOP);
    set_black(s, 0.0);
    direction.clear();
    direction_time = 0.0;
    direction.push_back(
        {BLACK_FADE,
         [&s](double u) { set_black(s, 0.5 - 0.5 * std::cos(std::numbers::pi * u)); },
         {}});
    direction.push_back({BLACK_SETTLE, {}, [this, &s, beat] {
                           s.shot_black->set_mouse_filter(ui::MouseFilter::IGNORE);
                           to_top(s, s.speech);
                           fading = false;
                           _speak(s, beat);
                         }});
    return;
  }
  set_black(s, 1.0);
  to_top(s, s.shot_black);
  to_top(s, s.speech);
  _speak(s, beat);
}

void HomecomingPrologue::_ask_name(ManorStage& s) {
  auto prompt = std::make_unique<NamePrompt>();
  naming = s.add_child(std::move(prompt));
  naming->accepted.connect([this, &s](const std::string& name) {
    // The name is stored before advance, because the next lines read it through hero_of.
    if (s.sim) s.sim->player["name"] = name;
    NamePrompt* gone = naming;
    // The pointer is cleared before moving on, so a stage that closes during advance does not free
    // the prompt again. The prompt is queued for release and not deleted outright, since this code
    // runs inside its own signal.
    naming = nullptr;
    gone->queue_free();
    advance(s);
  });
}

}  // namespace vellmar
