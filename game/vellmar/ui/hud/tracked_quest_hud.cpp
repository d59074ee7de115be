// The tracked quest card: its hide rules, the description of the tracked quest, the refresh that
// rebuilds only on a changed key, the switch and the click, and its place in each scene.
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_layout.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// Keeps one card in step with the player's tracked quest. The owner calls mount once to build the
// child controls, then sync on each update: it asks the host for the scene, hides the card when a
// hide rule applies, and otherwise refreshes the description on a timer, rebuilds the texts if
// they changed and positions the card. Description is the hand-over between the quest rules and
// the labels; its last displayed copy stays in shown_, from which the layout can wrap and shorten
// the full texts again. Switching and claiming change the quest book first, then clear the key and
// the timer and run sync at once.
constexpr float PAD_X = 13.0f, PAD_Y = 9.0f, HEAD_H = 22.0f, BODY_SIZE = 13.0f;
constexpr float NOTE_H = 18.0f, SWITCH_W = 46.0f;
constexpr int BODY_LINES = 3;

// Labels ignore the mouse so that clicks on the text reach the card, which handles them in
// _gui_input. Automatic translation is off because callers pass finished text, already translated
// or put together from data.
ui::Label* text(ui::Control* parent, const char* name, float points, Color ink) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(name));
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  l->set_auto_translate(false);
  l->add_theme_font_size_override("font_size", points);
  l->add_theme_color_override("font_color", ink);
  return l;
}

engine::Font* font(float size) { return engine::fonts().font(engine::FontFace::SANS, size); }

// The line cut with an ellipsis to fit the width.
std::string fit_line(const std::string& line, float size, float width) {
  // Without a font nothing can be measured, so the line comes back whole.
  engine::Font* f = font(size);
  if (!f || f->measure(line).width <= width) return line;
  // Drop whole characters from the end until the text and the ellipsis fit.
  std::string cut = line;
  while (!cut.empty()) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so stepping back over them finds the lead
    // byte of the last character. For a text of two three-byte characters, end goes 5, 4, 3 and
    // the cut keeps 3 bytes; stopping at 5 would leave a broken character.
    std::size_t end = cut.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
    cut.resize(end);
    if (f->measure(cut + "…").width <= width) return cut + "…";
  }
  // Reached when even the ellipsis alone is wider than the space; the result is then wider than
  // asked, but never empty.
  return "…";
}

// Falls back to the raw item id when the row gives no text, so the objective still names
// something.
std::string item_name(const std::string& item) {
  std::string name = row_text(find_row("item", item));
  return name.empty() ? item : name;
}

}  // namespace

TrackedQuestHud::TrackedQuestHud() : Control("TrackedQuestHud") {}

// Must run before sync can show anything, since the labels and the button are null until then. A
// sync before mount finds no host and just hides the card, touching none of them.
void TrackedQuestHud::mount(QuestCardHost& game) {
  game_ = &game;
  set_name("TrackedQuestHud");
  set_z_index(12);
  set_mouse_filter(ui::MouseFilter::STOP);
  frame_ = HudArt::frame(HudArt::NIGHT, {PAD_X, PAD_Y});
  tag_label = text(this, "Tag", 11, MAIN_GOLD);
  tag_label->set_text(engine::tr("QUEST_KIND_MAIN"));
  tag_label->set_vertical_alignment(ui::VAlign::CENTER);
  title_label = text(this, "Title", 14, TITLE_GOLD);
  title_label->set_vertical_alignment(ui::VAlign::CENTER);
  body_label = text(this, "Objective", BODY_SIZE, BODY_PEARL);
  more_label = text(this, "MoreReady", 11, READY_GREEN);
  // Hidden before the first layout, which reserves a row for this note only while it is visible.
  more_label->hide();
  auto b = std::make_unique<ui::Button>("NextQuest");
  b->set_text("QUEST_HUD_NEXT");
  b->set_focus_mode(ui::FocusMode::NONE);
  b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  b->add_theme_font_size_override("font_size", 11);
  b->add_theme_color_override("font_color", TITLE_GOLD);
  b->add_theme_color_override("font_hover_color", Color::rgb8(0xfff3cf));
  ui::StyleBox pill;
  pill.bg_color = Color::rgba8(0xffe5a02e);
  pill.corner_radius = 9;
  pill.border_width = 1;
  pill.border_color = Color::rgba8(0xffe5a066);
  b->add_theme_stylebox_override("normal", ui::make_style(pill));
  pill.bg_color = Color::rgba8(0xffe5a052);
  b->add_theme_stylebox_override("hover", ui::make_style(pill));
  b->add_theme_stylebox_override("pressed", ui::make_style(pill));
  // Capturing this is sound because the button is a child of the card and goes away with it.
  b->pressed.connect([this] { press_switch(); });
  b->hide();
  switch_button = add_child(std::move(b));
  HudArt::floating_shadow(this, 10);
  hide();
  // Comes last because the layout reads the tag, title, body, switch and note controls, all of
  // which have to exist by now.
  layout_card(CARD_WIDTH);
}

// The first matching rule wins, and its number tells which one it was. The tests for coastal
// watch, book screen, town and manor return in either case, so once one of them is entered the
// later rules are not consulted.
int TrackedQuestHud::hide_rule(const QuestCardScene& s) {
  if (s.opening_pending || s.opening_playing) return 1;
  if (s.ended || s.book_open || s.fan_visible || s.fishing) return 2;
  if (s.atlas || s.battle_report || s.fitting) return 3;
  if (s.story_playing || s.cinema || s.guest_fading) return 4;
  if (s.hotbar_tutorial) return 5;
  if (s.full_guide || s.building_window || s.ship_trade || s.mailbox) return 6;
  if (s.pet_dialogue || s.hunter_dialogue || s.merchant_dialogue) return 7;
  if (s.controls_guide) return 8;
  if (s.people_book) return 9;
  if (s.coastal_watch) return s.coast_road && s.coast_gear ? 0 : 10;
  if (s.book_screen) {
    if (!s.expedition) return 11;
    // On a screen less than 500 high an expedition action takes precedence over the card: at
    // height 480 the result is 11, at 500 the next line decides.
    if (s.size.y < 500 && s.expedition_action) return 11;
    return s.depth > 0 && !s.expedition_dialogue && !s.expedition_ended ? 0 : 11;
  }
  if (s.visiting_town) return s.town_blocked ? 12 : 0;
  if (s.inside_manor) return s.manor_home && !s.manor_speech ? 0 : 13;
  if (s.outdoor_blocked) return 14;
  return 0;
}

// Each early return hands back a Description with an empty id, which sync takes as nothing to
// show. The id is therefore filled in only after a quest has passed all checks of its branch.
TrackedQuestHud::Description TrackedQuestHud::describe(QuestCardHost& game, Village& sim) {
  const QuestRules& q = game.quest_rules();
  Description d;
  const std::string id = q.ensure_default_tracked(sim);
  if (id.empty()) return d;
  engine::Value& book = q.state(sim);
  if (id == "guide") {
    // The guide counts only for a player in guided training who has no first sale yet. The
    // homestead tutorial's objective goes before the general guide objective.
    if (engine::get_text(sim.player, "training") != "guided" || q.progress(sim, "first_sale") != 0)
      return d;
    std::string objective = game.homestead_tutorial();
    if (objective.empty()) objective = game.current_guide_objective();
    if (objective.empty()) return d;
    return {id,
            engine::tr("QUEST_KIND_MAIN"),
            engine::tr("GUIDE_PIN_JOURNAL"),
            objective,
            false,
            true,
            false};
  }
  if (id == "daily" || id == "weekly") {
    const engine::Value* active = engine::find(book, "active");
    const engine::Value* run = active ? engine::find(*active, id) : nullptr;
    if (!run || !run->is_object()) return d;
    const std::string cid = engine::get_text(*run, "id");
    const auto row = q.commission(cid);
    // The due day itself still counts, as only an earlier due day is rejected. A run without a due
    // day reads as -1 and so is over on any day from 0 on.
    if (!row || engine::get_int(*run, "due", -1) < sim.day) return d;
    const std::int64_t need = std::max<std::int64_t>(1, row->quantity);
    const std::int64_t held = Pack::carried(sim.player, row->item);
    std::int64_t count = held;
    // A fresh commission accepts only items gained since it began, and they must still be carried.
    // With 5 held, a counter of 12 and a start of 10, fresh is 2 and count is min(5, 2) = 2, so a
    // need of 3 is not met. The lower bound of 0 covers a counter below its start.
    if (row->fresh) {
      const std::int64_t fresh =
          q.progress(sim, q.fresh_key(cid, *row)) - engine::get_int(*run, "start", 0);
      count = std::max<std::int64_t>(0, std::min(held, fresh));
    }
    const std::string item = item_name(row->item), who = q.recipient(*row);
    d = {id,
         engine::tr(id == "daily" ? "QUEST_HUD_DAILY" : "QUEST_HUD_WEEKLY"),
         row->title,
         {},
         count >= need,
         false,
         false};
    // Filled in after the rest because the wording depends on ready. The shown count is capped at
    // the need: while it is short, 2 of 3 reads as 2/3.
    d.body = d.ready ? engine::format(engine::tr("COMMISSION_CARD_DELIVERY"), {item, need, who})
                     : engine::format(engine::tr("QUEST_HUD_PROGRESS"),
                                      {item, std::min(count, need), need}) +
                           "\n" + engine::format(engine::tr("COMMISSION_HAND_IN_TO"), {who});
    return d;
  }
  if (id == "survey" || id == "ferry") {
    const engine::Value* mail = engine::find(book, "mail");
    const engine::Value* claimed = engine::find(book, "claimed");
    const bool done = claimed && claimed->is_object() && engine::has(*claimed, id);
    // These two quests need their entry in the mail record and vanish from the card once claimed.
    if (!mail || !engine::find(*mail, id) || done) return d;
    d = {id,
         engine::tr("QUEST_KIND_SIDE"),
         engine::tr(id == "survey" ? "PIN_SURVEY" : "PIN_FERRY"),
         engine::tr("QUEST_HUD_MAIL_TASK"),
         false,
         false,
         false};
    const engine::Value* start = engine::find(book, "survey_start");
    // The survey's first step counts sea perch from the recorded start: a counter of 8 with a
    // start of 7 gives 1 of 2. From 2 on, the mail task set above stays as the objective.
    if (id == "survey" && start) {
      const std::int64_t caught =
          std::max<std::int64_t>(0, q.progress(sim, "sea_perch") - start->get<std::int64_t>());
      if (caught < 2)
        d.body = engine::format(engine::tr("QUEST_HUD_SURVEY_FISH"), {caught, std::int64_t(2)});
    }
    return d;
  }
  const auto story = q.story(id);
  if (!story || !q.story_open(sim, id)) return d;
  const bool main = q.is_main_story(id);
  // A target below 1 is raised to 1, so a story without progress can't count as ready.
  const std::int64_t target = std::max<std::int64_t>(1, story->target);
  const std::int64_t progress = q.progress(sim, story->counter);
  d = {id,
       engine::tr(main ? "QUEST_KIND_MAIN" : "QUEST_KIND_SIDE"),
       story->title,
       {},
       progress >= target,
       main,
       false};
  // Only this branch sets claimable_story, so a ready commission never makes a click claim
  // anything.
  d.claimable_story = d.ready;
  if (d.ready) {
    d.body = engine::tr("QUEST_HUD_CLAIMABLE");
  } else {
    d.body = story->directions;
    // The counter is left out for single-step stories; a target of 5 with progress 3 appends
    // (3/5).
    if (target > 1) d.body += engine::format(" (%d/%d)", {std::min(progress, target), target});
  }
  return d;
}

void TrackedQuestHud::sync(double dt) {
  Village* sim = game_ ? game_->quest_sim() : nullptr;
  const QuestCardScene s = game_ ? game_->quest_card_scene() : QuestCardScene{};
  if (!sim || hide_rule(s) != 0) {
    hide();
    return;
  }
  clock_ -= dt;
  // A hidden card refreshes on every sync that gets past the hide rules, whatever the timer says,
  // so it returns with current texts and never flashes old ones. The clock starts at 0, which
  // makes the first pass refresh too.
  if (clock_ <= 0 || !visible()) {
    clock_ = REFRESH;
    ++refreshes;
    const Description d = describe(*game_, *sim);
    if (d.empty()) {
      tracked_.clear();
      claimable_ = false;
      hide();
      return;
    }
    // Taken on every refresh, outside the key test, because the key holds neither the id nor the
    // claim flag and a click must act on the current quest.
    tracked_ = d.id;
    claimable_ = d.claimable_story;
    const std::vector<std::string> options = game_->quest_rules().tracking_options(*sim);
    const bool listed = std::find(options.begin(), options.end(), d.id) != options.end();
    // One option is enough for the switch if it isn't the tracked quest itself: tracking the guide
    // with one other quest listed shows it, while a single option that is already tracked does
    // not.
    const bool show_switch = !options.empty() && (options.size() > 1 || !listed);
    const int more = game_->quest_rules().other_claimable_main_count(*sim, d.id);
    // The unit separator keeps neighbouring texts apart, so that moving characters from the title
    // to the body can't yield the same key. It also means that a built key is never empty, which
    // is why clearing key_ forces a rebuild.
    const std::string key = d.tag + '\x1f' + d.title + '\x1f' + d.body + '\x1f' +
                            char('0' + d.ready) + char('0' + d.main) + char('0' + show_switch) +
                            '\x1f' + std::to_string(more);
    if (key != key_) {
      key_ = key;
      // Has to precede rebuild, whose layout step reads the title and body from shown_ and not
      // from the labels.
      shown_ = d;
      rebuild(d, show_switch, more);
    }
  }
  place(s);
  show();
}

void TrackedQuestHud::rebuild(const Description& d, bool show_switch, int more) {
  ++rebuilds;
  accent = d.ready ? READY_GREEN : d.main ? MAIN_GOLD : SIDE_JADE;
  tag_label->set_text(d.tag);
  tag_label->add_theme_color_override("font_color", accent);
  title_label->set_text(d.title);
  body_label->set_text(d.body);
  body_label->add_theme_color_override("font_color", d.ready ? READY_GREEN : BODY_PEARL);
  switch_button->set_text("QUEST_HUD_NEXT");
  // The visibility of the switch and of the note must be settled before layout_card, which takes
  // the title width and the card height from them.
  switch_button->set_visible(show_switch);
  more_label->set_text(engine::format(engine::tr("QUEST_HUD_MORE_READY"), {more}));
  more_label->set_visible(more > 0);
  layout_card(width_);
}

// Works from the full texts in shown_, so a title cut for the compact width regains its length
// when the card widens. The card's height follows from the wrapped objective, and callers must
// read it afterwards.
void TrackedQuestHud::layout_card(float width) {
  width_ = width;
  const float inner = width - 2 * PAD_X;
  engine::Font* tag_font = font(11);
  const float tag_w = (tag_font ? tag_font->measure(tag_label->text()).width : 24.0f) + 2.0f;
  tag_label->set_position({PAD_X + 8, PAD_Y});
  tag_label->set_size({tag_w, HEAD_H});
  // The 8 px before the tag leave room for the accent stripe. At width 256 with a tag width of 30,
  // the title starts at 13 + 8 + 30 + 6 = 57 and gets 243 - 57 = 186 px, or 136 with the switch
  // visible.
  const float title_x = PAD_X + 8 + tag_w + 6;
  const float title_w =
      std::max(10.0f, PAD_X + inner - title_x - (switch_button->visible() ? SWITCH_W + 4 : 0));
  title_label->set_position({title_x, PAD_Y});
  title_label->set_size({title_w, HEAD_H});
  title_label->set_text(
      fit_line(shown_.title.empty() ? title_label->text() : shown_.title, 14, title_w));
  switch_button->set_position({width - PAD_X - SWITCH_W, PAD_Y + 2});
  switch_button->set_size({SWITCH_W, HEAD_H - 4});
  // The objective wraps at the card's width less 28 and shows at most three lines.
  engine::Font* body_font = font(BODY_SIZE);
  std::vector<std::string> lines;
  if (body_font) lines = ui::break_lines(shown_.body, *body_font, width - 28);
  if (lines.size() > std::size_t(BODY_LINES)) lines.resize(BODY_LINES);
  std::string body;
  for (std::size_t i = 0; i < lines.size(); ++i) body += (i ? "\n" : "") + lines[i];
  body_label->set_text(body);
  const float line_h = body_font ? body_font->line_height() : 18.0f;
  const float body_y = PAD_Y + HEAD_H + 3;
  body_label->set_position({PAD_X, body_y});
  // An empty objective still takes up one line, so the card doesn't collapse.
  body_label->set_size({width - 28, line_h * float(std::max<std::size_t>(1, lines.size()))});
  float bottom = body_y + body_label->size().y;
  if (more_label->visible()) {
    more_label->set_position({PAD_X, bottom + 2});
    more_label->set_size({inner, NOTE_H});
    bottom += 2 + NOTE_H;
  }
  // With a line height of 18, a one-line objective ends at 34 + 18 = 52 and the card is 61 high;
  // the note adds 20, making 81.
  set_size({width, bottom + PAD_Y});
}

void TrackedQuestHud::place(const QuestCardScene& s) {
  const float width = s.size.x < 1040 || s.size.y < 600 ? CARD_WIDTH_COMPACT : CARD_WIDTH;
  // A change of width can rewrap the objective, so the layout has to run before the height is read
  // for the dock test and the clamping.
  if (width != width_) layout_card(width);
  const float h = size().y;
  ui::vec2 at{18, 92};
  int z = 12;
  // Sidesteps a dock that the card would reach with less than 10 px to spare. A card at y 92 and
  // 110 high reaches 212 with the gap; a dock at y 200, x 10 and 60 wide moves it to x 86. It
  // changes the captured position, so it must run after each branch has set it.
  const auto beside_dock = [&](const std::optional<ui::Rect2>& dock) {
    if (dock && at.y + h + 10 > dock->position.y) at.x = dock->position.x + dock->size.x + 16;
  };
  if (s.book_screen && s.expedition) {
    z = s.expedition_z + 2;
    // The location card counts as at least 34 high: at y 20 and 28 high it puts this card at 20 +
    // 34 + 8 = 62.
    at = {18, s.location_card
                  ? s.location_card->position.y + std::max(34.0f, s.location_card->size.y) + 8
                  : 140.0f};
  } else if (s.visiting_town) {
    z = s.town_z + 2;
    at = {18, 92};
    beside_dock(s.town_dock);
  } else if (s.manor_stage && s.inside_manor) {
    z = s.manor_z + 2;
    at = {18, 18};
  } else {
    z = s.coastal_watch ? s.coast_z + 12 : 12;
    at = {18, s.vitals ? s.vitals->position.y + s.vitals->size.y + 8 : 92.0f};
    beside_dock(s.nav_dock);
  }
  // The lower bound is applied last, so on a screen too small for the card the 10 px margin at the
  // left and top wins.
  at.x = std::max(10.0f, std::min(at.x, s.size.x - width - 10));
  at.y = std::max(10.0f, std::min(at.y, s.size.y - h - 10));
  set_z_index(z);
  set_position(at);
}

void TrackedQuestHud::press_switch() {
  if (!game_ || !game_->quest_sim()) return;
  game_->quest_rules().cycle_tracked_quest(*game_->quest_sim());
  game_->set_waypoint_time(0);
  key_.clear();
  // With the clock at 0, a sync with no elapsed time refreshes at once, so the new quest shows
  // without waiting for the timer.
  clock_ = 0;
  sync(0);
}

bool TrackedQuestHud::click() {
  if (!game_ || !visible()) return false;
  // The scene is read anew because visibility only reflects the last sync, and a screen may have
  // opened since.
  const QuestCardScene s = game_->quest_card_scene();
  if (s.coastal_watch && s.coast_road && !s.coast_gear) return false;
  if (claimable_ && !tracked_.empty()) {
    game_->claim_story(tracked_);
    // Settles on a tracked quest after the claim and before the sync that redraws the card.
    if (Village* sim = game_->quest_sim()) game_->quest_rules().ensure_default_tracked(*sim);
    key_.clear();
    clock_ = 0;
    sync(0);
    return true;
  }
  if (s.visiting_town) {
    if (s.town_blocked) return false;
    game_->open_town_shortcut("任务");
    return true;
  }
  // A modal over the world blocks the click, except during a visit to the coast road.
  if (!(s.coastal_watch && s.coast_road) && s.world_modal) return false;
  game_->change_tab("任务");
  return true;
}

void TrackedQuestHud::_gui_input(engine::InputEvent& e) {
  if (e.type != engine::InputType::MOUSE_BUTTON || !e.pressed ||
      e.button != engine::MOUSE_BUTTON_LEFT)
    return;
  // A refused click is not accepted here, so the event isn't marked as used.
  if (click()) accept_event();
}

void TrackedQuestHud::_draw(ui::Canvas& c) {
  if (frame_) c.style(*frame_, {{0, 0}, size()});
  c.rect({{PAD_X, PAD_Y + 3}, {4, HEAD_H - 6}}, engine::RectStyle{accent, 2.0f});
}

}  // namespace vellmar
