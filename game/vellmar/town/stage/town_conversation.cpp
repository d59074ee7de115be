// The talk's clock and the turning of the people in a conversation.
#include "game/vellmar/town/stage/town_conversation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/utf8.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/pack/gift_picker.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {
constexpr std::u32string_view CLAUSE_ENDS = U"，、。？！；：…\n";
// Not the same set as above: a space closes the mouth without starting a new beat, and a line
// break starts a beat without closing the mouth.
constexpr std::u32string_view QUIET = U"，、。！？；：… ";
}  // namespace

// The text is turned into whole characters first, because the clock gives each one the same time;
// counting bytes would make Chinese lines last about three times too long. An empty text still
// runs for the tail.
void TalkClock::say(std::string_view text) {
  line_ = engine::utf8_to_utf32(text);
  speech_elapsed = 0.0;
  speech_seconds = static_cast<double>(line_.size()) * PER_CHARACTER + TAIL;
  speech_beats = {0.0};
  for (std::size_t i = 1; i < line_.size(); ++i) {
    if (CLAUSE_ENDS.find(line_[i - 1]) != std::u32string_view::npos) {
      // The beat starts at the character after the mark. In 你好，走 the comma has index 2, so the
      // second beat falls at 3 × PER_CHARACTER. A mark at the very end starts none, as no
      // character follows it.
      speech_beats.push_back(static_cast<double>(i) * PER_CHARACTER);
    }
  }
}

std::optional<TalkClock::Frame> TalkClock::advance(double dt) {
  // A finished clock yields nothing. The call that reaches the end still returns a frame, with the
  // mouth closed and the beat time at 0, so the caller gets one resting pose to apply.
  if (speech_elapsed >= speech_seconds) return std::nullopt;
  speech_elapsed = std::min(speech_elapsed + dt, speech_seconds);
  double beat = 0.0;
  // The beats are stored in rising order, so the last one not later than the elapsed time is the
  // current clause.
  for (const double b : speech_beats) {
    if (b <= speech_elapsed) beat = b;
  }
  Frame f;
  if (!line_.empty()) {
    // During the tail the index would run past the text, so it is held at the last character. A
    // line ending in a full stop therefore keeps its mouth shut through the tail.
    const std::size_t at = std::min(static_cast<std::size_t>(speech_elapsed / PER_CHARACTER),
                                    line_.size() - 1);
    f.talking = speech_elapsed < speech_seconds && QUIET.find(line_[at]) == std::u32string_view::npos;
  }
  f.beat_time = speech_elapsed < speech_seconds ? speech_elapsed - beat : 0.0;
  // Within each character's time the mouth is open for the first MOUTH_OPEN seconds and closed for
  // the rest, which gives one movement per character.
  f.mouth_open = f.talking && std::fmod(speech_elapsed, PER_CHARACTER) < MOUTH_OPEN;
  return f;
}

double turn_toward(double facing, const glm::dvec3& from, const glm::dvec3& to, double blend) {
  const double dx = to.x - from.x, dz = to.z - from.z;
  // Closer than 0.01 there is no usable direction, so the present facing is kept.
  if (dx * dx + dz * dz <= 0.0001) return facing;
  const double want = std::atan2(dx, dz);
  // Brings the difference into half a turn either way, so people turn by the shorter side. From
  // 3.0 to -3.0 the plain difference is -6.0; the remainder is about 0.28, a small step onward.
  // The returned angle is not wrapped and may pass π.
  double d = std::remainder(want - facing, 2.0 * std::numbers::pi);
  return facing + d * blend;
}

void turn_story_cast(ConversationFigure& hero, std::vector<ConversationFigure>& actors,
                     std::optional<std::size_t> speaker, double dt) {
  if (actors.empty()) return;
  // With no speaker, or an index beyond the list, the first actor is looked at. The check for an
  // empty list above is what makes index 0 valid.
  const std::size_t looked_at = speaker && *speaker < actors.size() ? *speaker : 0;
  const glm::dvec3 target = actors[looked_at].position;
  hero.facing = turn_toward(hero.facing, hero.position, target, 1.0 - std::exp(-9.0 * dt));
  const double k = 1.0 - std::exp(-7.0 * dt);
  for (std::size_t i = 0; i < actors.size(); ++i) {
    ConversationFigure& a = actors[i];
    // The one being looked at faces the hero; the others, like the hero, face that actor. Without
    // this split the speaker would be told to turn toward its own position and would simply keep
    // its facing.
    const bool to_speaker = i != looked_at;
    a.facing = turn_toward(a.facing, a.position, to_speaker ? target : hero.position, k);
  }
}

// --- The town's talks --------------------------------------------------------------------------

namespace {

using engine::Value;
using framework::DialogueChoiceRecord;
using framework::DialoguePageRecord;

constexpr const char* FERRYMAN = "home06_0";
constexpr const char* SMITH = "home03_0";
constexpr const char* TIMBER_KEEPER = "home01_0";
constexpr const char* LODGE_HUNTER = "home08_0";
// The perch are counted from the day the survey is taken on, and the pay is in the same coin that
// cash_change books.
constexpr std::int64_t SURVEY_PERCH = 2, SURVEY_PAY = 60;
constexpr std::int64_t REGISTER_SPECIES = 7;
constexpr double BROWSE_LINE_SECONDS = 0.95;
constexpr engine::ui::vec2 ROD_COUNTER_SIZE{600.0f, 250.0f}, GIFT_SIZE{800.0f, 410.0f},
    FRIENDS_SIZE{840.0f, 600.0f};
constexpr double FRIENDS_TWO_ACROSS = 700.0;

DialogueChoiceRecord choice(std::string id, std::string text) { return {std::move(id), std::move(text), {}}; }

Value person_of(const TownResidentRecord& r) { return Value{{"id", r.id}, {"sex", r.sex}}; }

}  // namespace

// The order of the pushes is the order of the choices on the page. speaker_shop must already
// belong to this resident, so speak settles the shop before it calls this.
std::vector<framework::DialogueChoiceRecord> TownStage::talk_choices(std::int64_t id,
                                                                     bool prefer_gift,
                                                                     bool& rod_offer) const {
  // Cleared before the early return, so the caller never reads a leftover value when the resident
  // is not valid.
  rod_offer = false;
  std::vector<DialogueChoiceRecord> out;
  if (!sim || !residents || id < 0 || id >= std::int64_t(residents->people.size())) return out;
  const Village& v = *sim;
  const TownResidentRecord& who = residents->people[std::size_t(id)];
  const bool in_fish = room && room_id == FISH_HUT;
  const bool guided = engine::get_text(v.player, "training") != "skip";
  const bool has_rod = engine::get_bool(v.player, "received_rod");
  // The held item may be given.
  std::string give_label;
  const Value held = hotbar_item(v);
  // An empty refusal means the held item may be given. From here on, an empty give_label stands
  // for nothing to give.
  if (held.is_object() && !held.empty() && TownSocial::gift_refusal(held).empty())
    give_label = engine::format(engine::tr("TOWN_GIVE"),
                                {Economy::result_name(engine::get_text(held, "item"))});
  if (who.id == FERRYMAN && Quests::has_mail(v, "ferry") && !Quests::claimed(v, "ferry"))
    out.push_back(choice("ferry", engine::tr("TOWN_ASK_FERRY")));
  if (who.id == FISH_KEEPER && in_fish && Quests::has_mail(v, "survey") && !Quests::claimed(v, "survey"))
    out.push_back(choice("survey", engine::tr("TOWN_ASK_SURVEY")));
  // The commissions for this resident, the later lane first.
  if (const Value* book = engine::find(v.player, "quests")) {
    if (const Value* active = engine::find(*book, "active"); active && active->is_object()) {
      std::vector<std::string> lanes;
      for (auto it = active->begin(); it != active->end(); ++it) lanes.push_back(it.key());
      for (auto lane = lanes.rbegin(); lane != lanes.rend(); ++lane) {
        // A lane is passed over when it has no active entry, when the entry's id is not in that
        // lane's catalog, or when the commission is meant for another resident.
        const Value entry = Quests::active_commission(v, *lane);
        if (!entry.is_object()) continue;
        const Quests::CommissionRow* row =
            Quests::catalog(*lane).find(engine::get_text(entry, "id"));
        if (!row || row->recipient != who.id) continue;
        // The lane travels inside the choice's id; dialogue_choice cuts the prefix off again, so
        // the two must keep the same spelling.
        out.push_back(choice("deliver_" + *lane, engine::format(engine::tr("TOWN_DELIVER"), {row->title})));
      }
    }
  }
  // The held item is offered once, in one of two places: here when the player came to give
  // something, otherwise further down after the market question.
  if (prefer_gift && !give_label.empty()) out.push_back(choice("give", give_label));
  if (who.id == LODGE_HUNTER && Hunter::lodge_open(v))
    out.push_back(choice("hunter", engine::tr("TOWN_ASK_HUNTER")));
  if (who.id == SMITH && Quests::has_mail(v, "copper_lesson") && Quests::count(v, "smith_lesson") == 0)
    out.push_back(choice("smith_lesson", engine::tr("TOWN_ASK_ORE")));
  if (who.id == TIMBER_KEEPER && room && room_id == "timber" && Quests::has_mail(v, "timber_trade") &&
      !Quests::story_seen(v, "S01") && guided)
    out.push_back(choice("story_s01", engine::tr("TOWN_ASK_TIMBER")));
  const bool register_talk = who.id == FISH_KEEPER && in_fish && has_rod && guided;
  // Worked out by itself because it also holds back the sea story below: the two register stories
  // are never offered together, and this one goes first.
  const bool s19 = register_talk && Quests::progress(v, "species") >= REGISTER_SPECIES &&
                   !Quests::story_seen(v, "S19");
  if (s19) out.push_back(choice("story_s19", engine::tr("TOWN_SHOW_REGISTER")));
  if (!s19 && register_talk && Quests::progress(v, "sea") > 0 && !Quests::story_seen(v, "S18_sea"))
    out.push_back(choice("story_s18_sea", engine::tr("TOWN_ASK_SEA")));
  // speak leaves speaker_shop empty for the fish hut until the rod is received, so this choice
  // stands in for browsing there. The flag tells speak to replace the greeting with the offer.
  if (who.id == FISH_KEEPER && in_fish && shopkeeper() == id && v.day >= 2 && !has_rod) {
    out.push_back(choice("first_rod", engine::tr("SHOP_TACKLE_COUNTER")));
    rod_offer = true;
  }
  if (!speaker_shop.empty()) out.push_back(choice("browse", engine::tr("TOWN_BROWSE")));
  out.push_back(choice("market", engine::tr("TOWN_ASK_MARKET")));
  if (!prefer_gift && !give_label.empty()) out.push_back(choice("give", give_label));
  // This choice, the market question and the farewell have no condition, so a valid resident
  // always has something to pick.
  out.push_back(choice("bag_gifts", engine::tr("TOWN_GIFT_FROM_BAG")));
  out.push_back(choice("farewell", engine::tr("TOWN_FAREWELL")));
  return out;
}

void TownStage::speak(std::int64_t id, bool prefer_gift) {
  if (!sim || !residents || id < 0 || id >= std::int64_t(residents->people.size())) return;
  const TownResidentRecord& who = residents->people[std::size_t(id)];
  // 1.
  speaker_id = id;
  // Cleared first, as neither branch below may apply and the last partner's shop would otherwise
  // stay open to browsing.
  speaker_shop.clear();
  traded = false;
  // 2. The partner's shop.
  const bool has_rod = engine::get_bool(sim->player, "received_rod");
  // The morning stall is asked first, so its seller trades from the stall even where the room's
  // test would also hold.
  if (id == stall_seller && at_morning_stall()) {
    speaker_shop = MORNING_SHOP;
  } else if (room && shopkeeper() == id && shop_open() && !(room_id == FISH_HUT && !has_rod)) {
    speaker_shop = room_id;
  }
  // 3.
  const Value* bonds = engine::find(sim->player, "town_bonds");
  // Read before meet is called, so it tells whether a bond existed before this greeting. The rod
  // offer picks its wording by it, and the later rod story receives it as well.
  const bool met_before = bonds && bonds->is_object() && bonds->contains(TownSocial::key(who));
  const Value met = TownSocial::meet(*sim, person_of(who), false);
  // 4.
  bool rod_offer = false;
  DialoguePageRecord page;
  page.id = "talk";
  page.who = who.id;
  page.speaker = engine::get_text(met, "speaker");
  page.text = engine::get_text(met, "text");
  // Also fills rod_offer, which the next step reads, so this call cannot move below it.
  page.choices = talk_choices(id, prefer_gift, rod_offer);
  if (rod_offer) {
    page.text = engine::tr(met_before ? "TOWN_ROD_OFFER_AGAIN" : "TOWN_ROD_OFFER");
    rod_met_before = met_before;
  }
  // 5.
  bag_gift_page = page;
  say(page);
  if (belt) belt->refresh();
  old_prompt = Value::object();
  if (layer && layer->prompt) layer->prompt->hide();
}

void TownStage::say(const framework::DialoguePageRecord& page) {
  // The clock starts first because the hero's performance below takes its length from
  // speech_seconds.
  talk.say(page.text);
  talk_frame.reset();
  if (hero) {
    click_walk.clear();
    // The walk's target is dropped and the hero is stopped before the line begins, so an earlier
    // click does not carry the hero off during the talk.
    stop_hero_motion(*this);
    hero->perform_dialogue_line(page.text, false, float(talk.speech_seconds));
  }
  if (dialogue) dialogue->play({page});
}

void TownStage::stop_speech() {
  // With both times at 0 the elapsed time has reached the end, so the next advance returns nothing
  // and no further speech frames come.
  talk.speech_seconds = 0.0;
  talk.speech_elapsed = 0.0;
  talk_frame = TalkClock::Frame{};
  if (hero) hero->end_dialogue_performance();
  // The partner's talk pose rests: beat 0, the mouth closed.
  if (crowd && speaker_id >= 0) {
    // A partner may have no node in the crowd at the moment; then there is no pose to rest.
    const auto at = actor_nodes.find(int(speaker_id));
    if (at != actor_nodes.end())
      crowd->talk_pose(at->second, 0.0, false, {position_2d.x, position_2d.y});
  }
}

namespace {

// A line of the partner's outside the greeting: under the partner's name, with its choices.
DialoguePageRecord partner_line(const TownResidentRecord& who, std::string text,
                                std::vector<DialogueChoiceRecord> choices = {}) {
  DialoguePageRecord page;
  page.id = "line";
  page.who = who.id;
  page.speaker = TownSocial::name_text(Value{{"id", who.id}});
  page.text = std::move(text);
  // A line without choices of its own gets a farewell, so the player can always leave the talk.
  if (choices.empty()) choices.push_back(choice("farewell", engine::tr("TOWN_FAREWELL")));
  page.choices = std::move(choices);
  return page;
}

}  // namespace

// Answers a choice from the page on show. The page was built earlier, so the branches that hand
// out rewards or lessons test their conditions again before they change the village.
void TownStage::dialogue_choice(const std::string& id) {
  if (playing_story || speaker_id < 0 || !sim || !residents ||
      speaker_id >= std::int64_t(residents->people.size()))
    return;
  Village& v = *sim;
  // A copy and not a reference, so the resident's id stays usable whatever the calls in the
  // branches do to the list.
  const TownResidentRecord who = residents->people[std::size_t(speaker_id)];
  const bool in_fish = room && room_id == FISH_HUT;
  if (id == "browse" && !speaker_shop.empty()) {
    // The old speech has to stop before the short browsing line starts: stop_speech ends the
    // hero's performance and would cut the new line off if it came second.
    stop_speech();
    if (hero) hero->perform_dialogue_line(engine::tr("TOWN_BROWSE"), true, float(BROWSE_LINE_SECONDS));
    if (dialogue) dialogue->dismiss();
    open_shop(speaker_shop);
    return;
  }
  // When the lodge is not open this does not return; the id matches no later branch and reaches
  // the end, where the talk is closed.
  if (id == "hunter" && who.id == LODGE_HUNTER && Hunter::lodge_open(v)) {
    if (dialogue) dialogue->dismiss();
    end_conversation();
    hunter_desk();
    return;
  }
  if (id == "first_rod") {
    open_rod_counter();
    return;
  }
  if (id == "story_s19" || id == "story_s18_sea" || id == "story_s01") {
    // The conversation is ended before the scene starts, so the talk's state is not left standing
    // behind the story.
    end_conversation();
    if (id == "story_s19") play_town_story("S19", Value::object(), "S19");
    // The sea scene is a stage of S18 with a seen key of its own, the same key talk_choices tests
    // before offering it.
    if (id == "story_s18_sea") play_town_story("S18", Value{{"stage", "sea"}}, "S18_sea");
    if (id == "story_s01") play_town_story("S01", Value::object(), "S01");
    return;
  }
  if (id == "smith_lesson") {
    if (who.id != SMITH || !Quests::has_mail(v, "copper_lesson") || Quests::count(v, "smith_lesson") != 0)
      return;
    // Recorded before the reply is shown. The count is then no longer 0, so the question is not
    // offered again, and a second press of the same choice returns above.
    Quests::record(v, "smith_lesson");
    say(partner_line(who,
                     engine::tr("铜矿石在矿洞的深处，石面泛着青绿的锈色。挖回来先在熔炉里炼成铜锭，"
                                "火要旺、要稳；锭子凉透了再拿来，我教你打第一件铜器。"),
                     {choice("farewell", engine::tr("记下了"))}));
    return;
  }
  if (id == "bag_gifts") {
    show_bag_gifts();
    return;
  }
  if (id == "give") {
    // Here true asks for a gift, where speak passes false for a greeting. No piece is named,
    // unlike the call from the bag picker.
    const Value met = TownSocial::meet(v, person_of(who), true);
    DialoguePageRecord page = partner_line(who, engine::get_text(met, "text"),
                                           {choice("farewell", engine::tr("告辞"))});
    page.speaker = engine::get_text(met, "speaker");
    say(page);
    return;
  }
  if (id.starts_with("deliver_")) {
    // Removes the eight characters of "deliver_" and leaves the lane. The resident's id goes
    // along, so the delivery is tied to the person spoken to.
    const std::string report = deliver_commission(id.substr(8), who.id);
    say(partner_line(who, report));
    return;
  }
  if (id == "ferry") {
    if (who.id != FERRYMAN || !Quests::has_mail(v, "ferry") || Quests::claimed(v, "ferry")) return;
    // Stores the day as the mark of the claim. If this was the letter being tracked, the next step
    // drops the tracking too, since nothing remains to follow.
    Quests::state(v)["claimed"]["ferry"] = v.day;
    if (engine::get_text(Quests::state(v), "tracked") == "ferry") Quests::state(v).erase("tracked");
    say(partner_line(
        who, engine::tr("那年秋汛来得急，一夜之间河水漫过了渡口的石阶，连木桥都冲歪了。镇上的人"
                        "撑着我的船，一趟趟把老人孩子接到高处。后来大伙儿凑木料把桥修得更结实，"
                        "如今木料铺正缺人手，你若肯帮忙，去问问他们吧。")));
    return;
  }
  if (id == "survey") {
    if (who.id != FISH_KEEPER || !in_fish || !Quests::has_mail(v, "survey") ||
        Quests::claimed(v, "survey"))
      return;
    Value& book = Quests::state(v);
    const std::int64_t perch = Quests::count(v, "sea_perch");
    std::string line;
    // The first visit stores the present catch as a starting point, so earlier fish do not count.
    // With 5 at the start, a visit at 6 only gets a reminder, and at 7 the difference reaches 2
    // and the 60 is paid.
    if (!book.contains("survey_start")) {
      book["survey_start"] = perch;
      line = engine::tr("海堡外的礁石边常有鲈鱼出没。劳你再钓两条海鲈回来，我要看看今年的鱼情。");
    } else if (perch - engine::get_int(book, "survey_start") >= SURVEY_PERCH) {
      book["claimed"]["survey"] = v.day;
      cash_change(v, "other", SURVEY_PAY);
      line = engine::tr("两条海鲈都这么肥实，今年的鱼情错不了。这六十文是说好的酬劳，请收下。");
    } else {
      line = engine::tr("还差些海鲈呢，再去海堡外的礁石边钓两条吧。");
    }
    // The fishing hint is added while the survey is open, on the first visit and on a reminder,
    // but not to the line that comes with the pay.
    if (!Quests::claimed(v, "survey")) line += "\n" + Fishing::habitat("perch");
    if (Quests::claimed(v, "survey") && engine::get_text(book, "tracked") == "survey")
      book.erase("tracked");
    say(partner_line(who, line));
    return;
  }
  if (id == "market") {
    std::vector<DialogueChoiceRecord> choices;
    // partner_line adds its own farewell only to an empty list, so with browsing offered here the
    // farewell has to be added by hand.
    if (!speaker_shop.empty()) choices.push_back(choice("browse", engine::tr("TOWN_BROWSE")));
    choices.push_back(choice("farewell", engine::tr("多谢指点。")));
    std::string line;
    if (int(speaker_id) == stall_seller) {
      line = engine::tr("我这粮摊清早六点就摆出来，一直守到上午九点，过了时辰就收摊回家了。");
    } else {
      // The notice words are translated on their own and then set into the sentence, so both need
      // entries in the tables. Before the weekly board opens only the short notes are mentioned.
      line = engine::format(
          engine::tr("从东门进来，顺着大街往西走，广场上的告示牌贴着%s；早集时分，告示牌旁的粮摊"
                     "从早上六点卖到九点。"),
          {engine::tr(Quests::weekly_open(v) ? "短帖和周榜" : "短帖")});
    }
    say(partner_line(who, line, std::move(choices)));
    return;
  }
  // Any other choice ends the talk.
  if (dialogue) dialogue->dismiss();
  // The farewell comes here, as do browse and hunter when their conditions no longer hold, so an
  // outdated choice closes the talk instead of leaving the page without an answer.
  end_conversation();
}

// Every condition of the offer is tested again, with the shop's opening added. If one fails,
// nothing has been touched yet and the talk stays as it is.
void TownStage::open_rod_counter() {
  if (!sim || !residents || !room || room_id != FISH_HUT || speaker_id < 0 ||
      shopkeeper() != speaker_id || !shop_open(FISH_HUT) || sim->day < 2 ||
      engine::get_bool(sim->player, "received_rod"))
    return;
  const TownResidentRecord& keeper = residents->people[std::size_t(speaker_id)];
  // 1.
  stop_speech();
  if (dialogue) dialogue->dismiss();
  active_shop = FISH_HUT;
  // 2.
  LedgerModal modal = _begin_ledger_modal(engine::tr("SHOP_TACKLE_COUNTER"),
                                          TownSocial::name_text(Value{{"id", keeper.id}}),
                                          engine::tr("SHOP_CLOSE_LIST"), ROD_COUNTER_SIZE, false);
  panel_id = "rod_counter";
  if (!modal.body) return;
  engine::ui::VBoxContainer* card = SheetKit::card(modal.body, engine::tr("SHOP_FIRST_ROD"));
  auto* line = card->add_child(std::make_unique<engine::ui::HBoxContainer>());
  line->add_child(_icon_slot("fishing_rod"));
  auto* name = line->add_child(std::make_unique<engine::ui::Label>());
  name->set_text(Economy::result_name("fishing_rod"));
  auto* feedback = card->add_child(std::make_unique<engine::ui::Label>());
  feedback->set_name("RodFeedback");
  // Hidden until there is a refusal to show, so the empty label takes no room on the card.
  feedback->hide();
  const std::weak_ptr<const char> alive = life_;
  engine::ui::Button* take = SheetKit::small_button(
      card, engine::tr("TOWN_TAKE_ROD"),
      [this, alive, feedback] {
        // The life token comes first in the test, because sim may be read only while the stage
        // still exists.
        if (alive.expired() || !sim) return;
        // 3. A refusal stays on the counter.
        const std::string message = rod_service(false);
        // Success is judged by the rod itself and not by the message, which rod_service returns
        // either way. After a refusal the counter stays open and the button can be pressed again.
        if (!engine::get_bool(sim->player, "received_rod")) {
          feedback->set_text(message);
          feedback->show();
          return;
        }
        // 4.
        active_shop.clear();
        panel_id.clear();
        if (layer) layer->show_panel(false);
        // The first rod leads into a scene for a guided player who has not seen it. That path
        // returns early, so the keeper's message below is spoken only when no scene plays.
        if (engine::get_text(sim->player, "training") != "skip" && !Quests::story_seen(*sim, "S03")) {
          end_conversation();
          play_town_story("S03", Value{{"met_before", rod_met_before}}, "S03");
          return;
        }
        // The speaker is looked up and checked again, as the talk may have changed while the
        // counter was open.
        if (speaker_id >= 0 && residents && speaker_id < std::int64_t(residents->people.size()))
          say(partner_line(residents->people[std::size_t(speaker_id)], message));
      },
      "jade");
  take->set_name("TakeRod");
  take->grab_focus();
}

void TownStage::show_bag_gifts() {
  if (!sim || !residents || speaker_id < 0 || speaker_id >= std::int64_t(residents->people.size()))
    return;
  const TownResidentRecord& who = residents->people[std::size_t(speaker_id)];
  // 1.
  stop_speech();
  if (dialogue) dialogue->dismiss();
  LedgerModal modal = _begin_ledger_modal(engine::tr("TOWN_GIFT_TITLE"),
                                          TownSocial::name_text(Value{{"id", who.id}}),
                                          engine::tr("TOWN_GIFT_CANCEL"), GIFT_SIZE, false);
  panel_id = "bag_gifts";
  // This flag and the picker's pointer together mark the picker as live. forget_gift_picker resets
  // both, and the confirmation below tests both.
  bag_gift_picker = true;
  if (!modal.body) return;
  // 2. The item card names the piece under the pointer, as it does over every grid of goods.
  auto* picker = modal.body->add_child(std::make_unique<BagGiftPicker>());
  picker->mount(*sim, modal.footer, modal.close_btn);
  gift_picker = picker;
  // Two things can be absent: the host's function and the card it returns. Without either, the
  // picker works but names nothing under the pointer.
  if (ItemDetailCard* card = host.item_card ? host.item_card() : nullptr)
    card->watch_grid(picker->grid, *sim);
  // 3. The first confirmation only, while the picker still shows.
  const std::weak_ptr<const char> alive = life_;
  // The handler compares the live picker with the one it was made for, so a signal from an earlier
  // picker, or a second confirmation after the first has been dealt with, does nothing and gives
  // no second gift.
  picker->confirmed.connect(picker->tracker(), [this, alive, picker](int piece) {
    if (alive.expired() || !bag_gift_picker || gift_picker != picker || panel_id != "bag_gifts" ||
        !sim || !residents || speaker_id < 0 ||
        speaker_id >= std::int64_t(residents->people.size()))
      return;
    // Forgotten before the panel is hidden, while the picker and its grid are still there for the
    // item card to let go of.
    forget_gift_picker();
    panel_id.clear();
    if (layer) layer->show_panel(false);
    // Taken from the present speaker and not from the reference above, which this later call must
    // not rely on.
    const TownResidentRecord& partner = residents->people[std::size_t(speaker_id)];
    const Value met = TownSocial::meet(*sim, person_of(partner), true, piece);
    DialoguePageRecord page = partner_line(partner, engine::get_text(met, "text"));
    page.speaker = engine::get_text(met, "speaker");
    say(page);
  });
}

// Lets the item card go first and clears the pointer last, because the grid is reached through
// that pointer. A second call finds it null and merely sets the same values again.
void TownStage::forget_gift_picker() {
  if (ItemDetailCard* card = gift_picker && host.item_card ? host.item_card() : nullptr)
    card->unwatch(gift_picker->grid);
  bag_gift_picker = false;
  gift_picker = nullptr;
}

void TownStage::show_friends() {
  if (!sim || !residents || controls_blocked()) return;
  // 1.
  LedgerModal modal = _begin_ledger_modal(engine::tr("乡识"),
                                          engine::tr("每日交谈增交情。每日一礼、每周两礼，生辰另计。"),
                                          engine::tr("收起"), FRIENDS_SIZE, true);
  panel_id = "friends";
  if (!modal.body) return;
  // 2. In the order of the resident list, not by points.
  const Value* bonds = engine::find(sim->player, "town_bonds");
  // Holds pointers into the resident list and the bonds, so it is good only inside this call,
  // while neither is changed. A button added to these cards would need copies.
  std::vector<std::pair<const TownResidentRecord*, const Value*>> met;
  for (const TownResidentRecord& r : residents->people) {
    // A resident with no bond, or whose bond is not an object, counts as not yet met: no card is
    // made, and the header's first number leaves them out.
    const Value* bond = bonds && bonds->is_object() ? engine::find(*bonds, TownSocial::key(r)) : nullptr;
    if (bond && bond->is_object()) met.emplace_back(&r, bond);
  }
  // 3.
  auto* top = modal.body->add_child(std::make_unique<engine::ui::HBoxContainer>());
  top->set_name("FriendsTop");
  SheetKit::pill(top,
                 engine::format(engine::tr("已结识 %d / %d 位街坊"),
                                {std::int64_t(met.size()), std::int64_t(residents->people.size())}),
                 "jade");
  auto* hint = top->add_child(std::make_unique<engine::ui::Label>());
  hint->set_text(engine::tr("选中快捷栏中的物品，走近街坊点对方即可赠礼"));
  // 4.
  if (met.empty()) {
    // SheetKit::card hands back the inner column, so the name goes to the frame around it, or to
    // the column itself if it has no parent.
    engine::ui::VBoxContainer* card = SheetKit::card(modal.body);
    (card->parent() ? card->parent() : static_cast<engine::Node*>(card))->set_name("NoFriends");
    auto* line = card->add_child(std::make_unique<engine::ui::Label>());
    line->set_text(engine::tr("还没有结识的街坊。到镇上走走，见人打声招呼，交情就从一句问候开始。"));
    line->set_autowrap(true);
  } else {
    // 5.
    auto* grid = modal.body->add_child(std::make_unique<engine::ui::GridContainer>());
    grid->set_name("FriendCards");
    grid->set_columns(view_width() >= FRIENDS_TWO_ACROSS ? 2 : 1);
    // Read once and used for every card, so the bar, its full state and the printed numbers share
    // the same limit.
    const std::int64_t max_points = TownSocial::MAX_POINTS();
    for (const auto& [r, bond] : met) {
      engine::ui::VBoxContainer* card = SheetKit::card(grid);
      (card->parent() ? card->parent() : static_cast<engine::Node*>(card))->set_name("Friend_" + r->id);
      auto* head = card->add_child(std::make_unique<engine::ui::HBoxContainer>());
      auto* name = head->add_child(std::make_unique<engine::ui::Label>());
      name->set_text(TownSocial::name_text(Value{{"id", r->id}}));
      // The resident row's own words for its work.
      if (const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(r->id)) {
        // The work tag needs both a table row and a text that is not empty; otherwise the card
        // shows the name alone.
        const std::string work = ConfigDB::display_text("resident", *row, "work");
        if (!work.empty()) SheetKit::pill(head, work, "amber");
      }
      const std::int64_t points = engine::get_int(*bond, "points");
      card->add_child(_styled_progress(double(points), double(max_points), points >= max_points));
      auto* foot = card->add_child(std::make_unique<engine::ui::HBoxContainer>());
      auto* count = foot->add_child(std::make_unique<engine::ui::Label>());
      count->set_text(engine::format("%d / %d", {points, max_points}));
      // A bond without a gift day reads as -1, which matches no ordinary day, so it shows as open
      // for a gift. A gift given on day 12 marks the card on day 12 and no longer on day 13.
      const bool given = engine::get_int(*bond, "gift_day", -1) == sim->day;
      SheetKit::pill(foot, engine::tr(given ? "今日已赠" : "今日可赠"), given ? "muted" : "jade");
    }
  }
  // 6.
  if (modal.close_btn) modal.close_btn->grab_focus();
}

}  // namespace vellmar
