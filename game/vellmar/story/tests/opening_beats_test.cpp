// The prologue script: the tables keep the promises the director relies on, a girl hero reads
// her own lines and no others, the court's answer brings its reply, and the player's name goes
// into the words exactly as typed.
#include "game/vellmar/story/opening_beats.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/translation_scope.hpp"

namespace vellmar {
namespace {

namespace OB = OpeningBeats;

bool is_cue(std::string_view cue) {
  return std::find(OB::CUES.begin(), OB::CUES.end(), cue) != OB::CUES.end();
}

TEST(OpeningBeats, TablesKeepTheirShape) {
  // The sizes are pinned because other tests here reach beats by index, such as BIRTH[11] and
  // COURT[9]. A beat added or removed shifts those indices, so they need checking together with
  // these counts.
  EXPECT_EQ(OB::ROLES.size(), 10u);
  EXPECT_EQ(OB::BIRTH.size(), 18u);
  EXPECT_EQ(OB::COURT.size(), 16u);
  EXPECT_EQ(OB::CHOICES.size(), 3u);
  EXPECT_EQ(OB::PLACES.size(), 3u);
  EXPECT_EQ(OB::kind_of(OB::BIRTH.back()), "card");  // the birth ends on a card's time
  EXPECT_EQ(std::count_if(OB::BIRTH.begin(), OB::BIRTH.end(),
                          [](const OB::BeatRecord& b) { return b.kind == "name"; }),
            1);

  std::set<std::string_view> cues_used;
  // In the birth the speaker of a line with a listener is one of the three on the set too.
  auto check = [&](const OB::BeatRecord& b, const std::set<std::string_view>& listeners,
                   bool speaker_on_set) {
    const std::string_view kind = OB::kind_of(b);
    if (kind == "card") {
      EXPECT_FALSE(b.cue.empty()) << "every card carries a cue";
    }
    if (!b.cue.empty()) {
      EXPECT_TRUE(is_cue(b.cue)) << b.cue;
      cues_used.insert(b.cue);
    }
    // Whoever speaks a line or puts a choice needs a role with a label key; cards and the naming
    // beat are exempt.
    if (kind == "line" || kind == "choice") {
      EXPECT_FALSE(OB::role_key(b.who).empty()) << b.who;
    }
    if (!b.listener.empty()) {
      EXPECT_TRUE(listeners.count(b.listener)) << b.listener;
      // Asked of the birth only. In the court a speaker may stand outside the listeners' set, as
      // the sovereign does when giving the reply to the hero.
      if (speaker_on_set) {
        EXPECT_TRUE(listeners.count(b.who)) << "speaker " << b.who;
      }
    }
  };
  for (std::size_t i = 0; i < OB::BIRTH.size(); ++i) {
    SCOPED_TRACE("birth beat " + std::to_string(i));
    check(OB::BIRTH[i], {"father", "mother", "midwife"}, true);
  }
  for (std::size_t i = 0; i < OB::COURT.size(); ++i) {
    SCOPED_TRACE("court beat " + std::to_string(i));
    // The court has one wording for every hero, so no beat there may carry a girl's variant.
    EXPECT_TRUE(OB::COURT[i].girl.empty());
    check(OB::COURT[i], {"minister", "secretary", "hero"}, false);
  }
  // Each collected cue was already found in CUES, so equal counts mean that none in the list is
  // left unused.
  EXPECT_EQ(cues_used.size(), OB::CUES.size()) << "every cue is staged somewhere";
}

TEST(OpeningBeats, AGirlHeroChangesOnlyHerFourLines) {
  // Under this scope the words come back as their translation keys, so the test compares which key
  // was chosen and does not depend on any language's text.
  testing::KeysOnlyScope keys;
  const OB::Hero boy{"N", "M"}, girl{"N", "F"};
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < OB::BIRTH.size(); ++i) {
    // Only lines have words that vary with the hero; cards, and the beat that asks for the name,
    // are passed over.
    if (OB::kind_of(OB::BIRTH[i]) != "line") continue;
    if (OB::line_words(OB::BIRTH[i], boy) != OB::line_words(OB::BIRTH[i], girl))
      changed.push_back(i);
  }
  // The exact indices are compared, so a variant that is lost, added or moved to another beat
  // fails here.
  EXPECT_EQ(changed, (std::vector<std::size_t>{4, 8, 9, 11}));
  EXPECT_EQ(OB::line_words(OB::BIRTH[4], girl), "OPENING_DELIVERY_GIRL");
  EXPECT_EQ(OB::line_words(OB::BIRTH[11], girl), "OPENING_NAMED_GIRL");
  EXPECT_EQ(OB::line_words(OB::BIRTH[11], boy), "OPENING_NAMED_BOY");
  // A look without a sex, or any other sex, reads the plain lines.
  EXPECT_EQ(OB::line_words(OB::BIRTH[8], OB::Hero{"N", ""}), "OPENING_NOSE_BOY");
  for (const OB::BeatRecord& b : OB::COURT)
    EXPECT_EQ(OB::line_words(b, boy), OB::line_words(b, girl));
}

TEST(OpeningBeats, TheCourtsAnswerBringsItsReply) {
  struct Case {
    const char* answer;
    const char* reply;
  };
  // "X", an empty answer and a lower-case "a" are not among the choices and get the same reply as
  // "C"; the match respects case.
  for (const Case& c : {Case{"A", "OPENING_REPLY_BORN"}, Case{"B", "OPENING_REPLY_FAMILY"},
                        Case{"C", "OPENING_REPLY_SILENCE"}, Case{"X", "OPENING_REPLY_SILENCE"},
                        Case{"", "OPENING_REPLY_SILENCE"}, Case{"a", "OPENING_REPLY_SILENCE"}}) {
    SCOPED_TRACE(c.answer);
    // Each answer works on a fresh copy, because insert_reply changes the list it is given; the
    // shared table must keep its 16 beats.
    std::vector<OB::BeatRecord> played(OB::COURT.begin(), OB::COURT.end());
    // Beat 8 is not the choice, so the call must refuse and insert nothing. Had it inserted a
    // beat, the count of 17 below would be off by one.
    EXPECT_FALSE(OB::insert_reply(played, 8, c.answer)) << "only the choice takes a reply";
    // ASSERT ends the test on failure, which matters here because the checks below index into the
    // longer list.
    ASSERT_TRUE(OB::insert_reply(played, 9, c.answer));
    ASSERT_EQ(played.size(), 17u);
    // The reply lands directly behind the choice, at 9 + 1 = 10, and the table's former beat 10
    // moves to 11.
    EXPECT_EQ(played[10].who, "sovereign");
    EXPECT_EQ(played[10].listener, "hero");
    EXPECT_EQ(played[10].text, c.reply);
    EXPECT_EQ(OB::kind_of(played[10]), "line");
    EXPECT_EQ(played[11].text, "COURT_HOUSEHOLDS");  // the table's rest follows unchanged
    EXPECT_EQ(OB::COURT.size(), 16u);
  }
  std::vector<OB::BeatRecord> none;
  EXPECT_FALSE(OB::insert_reply(none, 0, "A"));  // past the end: nothing inserted
  EXPECT_TRUE(none.empty());
}

TEST(OpeningBeats, LabelsAndPages) {
  testing::KeysOnlyScope keys;
  const OB::Hero hero{"N", "M"};
  // The label is asked of the beat, not of the role alone: beats 14 and 15 give the short key,
  // beat 8 the full one.
  EXPECT_EQ(OB::speaker_label(OB::COURT[14]), "OPENING_ROLE_MINISTER_SHORT");
  EXPECT_EQ(OB::speaker_label(OB::COURT[15]), "OPENING_ROLE_MINISTER_SHORT");
  EXPECT_EQ(OB::speaker_label(OB::COURT[8]), "OPENING_ROLE_MINISTER");

  const OB::BeatPage narration = OB::line_page(OB::BIRTH[14], hero);
  EXPECT_TRUE(narration.narration);
  // Narration leaves `who` unset instead of holding an empty text, so code that uses a page has to
  // test for a speaker first.
  EXPECT_FALSE(narration.who.has_value());
  const OB::BeatPage midwife = OB::line_page(OB::BIRTH[2], hero);
  EXPECT_FALSE(midwife.narration);
  EXPECT_EQ(midwife.who, "midwife");
  EXPECT_EQ(midwife.speaker, "OPENING_ROLE_MIDWIFE");
  EXPECT_EQ(midwife.text, "OPENING_LOUD");

  const OB::BeatPage censer = OB::place_page(OB::PLACES[1]);
  // A place has no role behind it, so its title key fills both `who` and the speaker label.
  EXPECT_EQ(censer.who, "OPENING_BRONZE_BURNER");
  EXPECT_EQ(censer.speaker, "OPENING_BRONZE_BURNER");
  EXPECT_EQ(censer.text, "OPENING_INCENSE");
  EXPECT_EQ(
      OB::answer_texts(),
      (std::vector<std::string>{"OPENING_BORN_HERE", "OPENING_FAMILY_HERE", "OPENING_SILENCE"}));
}

TEST(OpeningBeats, TheNameGoesInAsTyped) {
  struct Case {
    const char* text;
    const char* name;
    const char* expect;
  };
  // The name is put in for every placeholder in a single pass over the text. A name that itself
  // holds "{name}" is therefore not expanded again, and marks such as "%s" or "{0}" stay as typed.
  // Broken placeholders like "{nam}" and "{name" are left alone, and an empty name just removes
  // the placeholder.
  for (const Case& c : {
           Case{"{name}. Our son is {name}.", "Lin", "Lin. Our son is Lin."},
           Case{"No name here, 100%", "Lin", "No name here, 100%"},
           Case{"Hi {name}!", "{name}%d", "Hi {name}%d!"},  // not expanded again, no format
           Case{"Hi {name}!", "%s%n{0}", "Hi %s%n{0}!"},
           Case{"{name}{name}", "", ""},
           Case{"{nam} {name", "Lin", "{nam} {name"},
           Case{"{name}", "林秋", "林秋"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OB::with_name(c.text, c.name), c.expect);
  }
}

TEST(OpeningBeats, TheNameShowsFromTheNamingOnNeverOnCards) {
  testing::KeysOnlyScope keys;
  engine::set_locale("en");
  // Every text of the birth, the girl's variants included, gets the same translation, so a result
  // shows whether the name was filled in, whichever key was used.
  for (const OB::BeatRecord& b : OB::BIRTH)
    if (!b.text.empty()) engine::add_translation("en", b.text, "[{name}]");
  for (const OB::BeatRecord& b : OB::BIRTH)
    if (!b.girl.empty()) engine::add_translation("en", b.girl, "[{name}]");
  // The name holds the placeholder and a format mark, so the results differ: a filled-in line
  // reads "[{name}%d]", an untouched card "[{name}]". A second expansion or a formatting step
  // would show up as well.
  const OB::Hero named{"{name}%d", "F"};
  for (std::size_t i = 0; i < OB::BIRTH.size(); ++i) {
    const OB::BeatRecord& b = OB::BIRTH[i];
    SCOPED_TRACE(i);
    // Cards keep the placeholder as it stands, which is why the last test requires that their
    // shipped texts contain none. The naming beat is neither card nor line and is skipped.
    if (OB::kind_of(b) == "card") {
      EXPECT_EQ(OB::plain_words(b), "[{name}]") << "a card is translated only";
    } else if (OB::kind_of(b) == "line") {
      EXPECT_EQ(OB::line_words(b, named), "[{name}%d]");
      EXPECT_EQ(OB::line_page(b, named).text, "[{name}%d]");
    }
  }
}

TEST(OpeningBeats, EveryKeyHasItsWordsInBothLanguages) {
  // This test reads the shipped translations, not bare keys, so it fails when a table names a key
  // that a language lacks.
  testing::load_shipped_translations();
  std::vector<std::string_view> keys{"OPENING_ROLE_MINISTER_SHORT"};
  for (const OB::RoleRecord& r : OB::ROLES) keys.push_back(r.key);
  // Empty fields mean that the beat has no such text, so they are skipped; looking them up would
  // report missing translations that nobody needs.
  auto add = [&](const OB::BeatRecord& b) {
    for (std::string_view k : {b.text, b.girl, b.title})
      if (!k.empty()) keys.push_back(k);
  };
  std::for_each(OB::BIRTH.begin(), OB::BIRTH.end(), add);
  std::for_each(OB::COURT.begin(), OB::COURT.end(), add);
  for (const OB::ChoiceRecord& c : OB::CHOICES) keys.insert(keys.end(), {c.text, c.reply});
  for (const OB::PlaceRecord& p : OB::PLACES) keys.insert(keys.end(), {p.title, p.text});
  // Both languages are checked against the full list, and the message gives the locale and the
  // key, so one run names every gap.
  for (const char* locale : {"zh_CN", "en"})
    for (std::string_view k : keys)
      EXPECT_TRUE(engine::has_translation(locale, k)) << locale << " " << k;
  // Texts shown untouched never hold the placeholder: it would show as typed.
  std::vector<std::string_view> plain;
  // Collects the texts that must be free of the placeholder: cards, the court's choice, the
  // answers and the places. Spoken lines are left out, because line_words fills the name into
  // them.
  for (const OB::BeatRecord& b : OB::BIRTH)
    if (OB::kind_of(b) == "card") plain.push_back(b.text);
  for (const OB::BeatRecord& b : OB::COURT)
    if (OB::kind_of(b) == "choice") plain.push_back(b.text);
  for (const OB::ChoiceRecord& c : OB::CHOICES) plain.push_back(c.text);
  for (const OB::PlaceRecord& p : OB::PLACES) plain.insert(plain.end(), {p.title, p.text});
  for (const char* locale : {"zh_CN", "en"})
    for (std::string_view k : plain)
      EXPECT_EQ(engine::tr_in(locale, k).find("{name}"), std::string::npos) << locale << " " << k;
  // The naming lines and the court's address carry the name in both languages.
  for (const char* locale : {"zh_CN", "en"})
    for (const char* k : {"OPENING_NAMED_BOY", "OPENING_NAMED_GIRL", "COURT_GO_HOME"})
      EXPECT_NE(engine::tr_in(locale, k).find("{name}"), std::string::npos) << locale << " " << k;
}

}  // namespace
}  // namespace vellmar
