// The market town's scene: the player's visit from start to close, one town frame, the title's
// showcase, the ground streaming and camera those drive, and the town's 3D world with its light,
// hero and crowd, drawn by the town's layer (town_layer.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/thread_pool.hpp"
#include "engine/core/value.hpp"
#include "engine/render/world.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/vl_forward.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/player/walk_path.hpp"
#include "game/vellmar/town/stage/town_camera.hpp"
#include "game/vellmar/town/stage/town_conversation.hpp"
#include "game/vellmar/town/stage/town_day.hpp"
#include "game/vellmar/town/stage/town_stream.hpp"
#include "game/vellmar/town/stage/town_world.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_navigation.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/ledger/ledger_town.hpp"

namespace engine {
class SceneTree;
class Tween;
struct InputEvent;
}

namespace engine::ui {
class Button;
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
class VBoxContainer;
}

namespace framework {
class FrameClock;
}

namespace vellmar {

class ActionDialogue;
class BagGiftPicker;
class HunterBounties;
class ItemDetailCard;
class MineStops;
class ActiveToolbar;
class Actor;
class StreetPet;
class ActorGear;
class Crowd;
class Ferry;
class TerrainNodes;
class TownLayer;
class TownResidents;
class TownRoom;
class TownIntentOverlay;
class WorldPaints;
class Terrain;
class TerrainGround;
class Village;

class TownStage {
 public:
  static constexpr MapPoint ARRIVAL = TownLayout::ARRIVAL;
  static constexpr MapPoint MINE_MOUTH = TownLayout::MINE_MOUTH;
  static constexpr MapPoint RETURN = TownLayout::RETURN;
  static constexpr double ZOOM = 10.4, TOUCH_ZOOM = 8.2, SHOWCASE_ZOOM = 13.0;
  static constexpr double START_SECONDS = 4.0;
  static constexpr int DIALOGUE_LEVEL = 24;  // over the town's display
  static constexpr double WHEEL_TURN = 1.2;  // radians a second of the town's clock
  // The hero's centre (for cut-aways) at this fraction of the figure's height.
  static constexpr double HERO_CENTER = 0.6;
  // The crowd's culling box: the plan grown by 10 cells on every side, 10 units high.
  static constexpr engine::Vec3 CROWD_ORIGIN{-10.0f, -2.0f, -10.0f};
  static constexpr engine::Vec3 CROWD_SIZE{108.0f, 10.0f, 84.0f};
  // The street pets' homes, a cat and then a dog for each slot.
  static constexpr std::array<MapPoint, 3> CAT_HOMES{{{55, 31}, {23, 32}, {46, 19}}};
  static constexpr std::array<MapPoint, 3> DOG_HOMES{{{74, 44}, {42, 44}, {18, 44}}};
  // The ferry's rower: built broader and shorter than the boatman model.
  static constexpr engine::Vec3 ROWER_STRETCH{1.1f, 0.94f, 1.06f};
  static engine::Value rower_look();
  // The sun's shadows over the town.
  static constexpr float SHADOW_DISTANCE = 38.0f, SHADOW_PANCAKE = 12.0f, SHADOW_BIAS = 0.05f;
  // The layer's size until the scene frames it.
  static constexpr double DEFAULT_WIDTH = 1280.0, DEFAULT_HEIGHT = 720.0;

  // The worker pool samples the ground (none: in slices on the main thread); it must outlive
  // the stage.
  explicit TownStage(engine::ThreadPool& pool = engine::ThreadPool::shared());
  // Waits for a chunk still being sampled.
  ~TownStage();
  TownStage(const TownStage&) = delete;
  TownStage& operator=(const TownStage&) = delete;

  // --- The visit ---------------------------------------------------------------------------
  // Enters the town at the east gate or the mine mouth. The first start builds the town; later
  // ones reuse it. With `spread` (the travel transition covers the screen) the visible ground is
  // sampled over the next frames, `arriving` until it is in.
  void start(Village& village, bool spread, bool at_mine_mouth);
  bool arriving() const { return arriving_; }
  // Runs `fn` once the town stands: at once when it is not arriving, else when the arrival ends
  // (or the visit closes first, so nothing waits on a town that went away). A later call replaces
  // a waiting one.
  void when_arrived(std::function<void()> fn);
  // Ends talks and stories, leaves a room silently and hides the town; the built town, the
  // position, the zoom and a running chunk task are kept.
  void close();
  // One town frame: `dt` in seconds, `remainder` the village step accumulator's leftover.
  void tick(double dt, double remainder = 0.0);
  // The title's backdrop over its own village, and its frame.
  void start_showcase(Village& village);
  void tick_showcase(double dt);
  // The layer's size in pixels; sizes under 2 on a side are ignored.
  void frame(double width, double height);

  // --- Ground, camera and conversation -----------------------------------------------------
  // Shows, hides and queues chunks around the camera; `first` builds the visible ones at once
  // around the player at the outdoor span.
  void stream(bool first = false);
  // Places the camera (`snap` without easing); false when a close-up already rests on its pose.
  bool camera_pose(bool snap = false, double dt = 0.0);
  // While a talk or story holds the controls: the camera, the ground, the faces.
  void update_conversation_view(double dt);
  // The walking height at a town point.
  double height_at(MapPoint p) const;
  // The town drawn lighter for the "low" graphics quality: the ground meshed at half the cell
  // subdivision, flat square flagstones, no grass tufts, the small planting left out
  // (`fine_scenery`) and the stands in lighter meshes (`light_stands`). `low_detail` answers the
  // quality asked for at once; in a running town the switch is spread over the next frames (a
  // slice of street merging a frame, the ground sampled again a chunk at a time, as it streams),
  // the old look staying until the new one is ready: the street blocks, stands and planting
  // change together in one frame, and every built chunk in another, so no two chunks meet at
  // different subdivisions. A town not shown finishes the switch when it starts again (behind
  // the travel), one still arriving at once.
  void set_low_detail(bool low);
  bool low_detail() const { return low_detail_; }
  // A quality switch still under way.
  bool quality_switching() const;
  // Runs what is left of a quality switch in this frame.
  void finish_quality_switch();
  double aspect() const { return width_ / std::max(1.0, height_); }
  double view_width() const { return width_; }
  double view_height() const { return height_; }
  // Starts the partner's line (the talk's clock) without showing a page.
  void say(const std::string& text) { talk.say(text); }
  // Stops the speech and clears the speaker, the conversation's shop, the open shop panel, the
  // rod selection and `traded`; the next stream applies visibility anew.
  void end_conversation();

  // --- Talking and gifts (town_conversation.cpp) --------------------------------------------
  // The grain stall's shop id, the talk's shop when its seller stands at the morning stall.
  static constexpr const char* MORNING_SHOP = "morning_grain";
  // Opens a talk with the resident of that index: `prefer_gift` when the player picked the
  // resident with the pointer (the held item's gift then heads the page).
  void speak(std::int64_t id, bool prefer_gift);
  // Shows the page as the partner's speech and restarts the talk's clock; the player listens.
  void say(const framework::DialoguePageRecord& page);
  // Stops the talk's clock and both figures' line performances.
  void stop_speech();
  // Carries out one choice of the town's dialogue (ignored during a story or without a talk).
  void dialogue_choice(const std::string& choice);
  // The fish shop's first-rod counter: only in the open fish shop, talking with its keeper on
  // duty, from day 2, before the first rod.
  void open_rod_counter();
  // The gift picker over the player's bag, opened from a talk.
  void show_bag_gifts();
  // The acquaintances book ("乡识"): every met resident in resident order with the bond.
  void show_friends();
  // The talk page's choices for the partner, top to bottom (ids and labels); what `speak` shows.
  std::vector<framework::DialogueChoiceRecord> talk_choices(std::int64_t id, bool prefer_gift,
                                                            bool& rod_offer) const;

  // --- Stories and their cast (town_stories.cpp) -------------------------------------------
  // Plays one story of the catalogue built with `ctx` where the player stands; `seen_key` (the
  // story id when empty) is marked seen before it plays; `on_done` runs once it has ended, or at
  // once when the catalogue cannot build it (then nothing is marked).
  void play_town_story(const std::string& story_id,
                       const engine::Value& ctx = engine::Value::object(),
                       const std::string& seen_key = "", std::function<void()> on_done = {});
  // Shows, places or hides the guide at the notice board and the one inside the east gate.
  void _sync_board_guide_actor();
  void _sync_gate_guide_actor();
  // The dialogue shows a new speaker's line: the cast performs it.
  void _on_story_speaker_changed(const std::string& aid);
  // A story figure for the cast entry (id, name, sex, bond_id, role, ink, appearance).
  std::unique_ptr<Actor> _build_town_actor(const engine::Value& entry);
  // A fade to near black: `on_black` under it, `on_done` once it has cleared; without a display
  // both run at once.
  void _run_story_fade(std::function<void()> on_black, std::function<void()> on_done = {},
                       double fade_out = 0.44, double fade_in = 0.52);
  // Standing points of a story's cast around the player, one per actor.
  std::vector<MapPoint> _place_story_actors(const std::string& story_id, int count) const;
  // Where a cast member walks off to after a story, as plane points from `start`; empty when it
  // has no way (and always in a room).
  std::vector<MapPoint> _town_departure_path(const std::string& aid, const std::string& bond_id,
                                             MapPoint start) const;
  // Every cast figure starts walking off; false (nothing changes) when one has no way.
  bool _start_departing_actors();
  // A running story fade: its opacity (0..1) is drawn by the layer; stopped when the town closes.
  void stop_story_fade();
  bool _story_in_fade = false;

  // --- The picture (town_scene.cpp) --------------------------------------------------------
  // The town's layer, made once; the caller puts it where it draws (the village scene, the
  // title). The stage keeps a pointer and lets the layer know when it goes first.
  std::unique_ptr<TownLayer> make_layer();
  // The town's paged dialogue, in the style kit's dialogue styles; its choices and speakers go
  // to the town's talks, its showing and hiding to the picture's bubble layer. `host` holds it
  // over the town's layer (the dialogue draws above the panels the host puts over the town).
  ActionDialogue* make_dialogue(engine::ui::Control& host);
  // The full-screen picture of the town (null before the layer is made).
  engine::ui::Control* map_view() const;
  // The camera the town is drawn through.
  const engine::Camera& lens() const { return camera.lens; }
  // The screen weather's ground alignment: the lens, the layer's aspect and the camera's aim.
  void align_weather_to_camera();
  // Places the hero, its centre and the lights for the picture of this frame.
  void sync_scene(double dt);
  // Turns the irrigator's wheel to `seconds` (1.2 radians a second).
  void turn_wheel();
  // The hero takes the player's look for stages and its head item.
  void dress_hero();

  // --- Controls, what the player acts on, and the ways about (town_dispatch.cpp) -------------
  // What the village scene around the town tells and does for it. Unset: a town on its own, with
  // nothing over it, no pack or book to open and a transition that arrives at once.
  struct SceneHooks {
    // What of the scene covers the town: the mailbox, a village book (a building's, the
    // expedition), the fishing panel, the travel transition.
    std::function<bool()> mailbox_shown, village_book_open, fishing_shown, travel_shown;
    // The open book page, "" for none; opening one ("" closes it); the personal pack.
    std::function<std::string()> book_page;
    std::function<void(const std::string& page)> change_tab;
    std::function<void()> open_pack;
    // Drops a map-guided trip under way.
    std::function<void()> cancel_atlas_trip;
    // The full-screen travel transition to `destination`, running `arrive` under its cover.
    std::function<void(const std::string& destination, std::function<void()> arrive)> travel;
    // The fishing panel begins with the cast offer and the point its float lands on.
    std::function<void(const engine::Value& offer, engine::Vec3 water)> begin_fishing;
    // The scene's item card, which names the goods of the town's grids (none: no card).
    std::function<ItemDetailCard*()> item_card;
  };
  SceneHooks host;
  // Carries out an interaction target (the prompt's, or a click's); an empty one does nothing.
  void visit(const engine::Value& target);
  // The parts of `visit`: the camp gate, a plot's door, the room's notice or counter, a bedroom
  // door (not shut on a player within DOORWAY_CLEARANCE of its line), the well yard's sheet; and
  // the travel transition (at once without the scene's).
  static constexpr double DOORWAY_CLEARANCE = 0.18;
  void visit_gate();
  void visit_door(const std::string& plot_id);
  void visit_notice();
  void visit_bedroom(int index);
  void open_well_yard(const PlotRecord& plot);
  void travel_to(const std::string& destination, std::function<void()> arrive);
  // A text to read in one dialogue page, closed by "读完了".
  void read_notice(const std::string& title, const std::string& text);
  // The shortcut dock's books: "行囊" the pack, "乡识" the acquaintances, any other a book page;
  // nothing while the controls are held.
  void open_shortcut(const std::string& title);
  // A talk, a story or its fade, a modal of the town or of the scene over it holds the controls:
  // no free walking, no world input, no prompt.
  bool controls_blocked() const;
  // Shows or hides the exploration display: vitals, sundial, heading, prompt, belt, dock, bubbles.
  void set_exploration_hud_visible(bool active);
  // The bubbles show exactly when the stage runs in play with the controls free.
  void _sync_intent_visibility();
  // The display name of the resident sleeping in the current room's bedroom of that index.
  std::string room_owner(int bedroom) const;
  // The present keeper of the current room's open shop, or -1.
  int shopkeeper() const;
  // The player can buy at the morning grain stall now.
  bool at_morning_stall() const;
  // {"kind": "talk", "id": the resident, "label": the prompt}.
  engine::Value talk_target(int resident) const;
  // The walking-speed factor of the player's ground (1 inside) and of a town point.
  double travel_rate() const;
  double rate_at(MapPoint p) const;
  // Sets a click-walk route to the point (`landmark`: to the navigable point within 1.8 of it);
  // false when none results.
  bool walk_to(MapPoint point, bool landmark = false);
  // The player can reach and speak to the resident (not asleep behind a bolted bedroom door).
  bool awake_and_accessible(int resident) const;
  // The player stepped onto the east trail's last column.
  void request_home() { home_requested.emit(); }
  // The shortcut book opened last ("" for none).
  std::string opened_shortcut;

  // --- Pointer, keys and wheel (town_input.cpp) --------------------------------------------
  // A press and release closer than this walks; farther, a drag.
  static constexpr double CLICK_SLOP = 9.0;
  static constexpr double WHEEL_ZOOM = 0.8, MIN_ZOOM = 7.2, MAX_ZOOM = 17.0;
  // The picture's pointer events (left: walk or cast; right: a pet, a resident, the stall, the
  // counter, else the offered target); true when taken.
  bool on_map_input(engine::InputEvent& event);
  // Every input event before the controls see it: dialogue pages, the panel, book pages,
  // shortcuts, eating, casting, interacting, hotbar slots and the wheel; true when consumed.
  bool handle_input(engine::InputEvent& event);
  // Casts the fishing rod at a render pixel of the picture.
  void cast_rod(MapPoint screen);
  // The render pixel of a picture position, and the town plane point under it (none: the ray
  // misses the plane).
  MapPoint render_pixel(engine::ui::vec2 picture) const;
  std::optional<MapPoint> plane_point(MapPoint pixel) const;
  // The last left press on the picture (its pixels); none: no press pending.
  std::optional<engine::ui::vec2> walk_press;

  // --- Modal sheets, the notice board, the commons and fairs (town_ledger, town_board,
  // town_commons) -------------------------------------------------------------------------------
  // Every town panel is built in the layer's one panel: a ledger modal (shops, counters, desks)
  // or the notice board's modal; each action rebuilds the whole sheet from the quest book.
  //
  // The ledger modal's record: the body column to fill, the footer row and its close button, and
  // the copper badge (null when not shown); the paged card lists take the same record.
  using LedgerModal = vellmar::LedgerModal;
  static constexpr engine::ui::vec2 LEDGER_SIZE{820.0f, 560.0f};
  // Stops the hero and shows the panel as a ledger of at most `target` (at least 460 x 320,
  // within the layer less 56 x 48) under a header with the title, the subtitle and, with
  // `show_money`, the copper; its close button calls `close_panel`.
  LedgerModal _begin_ledger_modal(const std::string& title, const std::string& subtitle = {},
                                  const std::string& close_label = "合上",
                                  engine::ui::vec2 target = LEDGER_SIZE, bool show_money = true);
  // Fits the panel's height to `sections` (and keeps fitting when they or `body` change their
  // minimum size), at the end of the frame; answers the fitting, which the caller may run again.
  std::function<void()> fit_trade_sections(engine::ui::Control* sections,
                                           engine::ui::Control* body = nullptr);
  // --- The mine mouth and the hunters' camp (town_desks.cpp, town_hunter_trade.cpp) ----------
  // The stage as the paged card lists of its ledger modal see it: its size, its panel, centring
  // and closing, the village and the travel fan. Made on first use, kept with the stage.
  LedgerTown& ledger_town();
  // A titled note in the town's dialogue with the single option "HUNTER_UI_ACK", which closes
  // it: the closed mountain pass, a day that needs the player elsewhere.
  void desk_notice(const std::string& title, const std::string& text);
  // The mine mouth's desk: the closed pass and a busy day are refused in the dialogue, otherwise
  // the mine-stop picker opens in a ledger modal and answers (null when refused). A station
  // chosen on the day the picker opened, and still allowed, opens the expedition through
  // `open_village_book`; anything else reopens the desk.
  MineStops* open_mine_stops();
  // The day the picker last opened on.
  std::int64_t mine_stops_day = -1;
  // Asks the village scene to open one of its books ("井下": the expedition from a station);
  // none: nothing opens.
  std::function<void(const std::string& page, int site)> open_village_book;
  // The first meeting with the gate hunter: the mountain opens, the sword goes into the bag
  // (else to the manor's station), and his pages play with the controls held until they end.
  void grant_hunter_sword_at_gate();
  // The gate desk (`at_gate`) or the lodge desk in the dialogue; `feedback` in place of the
  // greeting.
  void hunter_desk(const std::string& feedback = {}, bool at_gate = false);
  // The hunters' lodge bounty board in a ledger modal, on `page` (clamped); a claim reopens it
  // on its page. Null without a village or a layer.
  HunterBounties* open_bounties(int page = 0);
  // The trade page of the gate (`at_gate`) or the lodge, rebuilt after every action with its
  // message in the footer; a rebuild with a message keeps the scroll and the focused action.
  void open_hunter_trade(bool at_gate = true, const std::string& feedback_msg = {});
  // The trade page's actions; each changes the village only when it succeeds and answers the
  // page's message. Barter for the gear; sell one unit or all carried of a good the desk buys;
  // buy back one unit of a drop the hunters hold.
  std::string hunter_barter(const std::string& gear);
  std::string hunter_sell(const std::string& item, bool all, bool at_gate);
  std::string hunter_recover(const std::string& drop);
  // What a desk buys, in order: the beasts' drops, and at the gate the raid goods.
  static std::vector<std::string> hunter_buys(bool at_gate);
  // A recovery's fee in copper.
  static constexpr std::int64_t RECOVERY_FEE = 3;
  std::unique_ptr<LedgerTown> ledger_town_;
  // The notice board's modal (`view` "board" or "commons"): header with the copper and a close
  // button, the two tabs with today's date, the feedback banner when `feedback` is not empty;
  // answers the body column.
  engine::ui::VBoxContainer* _begin_board_modal(const std::string& title,
                                                const std::string& subtitle,
                                                const std::string& view,
                                                const std::string& feedback = {});
  // Small widgets of the sheets.
  engine::ui::Button* add_button(engine::ui::Control* parent, const std::string& text,
                                 std::function<void()> callback);
  engine::ui::PanelContainer* _pill_tag(engine::ui::Control* parent, const std::string& text,
                                        engine::Color background,
                                        engine::Color ink = HudArt::PEARL);
  // A thin bar of `value` out of `maximum` (at least 1), green when `done`; the caller places it.
  std::unique_ptr<engine::ui::Control> _styled_progress(double value, double maximum,
                                                        bool done) const;
  // How many of the item the player carries in the bag and the hotbar together.
  int _carried_count(const std::string& item) const;
  // A tackle's slot: "rod" the fishing rod's framed icon, "bait", "wide" and "steady" the drawn
  // tackle in a rounded square of at least `slot` pixels.
  std::unique_ptr<engine::ui::Control> _tackle_icon_slot(const std::string& kind, float slot = 48,
                                                         engine::Color border = HudArt::MUTED,
                                                         engine::Color background = HudArt::PEARL);
  // The notice board: the daily and the weekly lane with their cards and actions; the first
  // opening of the weekly board shows the plaques (and by day may play its story first).
  void open_quest_board(const std::string& feedback = {});
  // A lane's card when it offers nothing: locked (the weekly board not yet open) or emptied.
  void _board_empty_card(engine::ui::Control* parent, const std::string& lane, bool locked);
  // Takes an offered commission (the board reopens) or does nothing when refused.
  void board_take(const std::string& lane, const std::string& id);
  // Hands the lane's commission to the board and reopens the board with the report.
  void board_deliver(const std::string& lane);
  // Hands the lane's commission to `recipient` ("board" or a resident); the report to show. The
  // coin is heard when the copper rose.
  std::string deliver_commission(const std::string& lane, const std::string& recipient);
  // The commons book: the quota cards toward the market flag and the four seasons' fairs.
  void open_commons(const std::string& feedback = {});
  // Gives the carried item toward its quota; the flag rises at once when the commons are met.
  void donate_goods(const std::string& item);
  // Deposits one gift for the season's fair; the book reopens with the report.
  void deposit_fair(std::int64_t season);
  // Attends today's fair; a first attendance of a season may play its story.
  void join_fair();
  // The sections column the panel's height follows (empty: none, or gone with its sheet).
  engine::ui::ControlRef _fit_sections;

  // --- State -------------------------------------------------------------------------------
  // The town's 3D scene: ground chunks, the town's houses and props (filled by build_outdoors),
  // the hero, the lights. Owned here, drawn by the town's viewport.
  engine::World world;
  engine::NodeId space = 0;     // the root of everything of the town
  engine::NodeId outdoors = 0;  // everything outside, hidden while inside a room
  engine::NodeId hero_pivot = 0, hero_center = 0;
  std::unique_ptr<WorldPaints> paints;
  std::unique_ptr<TerrainNodes> terrain_nodes;  // the drawn side of `terrain`
  std::unique_ptr<Actor> hero;
  std::string hero_head;  // the head item last applied
  std::unique_ptr<ActorGear> hero_gear;  // the worn gear the player's "body" item shows
  std::string hero_body;                 // the body item last shown
  std::unique_ptr<Crowd> crowd;
  // The rowing skiff of the river crossing with its rower (`boat->rowing` grips both oars);
  // hidden until the ferry sets out.
  std::unique_ptr<Ferry> boat;
  int last_oar_cycle = -1;  // the last oar stroke heard, -1 for none
  // The screen weather over the picture, and whether it lies over the picture this frame.
  std::shared_ptr<engine::Material> street_weather;
  SunShafts shafts;
  bool weather_shown = false;
  TownLayer* layer = nullptr;
  bool initialized = false;
  bool showcase_mode = false;
  bool visible = false;
  Village* sim = nullptr;  // the village of the last start, not owned
  std::unique_ptr<TownLayout> layout;
  std::unique_ptr<TownResidents> residents;  // the residents' days, built once
  // Per resident, in timetable order: its town look, and an empty marker in the world with a
  // centre point at 0.6 of the figure's height.
  std::vector<engine::Value> resident_looks;
  std::vector<engine::NodeId> resident_figures;
  // The guides: at the notice board in place of resident "home08_1", at the east gate in place
  // of "home11_1", each wearing that resident's look; hidden until the guides' rule shows them.
  static constexpr MapPoint BOARD_GUIDE_OFFSET{0.58, 0.92};  // from the notice board
  static constexpr MapPoint GATE_GUIDE_POS{79.65, 43.85};
  static constexpr const char* BOARD_GUIDE = "home08_1";
  static constexpr const char* GATE_GUIDE = "home11_1";
  std::unique_ptr<Actor> board_guide_actor, gate_guide_actor;
  // Two props of the notice board's square (set by the world assembly): the market flag once
  // the commons are ready, the weekly plaques while the board's opening is counted.
  engine::NodeId market_flag = 0, weekly_plaques = 0;
  // The status message and the seconds before it hides.
  double message_time = 0.0;
  std::unique_ptr<Terrain> terrain;
  std::set<int> garden_cells;  // cell indices of the town's gardens
  double seconds = START_SECONDS;
  double clock_remainder = 0.0;
  double wheel_angle = 0.0;
  double zoom = ZOOM;
  double room_zoom = 1.0;
  bool touch_mode = false;  // the input mode at the first start
  MapPoint position_2d = ARRIVAL;
  WalkPath click_walk;  // the click-to-walk path still to follow
  TownCamera camera;
  TownWeather light;
  TalkClock talk;
  std::optional<TalkClock::Frame> talk_frame;  // what the partner shows this frame
  // Inside a room: its floor rectangle.
  std::optional<MapRect> room_limit;
  // The streets' navigation, baked once the world is complete.
  TownNavigation streets;
  // Inside a building: the furnished room, its plot id and its navigation, made on entering and
  // dropped on leaving (all set together; `room` tells whether the player is inside).
  std::unique_ptr<TownRoom> room;
  std::string room_id;
  std::unique_ptr<TownNavigation> interior;
  // The talk's partner (drawn this frame) and the story's cast, as world points.
  std::int64_t speaker_id = -1;
  std::optional<glm::dvec3> partner_point;
  bool playing_story = false;
  std::vector<glm::dvec3> story_points;
  // The story's cast by actor id, each with its cut-away marker, and the one speaking.
  struct StoryFigure {
    std::unique_ptr<Actor> figure;
    engine::NodeId marker = 0;  // the figure's centre, at HERO_CENTER of its height
  };
  std::map<std::string, StoryFigure> story_actors;
  std::string story_speaker_id;
  // The cast walking off after a story: each figure with its cast id, the resident it stands for
  // ("" for none), its path (its start first) and the segment reached.
  struct Walker {
    std::unique_ptr<Actor> figure;
    std::vector<MapPoint> path;
    std::string aid, bond_id;
    std::size_t index = 0;
    double seg_t = 0.0;
  };
  std::vector<Walker> departing_actors;
  // At the player's walking pace.
  static constexpr double WALK_OFF_SPEED = 0.88;
  // A story figure walks off from where it stands along `path`; it goes at the path's end or
  // once out of view, and the resident of `bond_id` shows again.
  void walk_off(std::unique_ptr<Actor> figure, std::vector<MapPoint> path,
                const std::string& aid = {}, const std::string& bond_id = {});
  // The story's cast members that are town residents (cast id -> resident key).
  std::map<std::string, std::string> story_actor_bonds;
  // The running story fade, and whether the entering fade still covers the staging.
  std::shared_ptr<engine::Tween> story_fade_tween;
  // The story's lines the dialogue plays, and the next one its speaker change shows.
  std::vector<framework::DialoguePageRecord> story_turns;
  std::size_t story_turn = 0;
  // Counts the stories begun (closing the town counts too): a story's late callbacks compare it,
  // and the dialogue's end of its pages is heard once, through this connection.
  std::uint64_t story_serial = 0;
  engine::Connection story_finished;
  // The fade's opacity now (0 clear, 1 black); the layer's colour follows it.
  double story_fade_alpha = 0.0;
  void tick_departing_actors(double dt);
  void clear_story_actors();
  void clear_departing_actors();
  // The cut-aways of a close-up outdoors: the cast (a story, radius 0.58) or the pair (a talk,
  // radius 0.52), with the drawn residents and the hero.
  static constexpr float STORY_CUTAWAY = 0.58f, TALK_CUTAWAY = 0.52f;
  void update_close_up_cutaways();
  // The centre anchor of each resident's marker, in timetable order.
  std::vector<engine::NodeId> resident_centres;
  // A modal of the town holds the controls.
  bool blocked = false;
  engine::Signal<> home_requested;
  bool exploration_hud = true;
  // The town's belt, mounted in the town's layer at the first start with `belt_source` (the
  // scene, which hosts every belt) as its source, and shown with the town's controls.
  ActiveToolbar* belt = nullptr;
  std::function<BeltHost()> belt_source;
  bool render_always = true;     // the picture updates; off under the expedition
  std::string panel_id;  // the open panel, "" for none
  ActionDialogue* dialogue = nullptr;  // the town's paged dialogue, made on first use
  // The street pets, cats and dogs by slot; they live in the town's layer (animating with its
  // tree), or here while the stage has no layer.
  std::vector<StreetPet*> pets;
  std::vector<std::unique_ptr<StreetPet>> held_pets;
  bool pet_greeting = false;  // a pet's dialogue is open
  int starts = 0;                              // visits begun
  std::unique_ptr<TerrainGround> ground;
  std::unique_ptr<TownStream> streaming;

  // --- The outdoor world (town_world, town_planting) ------------------------------------------
  // Scenery the low graphics quality leaves out (hidden, kept): the small planting drawn
  // without shadows.
  std::vector<engine::NodeId> fine_scenery;
  // The instanced stands (trees, bamboo, large bushes) and the lighter meshes the low graphics
  // quality draws them with.
  struct LightStand {
    engine::NodeId node = 0;
    std::shared_ptr<engine::Mesh> full, light;
  };
  std::vector<LightStand> light_stands;
  // The merged street blocks. The camera never turns, so each block draws only the faces turned
  // toward it, from its full meshes or (at the low quality) its lighter ones; an occluding block
  // casts its shadow from a shadow-only node of the whole mesh, which the cut-away also opens.
  // Only the quality in use is merged at the build; the other is merged from the block's pieces
  // at the first switch to it (until then its meshes are none).
  struct StreetPiece {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
    bool plant = false;  // a crop: its lighter copy is made the crops' way
  };
  struct StreetBlock {
    engine::NodeId node = 0, shadow = 0;  // shadow 0: a detail block, casting none
    std::vector<StreetPiece> pieces;
    std::shared_ptr<engine::Mesh> whole, front, light_whole, light_front;
  };
  std::vector<StreetBlock> street_blocks;
  // The two cut-aways the merged blocks are bound to.
  view::FoliageCutaway foliage_cutaway;
  view::ActorOcclusion occlusion{world};
  // The frame clock pre-baked houses load on during a spread arrival (none: read at once).
  framework::FrameClock* frame_clock = nullptr;
  // What the ground's sampling measures its slices by, in microseconds, from the town's first
  // frame on (the terrain's `clock_us`); empty: the work clock. Set before the first start.
  std::function<std::int64_t()> work_clock_us;
  // Gives the town the frames of the tree it is drawn in as its `frame_clock`; the clock is the
  // stage's own, and a load still polling when the stage goes is dropped.
  void use_frames_of(engine::SceneTree& tree);
  // Expires with the stage; what waits on a background load checks it before touching the town.
  std::weak_ptr<const char> life() const { return life_; }
  // Built kit meshes: "kind|level|variant", a trade + "_stall", a crop name.
  std::map<std::string, std::shared_ptr<const Mesh>> meshes;
  // Loose pieces until they are merged: what may hide people (and casts shadows), the rest.
  std::deque<TownProp> street_occlude, street_detail;
  std::vector<MapRect> structures;              // rectangles that block walking
  std::map<std::string, MapPoint> thresholds;  // plot id -> the point inside its court
  TownStands stands;
  std::map<Cell, engine::NodeId> scenery_blocks;
  // Never merged, like the market flag and the weekly plaques: the irrigator's wheel, and its
  // transform at rest, which `wheel_angle` turns about the wheel's x axis.
  engine::NodeId wheel = 0;
  engine::Mat4 wheel_rest;
  std::unique_ptr<Actor> gate_hunter;
  // A spread arrival's build still running.
  std::unique_ptr<WorkSlices> outdoors_build;
  // The street blocks' and stands' part of a quality switch still running, a slice a frame.
  std::unique_ptr<WorkSlices> quality_work;
  // How the finished build went: its frames, its longest frame and its longest unit (µs).
  struct SliceStats {
    int slices = 0;
    std::int64_t longest_slice_us = 0, longest_unit_us = 0;
  } outdoors_slices;
  bool ground_cover_installed = false;

  // --- Walking and the residents on view (town_walk, town_residents_view) -------------------
  // The input layer's movement vector (screen axes, y down) and sprint state; none: standing.
  std::function<engine::ui::vec2()> movement;
  std::function<bool()> sprinting;
  // Plays a sound cue at a point of the town's world; none: silent.
  std::function<void(std::string_view id, engine::Vec3 at)> cue;
  // Plays the hero's footstep at a point (loudness in dB, pitch); none: silent.
  std::function<void(engine::Vec3 at, double db, double pitch)> footstep;
  std::string hero_motion = "Idle";  // the hero's clip shown
  bool home_asked = false;           // the east trail's end asked for the road home this visit
  // The residents drawn in this frame, by index: their markers and ground points (room
  // coordinates inside); the one on grain-stall duty outdoors, -1 when none.
  std::map<int, engine::NodeId> actor_nodes;
  std::map<int, MapPoint> actor_points;
  int stall_seller = -1;
  // Residents left out while a story's cast or its walkers-off take their place (by id).
  std::set<std::string> story_hidden_bonds, departing_hidden_bonds;
  // The centres the building cut-away used last: the hero's and the drawn residents'.
  std::vector<engine::Vec3> cutaway_used;
  TownIntentOverlay* intent_overlay() const;

  // --- Shops, services and the fishing hut (town_shops.cpp, town_fishing_hut.cpp) -------------
  // The counters, the well and the grain stall. Every trading operation takes the shop and item
  // from its caller, checks that the player is really at that counter in its hours, changes the
  // village and answers one line of display text; a refusal changes nothing.
  static constexpr double NOTICE_SECONDS = 3.0;
  // The heading, vitals, sundial and prompt; every town frame and after a room is entered or
  // left.
  void refresh_prompt();
  // Shows the label with the text (resized to it when the text changed).
  void set_status(engine::ui::Label* label, const std::string& text);
  // The text in the message line for NOTICE_SECONDS.
  void notice(const std::string& text);
  // Goes into the plot's building; true when the player is now inside it.
  bool enter_room(const std::string& plot_id);
  // Back to the street where the room was entered; `audible` false keeps the door quiet.
  void leave_room(bool audible = true);
  // The shop (the current room when empty) trades at this minute; hours never wrap past midnight.
  bool shop_open(const std::string& shop = "") const;
  // Opening and closing time as "HH:MM".
  std::pair<std::string, std::string> shop_hours(const std::string& shop) const;
  // What the shop offers now, in order.
  std::vector<std::string> stock_for(const std::string& shop) const;
  static std::vector<std::string> available_stock(const Village& village, const std::string& shop);
  // Whole copper for one item at the shop: max(1, floor(town price x discount)).
  std::int64_t asking_price(const std::string& shop, const std::string& item) const;
  std::int64_t recipe_price(const VlRecipe& row) const;
  // One item into the bag; a recipe into the ledger; a meal eaten at the food shop.
  std::string purchase(const std::string& shop, const std::string& item);
  std::string buy_recipe(const std::string& shop, const VlRecipe& row);
  std::string eat_here(const std::string& item);
  // Fills the selected watering can (free); answers through notice.
  void fill_can();
  // Closes the modal panel: the gift picker back to its page, a pending story, or the keeper's
  // farewell.
  void close_panel();

  // The fishing hut's counter.
  static constexpr const char* FISH_HUT = "fish";
  static constexpr const char* FISH_KEEPER = "home02_0";
  static constexpr std::int64_t BAIT_PRICE = 6, BAIT_UNITS = 6, FLOAT_PRICE = 12,
                                UPGRADE_PRICE = 50;  // x the rod's level
  struct RodEntry {
    ItemPieceRecord piece;
    std::int64_t id = -1;
    std::string board;  // "hotbar" or "bag"
    bool held = false;  // the piece in the selected hotbar slot
  };
  // The rods carried: held first, then higher level, hotbar before bag, lower id.
  std::vector<RodEntry> _player_rods() const;
  // The rod the tackle counter works on (the selection, else the first, which becomes the
  // selection); none without a rod.
  std::optional<RodEntry> _resolve_player_rod();
  // false: the free first rod; true: the selected rod one level up.
  std::string rod_service(bool upgrade);
  // "bait", "wide" or "steady".
  std::string fit_rod(const std::string& gear);
  std::int64_t _fish_value(const ItemPieceRecord& piece) const;
  struct FishQuote {
    std::int64_t count = 0, first = 0, all = 0;
  };
  FishQuote fish_quote(const std::string& item) const;
  std::string sell_fish(const std::string& item, bool all_of_kind = false);

  // The conversation's shop ("morning_grain", a plot shop or ""), the shop whose panel is open,
  // and whether this conversation bought, sold or fitted anything.
  std::string speaker_shop, active_shop;
  bool traded = false;
  // The story a purchase unlocked, played when the panel closes.
  struct ShopStory {
    std::string id;
    engine::Value ctx = engine::Value::object();
    std::string seen_key;
  };
  std::optional<ShopStory> pending_shop_story;
  // The rod picked in the hut's tackle section (-1 and "" for none).
  std::int64_t selected_tackle_rod_id = -1;
  std::string selected_tackle_rod_board;
  // The gift picker while shown, and the conversation page it returns to.
  bool bag_gift_picker = false;
  std::string bag_gift_return;
  BagGiftPicker* gift_picker = nullptr;
  // The picker is done with (given from or cancelled): the item card lets go of its grid.
  void forget_gift_picker();
  // The talk page as the talk opened, shown again when the gift picker is cancelled.
  framework::DialoguePageRecord bag_gift_page;
  // The fish shop's keeper had been met before the first-rod offer.
  bool rod_met_before = false;
  // The street point a room was entered from.
  MapPoint outdoors_position = ARRIVAL;
  // The last interaction target the prompt named.
  engine::Value old_prompt = engine::Value::object();

  // --- The shop page and the trade pages' parts (town_shop_page.cpp) -------------------------
  // A remembered place on a trade page: "y", the scroll area's vertical offset in pixels;
  // "focus", the position of the focused action among the page's actions (`_trade_actions`),
  // -1 when the focus is elsewhere.
  using TradePositionRecord = engine::Value;
  // The scroll area every trade page keeps its sections in.
  static constexpr const char* TRADE_SCROLL = "TradeScroll";
  static constexpr engine::Color SLOT_BORDER = engine::Color::rgb8(0xCBBBA0);
  static constexpr engine::Color SLOT_FILL = engine::Color::rgb8(0xEFE7D4);
  // Builds or rebuilds the page of the shop's counter (the fish shop's only once the first rod
  // was received): its recipes, tackle, stock and fish sections, under tabs when there are two
  // or more, `feedback` in the footer's strip and `section` the one shown when it was built. A
  // rebuild of the open shop with a message comes back to the same scroll and focused action.
  void open_shop(const std::string& shop, const std::string& feedback = {},
                 const std::string& section = "SHOP_STOCK_TAB");
  // The item's icon (`icon` pixels, aspect kept) centred in a square of `slot` pixels edged in
  // `border` on `fill`, corners of 8.
  std::unique_ptr<engine::ui::Control> _icon_slot(const std::string& item, float slot = 44,
                                                  float icon = 30,
                                                  engine::Color border = SLOT_BORDER,
                                                  engine::Color fill = SLOT_FILL);
  // What the recipe consumes, as a flowing row of item chips ("×%d", the item's name as the
  // tooltip), or "SHOP_CONSUMES_NOTHING".
  void _recipe_materials(engine::ui::Control* parent, const VlRecipe& row);
  // The copper badge shows the village's copper again, if it still exists.
  void _set_money_badge(const engine::ui::ControlRef& badge);
  // The open trade page's place, or an empty dictionary when the town modal shows no trade
  // scroll area.
  TradePositionRecord _trade_position() const;
  // Every visible, enabled button inside the scroll area, in tree order.
  std::vector<engine::ui::Button*> _trade_actions(engine::ui::Control* scroll) const;
  // Brings a rebuilt page back to `position`: nothing when the scroll area is gone or hidden.
  void _restore_trade_position(const engine::ui::ControlRef& scroll,
                               const TradePositionRecord& position);
  // Settles a page just rebuilt: centres the panel after this frame's changes and, with a kept
  // place, brings it back at the next frame's start, laid out first so the wrapped rows have
  // their heights before the offset and the focus land.
  void _settle_trade_page(const engine::ui::ControlRef& scroll, const TradePositionRecord& kept);
  // Enables each priced button in the scroll area that the copper affords (and, for a meal,
  // that can be eaten now), with the reason as its tooltip; shows the food shop's full notice
  // when every meal is refused.
  void _refresh_shop_actions(engine::ui::Control* scroll);
  // The copper badge of the open shop page (empty when none).
  engine::ui::ControlRef shop_money_badge;

 private:
  void first_start(bool spread);
  // Runs the world's build on (a slice on a spread arrival) and installs the ground cover once it
  // is complete; true then.
  bool finish_outdoors();
  void build_scene();
  void add_resident_figures();
  void add_guide_actors();
  void sync_quest_props();
  void show_layer(bool on);
  void apply_scene_light();
  // Lays the street weather over the picture, aligned to this frame's camera, or takes it off.
  void show_screen_weather();
  void build_town();
  void apply_light();
  CameraTarget camera_target() const;
  void finish_arrival();
  // One frame's slice of a quality switch.
  void advance_quality_switch();
  // True when the frame ended early (a story began).
  bool street_triggers();

  engine::ThreadPool& pool_;
  std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
  std::unique_ptr<framework::FrameClock> tree_clock_;
  engine::Tracker links_;  // ends the dialogue's connections to the stage with it
  bool arriving_ = false;
  std::function<void()> on_arrived_;  // waiting for the arrival's end
  bool low_detail_ = false;
  double width_ = DEFAULT_WIDTH, height_ = DEFAULT_HEIGHT;
};

}  // namespace vellmar
