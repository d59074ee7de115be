// Friendships: gifts a resident may be handed, talks and gifts over the days, greetings,
// birthdays, and the check of saved bonds.
#include "game/vellmar/town/town_social.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Checks how friendship between the player and residents grows and is stored, through TownSocial.
// The plain tests ask single rules about hand-built values. The MeetTest cases run
// TownSocial::meet on a village, moving v.day by hand and offering either the held item or a bag
// piece named by its id. They then read the returned page, the record under town_bonds and the
// item grids. Inside a test each call builds on the bond left by earlier ones, so the steps can't
// be reordered, but each test starts with its own village. The VillageScope comes first, ahead of
// any configuration read.
TEST(TownSocial, GiftRefusalByItemRowAndPocket) {
  // Marks pack_hide as giftable for this test, so that the two pack_hide cases differ only in what
  // their pockets hold.
  testing::VillageScope config(testing::set_row("vl_tbitem", "pack_hide", {{"can_gift", true}}));
  ItemGridRecord full = Grid::pocket("pack_hide");
  // An ASSERT, because the cases with a full pocket would prove nothing if the wood had not gone
  // in.
  ASSERT_TRUE(Grid::put_at(full, "wood", Value::object(), 3, {0, 0}, 1));
  // A refusal is a translation key, and "" means the gift may be handed over. The item's row is
  // judged before the pocket: pack_cloth has the same full pocket as piece 5, yet answers
  // TOWN_GIFT_KEEP and not TOWN_GIFT_NOT_EMPTY. A missing row and an empty piece count as kept.
  const struct {
    const char* name;
    Value piece;
    std::string refusal;
  } cases[] = {
      {"giftable goods", {{"id", 1}, {"item", "wood"}, {"amount", 5}}, ""},
      {"a tool the row keeps", {{"id", 2}, {"item", "hoe"}}, "TOWN_GIFT_KEEP"},
      {"an item without a row", {{"id", 3}, {"item", "moonstone"}}, "TOWN_GIFT_KEEP"},
      {"a giftable pack, empty",
       {{"id", 4}, {"item", "pack_hide"}, {"pocket", Grid::pocket("pack_hide")}},
       ""},
      {"a giftable pack holding goods",
       {{"id", 5}, {"item", "pack_hide"}, {"pocket", full}},
       "TOWN_GIFT_NOT_EMPTY"},
      {"a kept pack, even full",
       {{"id", 6}, {"item", "pack_cloth"}, {"pocket", full}},
       "TOWN_GIFT_KEEP"},
      {"nothing held", Value::object(), "TOWN_GIFT_KEEP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TownSocial::gift_refusal(c.piece), c.refusal);
  }
}

TEST(TownSocial, KeysNamesAndBirthdays) {
  testing::VillageScope config;
  testing::load_shipped_translations();
  // An explicit id wins even when home and slot would spell another key; only without one are the
  // two joined with an underscore.
  EXPECT_EQ(TownSocial::key({{"id", "home04_1"}, {"home", "home09"}, {"slot", 2}}), "home04_1");
  EXPECT_EQ(TownSocial::key({{"home", "home09"}, {"slot", 1}}), "home09_1");
  EXPECT_EQ(TownSocial::name_text({{"id", "home01_0"}}), engine::tr("data.resident.home01_0.name"));
  EXPECT_EQ(TownSocial::name_text({{"id", "home01_0"}}), "顾榫");
  // With no translated name for the id, the id itself is shown.
  EXPECT_EQ(TownSocial::name_text({{"id", "drifter"}}), "drifter");
  // With 28-day seasons the year has 112 days.
  EXPECT_EQ(TownSocial::birthday("home01_0"), 5);
  EXPECT_EQ(TownSocial::birthday("home02_0"), 14);
  EXPECT_EQ(TownSocial::birthday("home08_1"), 99);
  // The expected days fit 1 + (9 * (home - 1) + 31 * slot + 4) % 112. For home12_2 that is 99 + 62
  // + 4 = 165, which leaves 53 after one year, so day 54; home08_1 gives 63 + 31 + 4 = 98, so day
  // 99.
  EXPECT_EQ(TownSocial::birthday("home12_2"), 1 + (99 + 62 + 4) % 112);
  // Only ids made of "home", digits, an underscore and digits have a birthday. Missing parts,
  // trailing letters and a non-numeric home all answer -1.
  for (const char* odd :
       {"inn_keeper", "home", "home_1", "home03", "home03_", "home03_1x", "homeX_1"})
    EXPECT_EQ(TownSocial::birthday(odd), -1) << odd;
  // Village days run on past the year's end, so the birthday returns every 112 days: 14, 14 + 112
  // = 126, 126 + 112 = 238. The neighbouring days below guard against being off by one.
  for (const std::int64_t day : {14, 126, 238})
    EXPECT_TRUE(TownSocial::is_birthday("home02_0", day));
  for (const std::int64_t day : {13, 15, 125, 127})
    EXPECT_FALSE(TownSocial::is_birthday("home02_0", day));
  EXPECT_FALSE(TownSocial::is_birthday("inn_keeper", 0));
  EXPECT_EQ(TownSocial::MAX_POINTS(), ConfigDB::cfg().social_max_points);
}

TEST(TownSocial, SavedBondsAreWellFormed) {
  testing::VillageScope config;
  const std::int64_t max = TownSocial::MAX_POINTS();
  // Starts from a record that is valid by itself and sets one field, so a refusal can only come
  // from that field.
  const auto with = [](const char* key, Value v) {
    Value bond = {{"points", 3}, {"gift_day", -1}};
    bond[key] = std::move(v);
    return Value{{"home01_0", bond}};
  };
  // Points and gift_day are required, the other fields optional, but one that is present must be a
  // whole number in range. Whole means by value, not by type: 4.0 passes and 2.5 fails. 1e300 has
  // no fraction either, yet doesn't fit a 64-bit integer, so it must be refused. Only gift_day may
  // be -1, which stands for no gift so far.
  const struct {
    const char* name;
    Value bonds;
    bool valid;
  } CASES[] = {
      {"none", Value::object(), true},
      {"a minimal record", {{"home01_0", {{"points", 0}, {"gift_day", -1}}}}, true},
      {"every field",
       {{"home01_0",
         {{"points", max}, {"gift_day", 9}, {"talk_day", 9}, {"week", 1}, {"gifts", 2}}}},
       true},
      {"whole reals", with("points", 4.0), true},
      {"any key: bonds need no resident row",
       {{"drifter", {{"points", 1}, {"gift_day", 3}}}},
       true},
      {"half a point", with("points", 2.5), false},
      {"past the ceiling", with("points", max + 1), false},
      {"negative points", with("points", -1), false},
      {"whole, but too large to count", with("points", 1e300), false},
      {"points as text", with("points", "3"), false},
      {"no points", {{"home01_0", {{"gift_day", -1}}}}, false},
      {"no gift day", {{"home01_0", {{"points", 1}}}}, false},
      {"gift day before -1", with("gift_day", -2), false},
      {"a negative week", with("week", -1), false},
      {"a negative talk day", with("talk_day", -3), false},
      {"gifts of a half", with("gifts", 0.5), false},
      {"a null week", with("week", nullptr), false},
      {"a record that is a number", {{"home01_0", 3}}, false},
      {"a list", Value::array(), false},
  };
  for (const auto& c : CASES) EXPECT_EQ(TownSocial::valid(c.bonds), c.valid) << c.name;
}

// Members are initialised in the order they are declared, so config has to stay above v and cfg:
// the village and the reference must see the test configuration. Translations are loaded once for
// the whole suite, while the village is new for each test.
class MeetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_shipped_translations(); }
  testing::VillageScope config;
  Village v{1};
  const VlGlobalConfig& cfg = ConfigDB::cfg();

  // Returns a reference into the village, so a test can plant a record as well as read what meet
  // left there.
  Value& bond(const char* id) { return v.player["town_bonds"][id]; }
  std::int64_t points(const char* id) { return engine::get_int(bond(id), "points"); }
  // Puts units into the bag and answers the piece's id.
  int to_bag(const char* item, int amount = 1) {
    ItemGridRecord& bag = v.player["bag"];
    // The id is fetched before the units go in because add_units is given it; the tests then pass
    // it to meet as the piece to hand over.
    const int id = Grid::next_id(bag);
    EXPECT_TRUE(Grid::add_units(bag, item, Value::object(), amount, id)) << item;
    return id;
  }
  // Puts units into the selected hotbar slot.
  void to_hand(const char* item, int amount = 1) {
    ItemGridRecord& bar = v.player["hotbar"];
    // Meet takes a hand gift from the selected slot, so the item has to go to the slot the player
    // record names, not to a fixed one.
    const int slot = int(engine::get_int(v.player, "hotbar_slot"));
    EXPECT_TRUE(Grid::put_at(bar, item, Value::object(), amount, {slot, 0}, Grid::next_id(bar)));
  }
  std::string text(const Value& page) { return engine::get_text(page, "text"); }
  // Builds keys such as data.resident.home03_0.first_line, so the expectations follow the
  // translation table and not its wording.
  std::string line(const char* id, const char* field) {
    return engine::tr(std::string("data.resident.") + id + "." + field);
  }
};

TEST_F(MeetTest, TalksCountOnceADayUpToTheCeiling) {
  v.day = 2;
  const Value first = TownSocial::meet(v, {{"id", "home03_0"}}, false);
  EXPECT_EQ(text(first), line("home03_0", "first_line"));
  // The first talk also writes the whole record: this day as talk_day, the current week with no
  // gifts, and -1 for a gift day that hasn't come.
  EXPECT_EQ(points("home03_0"), cfg.talk_bond);
  EXPECT_EQ(bond("home03_0")["talk_day"], 2);
  EXPECT_EQ(bond("home03_0")["week"], 0);
  EXPECT_EQ(bond("home03_0")["gifts"], 0);
  EXPECT_EQ(bond("home03_0")["gift_day"], -1);
  const Value again = TownSocial::meet(v, {{"id", "home03_0"}}, false);
  EXPECT_EQ(text(again), line("home03_0", "familiar_line"));
  EXPECT_EQ(points("home03_0"), cfg.talk_bond) << "the same day counts once";
  // Only the day number is compared with talk_day; the time of day plays no part.
  v.clock = 0.9;
  TownSocial::meet(v, {{"id", "home03_0"}}, false);
  EXPECT_EQ(points("home03_0"), cfg.talk_bond) << "the clock does not make a new day";
  v.day = 3;
  TownSocial::meet(v, {{"id", "home03_0"}}, false);
  EXPECT_EQ(points("home03_0"), 2 * cfg.talk_bond);
  // At the ceiling talks and gifts leave it there.
  bond("home03_0")["points"] = TownSocial::MAX_POINTS() - 1;
  // The bond now stands one point below the ceiling and the day is new, so this talk counts;
  // whatever it is worth, the sum must stop at MAX_POINTS.
  v.day = 4;
  const Value capped = TownSocial::meet(v, {{"id", "home03_0"}}, false);
  EXPECT_EQ(points("home03_0"), TownSocial::MAX_POINTS());
  // The speaker line is filled with the name, the points and the ceiling. The points are those
  // after this talk, so a page built before adding them would show one too few.
  EXPECT_EQ(engine::get_text(capped, "speaker"),
            engine::format(
                engine::tr("TOWN_SPEAKER_BOND"),
                {line("home03_0", "name"), TownSocial::MAX_POINTS(), TownSocial::MAX_POINTS()}));
  to_bag("rock");
  TownSocial::meet(v, {{"id", "home03_0"}}, true, to_bag("rock"));
  EXPECT_EQ(points("home03_0"), TownSocial::MAX_POINTS());
}

// home01_0's birthday is day 5; the weekly limit is two gifts.
TEST_F(MeetTest, GiftsOverAWeekWithABirthday) {
  // The days below are scripted around a limit of two and wood as the favourite, so the test stops
  // here if the configuration differs.
  ASSERT_EQ(cfg.weekly_gift_limit, 2);
  ASSERT_EQ(TownSocial::favorite_gift("home01_0"), "wood");
  const Value who = {{"id", "home01_0"}};
  const std::string rock = Catalog::NAMES().at("rock");
  // Day 1: a first meeting with a gift from the hand: the greeting, then the thanks.
  v.day = 1;
  // Three rocks cover the three hand gifts that are accepted, on days 1, 5 and 8. The refused ones
  // take nothing, which the counts below confirm.
  to_hand("rock", 3);
  const std::int64_t revision = v.inventory_revision;
  const Value first = TownSocial::meet(v, who, true);
  EXPECT_EQ(text(first), line("home01_0", "first_line") + "\n" +
                             engine::format(engine::tr("TOWN_GIFT_THANKS"), {rock}));
  // A gift earns gift_bond alone, with no talk points on top, even though the first greeting is
  // shown with it.
  EXPECT_EQ(points("home01_0"), cfg.gift_bond);
  EXPECT_EQ(bond("home01_0")["gifts"], 1);
  EXPECT_EQ(bond("home01_0")["gift_day"], 1);
  EXPECT_FALSE(bond("home01_0").contains("talk_day")) << "a gift is no talk";
  EXPECT_EQ(Grid::count(v.player["hotbar"], "rock"), 2);
  EXPECT_EQ(v.inventory_revision, revision + 1);
  EXPECT_EQ(Quests::count(v, "gift"), 1);
  // A second gift the same day.
  EXPECT_EQ(text(TownSocial::meet(v, who, true)), engine::tr("TOWN_GIFT_ALREADY"));
  EXPECT_EQ(Grid::count(v.player["hotbar"], "rock"), 2);
  // Day 2: the favourite, from the bag.
  v.day = 2;
  // With the hand flag false, the last argument picks the piece in the bag. One unit leaves the
  // stack, so 4 becomes 3.
  const Value favourite = TownSocial::meet(v, who, false, to_bag("wood", 4));
  EXPECT_EQ(text(favourite),
            engine::format(engine::tr("TOWN_GIFT_FAVORITE"), {Catalog::NAMES().at("wood")}));
  EXPECT_EQ(points("home01_0"), cfg.gift_bond + cfg.favorite_gift_bond);
  EXPECT_EQ(Grid::count(v.player["bag"], "wood"), 3);
  EXPECT_EQ(bond("home01_0")["gifts"], 2);
  // Day 3: the week's gifts are given.
  v.day = 3;
  // Kept for two checks: the refused gift must leave the points here, and the birthday gift is
  // measured from here.
  const std::int64_t before = points("home01_0");
  EXPECT_EQ(text(TownSocial::meet(v, who, true)), engine::tr("TOWN_GIFT_LIMIT"));
  EXPECT_EQ(points("home01_0"), before);
  EXPECT_EQ(Grid::count(v.player["hotbar"], "rock"), 2);
  // Day 5, the birthday: accepted, multiplied, not counted; the birthday line follows.
  v.day = 5;
  const Value birthday = TownSocial::meet(v, who, true);
  EXPECT_EQ(text(birthday), engine::format(engine::tr("TOWN_GIFT_THANKS"), {rock}) + "\n" +
                                engine::tr("TOWN_BIRTHDAY"));
  // The week already holds its two gifts, yet this one is taken. Its worth is multiplied, and
  // gifts stays at 2, so a birthday neither uses up nor resets the limit.
  EXPECT_EQ(points("home01_0"), before + cfg.gift_bond * cfg.birthday_gift_multiplier);
  EXPECT_EQ(bond("home01_0")["gifts"], 2);
  // The birthday lifts only the weekly limit. The rule of one gift a day still holds, and the
  // birthday line follows the refusal too.
  EXPECT_EQ(text(TownSocial::meet(v, who, true)),
            engine::tr("TOWN_GIFT_ALREADY") + "\n" + engine::tr("TOWN_BIRTHDAY"));
  // Day 6: still the same week.
  v.day = 6;
  EXPECT_EQ(text(TownSocial::meet(v, who, true)), engine::tr("TOWN_GIFT_LIMIT"));
  // Day 8: a new week, a new count.
  v.day = 8;
  EXPECT_EQ(text(TownSocial::meet(v, who, true)),
            engine::format(engine::tr("TOWN_GIFT_THANKS"), {rock}));
  // The first meeting in a new week resets the stored count before the gift is added: 2 falls to
  // 0, then rises to 1.
  EXPECT_EQ(bond("home01_0")["week"], 1);
  EXPECT_EQ(bond("home01_0")["gifts"], 1);
  // Counts accepted gifts only: days 1, 2, 5 and 8. The four refused offers add nothing.
  EXPECT_EQ(Quests::count(v, "gift"), 4);
}

TEST_F(MeetTest, RefusalsChangeOnlyTheWeek) {
  v.day = 20;  // week 2
  // A record left from week 1 with its gifts used up. Meeting in week 2 brings week and gifts up
  // to date even though the hoe is refused; points and both days must stay.
  bond("home04_0") = {{"points", 7}, {"gift_day", 12}, {"talk_day", 13}, {"week", 1}, {"gifts", 2}};
  to_hand("hoe");
  const Value bar = v.player["hotbar"];
  const std::int64_t revision = v.inventory_revision;
  const Value page = TownSocial::meet(v, {{"id", "home04_0"}}, true);
  EXPECT_EQ(text(page), engine::tr("TOWN_GIFT_KEEP"));
  EXPECT_EQ(bond("home04_0"),
            (Value{{"points", 7}, {"gift_day", 12}, {"talk_day", 13}, {"week", 2}, {"gifts", 0}}));
  EXPECT_EQ(v.player["hotbar"], bar);
  EXPECT_EQ(v.inventory_revision, revision);
  // An empty hand, and a bag piece that is not there, are kept the same way.
  v.player["hotbar"]["pieces"] = Value::array();
  EXPECT_EQ(text(TownSocial::meet(v, {{"id", "home04_0"}}, true)), engine::tr("TOWN_GIFT_KEEP"));
  EXPECT_EQ(text(TownSocial::meet(v, {{"id", "home04_0"}}, false, 999)),
            engine::tr("TOWN_GIFT_KEEP"));
  EXPECT_EQ(points("home04_0"), 7);
}

TEST_F(MeetTest, FriendsGreetFromTheThresholdButNeverAtAFirstMeeting) {
  const std::int64_t at = cfg.social_familiar_points;
  // Makes sure the lower starting value below, at - talk_bond - 1, isn't negative.
  ASSERT_GT(at, cfg.talk_bond);
  v.day = 9;
  // With a threshold of 20 and a talk worth 2, this starts at 17 and ends at 19, one short. The
  // next day starts at 18 and reaches 20 exactly, which is enough. The talk's points are therefore
  // added before the greeting is chosen.
  bond("home05_0") = {{"points", at - cfg.talk_bond - 1}, {"gift_day", -1}};
  EXPECT_EQ(text(TownSocial::meet(v, {{"id", "home05_0"}}, false)),
            line("home05_0", "familiar_line"));
  v.day = 10;
  bond("home05_0")["points"] = at - cfg.talk_bond;
  EXPECT_EQ(
      text(TownSocial::meet(v, {{"id", "home05_0"}}, false)),
      engine::format(engine::tr("TOWN_FRIEND_GREETING"), {line("home05_0", "familiar_line")}));
  EXPECT_EQ(points("home05_0"), at);
}

TEST(TownSocialMeet, AFirstMeetingIsNeverAFriendsGreeting) {
  // A threshold of 0 is met by any bond, so only the rule for first meetings can hold the friend's
  // greeting back. The second call, with the bond now present, gets it.
  testing::VillageScope config(testing::set_global("social_familiar_points", 0));
  testing::load_shipped_translations();
  Village v{1};
  v.day = 3;
  EXPECT_EQ(engine::get_text(TownSocial::meet(v, {{"id", "home05_0"}}, false), "text"),
            engine::tr("data.resident.home05_0.first_line"));
  EXPECT_EQ(engine::get_text(TownSocial::meet(v, {{"id", "home05_0"}}, false), "text"),
            engine::format(engine::tr("TOWN_FRIEND_GREETING"),
                           {engine::tr("data.resident.home05_0.familiar_line")}));
}

TEST_F(MeetTest, TheFishingHutKeeperSpeaksOfTheFogUntilTheFirstRod) {
  v.day = 1;
  const Value keeper = {{"id", "home02_0"}};
  EXPECT_EQ(text(TownSocial::meet(v, keeper, false)), engine::tr("TOWN_FISH_FOG_FIRST"));
  EXPECT_EQ(text(TownSocial::meet(v, keeper, false)), engine::tr("TOWN_FISH_FOG_AGAIN"));
  // The fog lines depend on this flag and not on the number of talks. Once it is set she speaks as
  // to an acquaintance, since the bond already exists.
  v.player["received_rod"] = true;
  EXPECT_EQ(text(TownSocial::meet(v, keeper, false)), line("home02_0", "familiar_line"));
  // Her brother never spoke of it.
  v.player.erase("received_rod");
  // The flag is erased first, so his ordinary first line shows that the fog belongs to one
  // resident id and not to the whole home.
  EXPECT_EQ(text(TownSocial::meet(v, {{"id", "home02_1"}}, false)), line("home02_1", "first_line"));
}

}  // namespace
}  // namespace vellmar
