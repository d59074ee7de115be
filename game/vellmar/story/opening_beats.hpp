// The prologue's constant script: who speaks under which name, the beats of the birth and of the
// audience at court, the three answers to the court's question and the courtyard's three places,
// with the rules that turn a beat into the words, label and page the player sees.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmar::OpeningBeats {

// One beat. Every field is optional: an empty text means the key is absent. A beat without a
// kind is a spoken line.
struct BeatRecord {
  std::string_view kind;      // "card", "name", "choice", "walk"; empty: "line"
  std::string_view who;       // role id of the speaker, a key of ROLES
  std::string_view text;      // translation key: the words, a card's text or the question
  std::string_view girl;      // used instead of `text` when the hero is female
  std::string_view listener;  // role id of the one spoken to
  std::string_view cue;       // staging cue read by the director when the beat is shown
  bool salute = false;        // the speaker salutes while speaking
  std::string_view title;     // translation key of the speaker label, instead of the role's
};

struct RoleRecord {
  std::string_view role, key;
};

// One answer to the court's question: its id, its words and the sovereign's reply.
struct ChoiceRecord {
  std::string_view id, text, reply;
};

// A place of the courtyard the player may inspect: a floor point (x, z), its name and words.
struct PlaceRecord {
  double x = 0.0, z = 0.0;
  std::string_view title, text;
};

inline constexpr std::array<RoleRecord, 10> ROLES{{
    {"hero", "OPENING_ROLE_HERO"},
    {"father", "OPENING_ROLE_FATHER"},
    {"mother", "OPENING_ROLE_MOTHER"},
    {"midwife", "OPENING_ROLE_MIDWIFE"},
    {"neighbor", "OPENING_ROLE_NEIGHBOR"},
    {"narrator", "OPENING_ROLE_NARRATOR"},
    {"herald", "OPENING_ROLE_HERALD"},
    {"sovereign", "OPENING_ROLE_SOVEREIGN"},
    {"secretary", "OPENING_ROLE_SECRETARY"},
    {"minister", "OPENING_ROLE_MINISTER"},
}};

// The hero's birth on a winter night; the birth ends when its last card's time is over.
inline constexpr std::array<BeatRecord, 18> BIRTH{{
    {.kind = "card", .text = "OPENING_WINTER", .cue = "winter"},
    {.who = "hero", .text = "OPENING_CRY", .cue = "cry"},
    {.who = "midwife", .text = "OPENING_LOUD", .listener = "mother"},
    {.who = "father", .text = "OPENING_CALL", .listener = "mother", .cue = "approach_bed"},
    {.who = "midwife",
     .text = "OPENING_DELIVERY_BOY",
     .girl = "OPENING_DELIVERY_GIRL",
     .listener = "father"},
    {.who = "father", .text = "OPENING_THANKS", .listener = "midwife"},
    {.who = "father", .text = "OPENING_WORRY", .listener = "mother", .cue = "midwife_leaves"},
    {.who = "mother", .text = "OPENING_REASSURE", .listener = "father"},
    {.who = "mother",
     .text = "OPENING_NOSE_BOY",
     .girl = "OPENING_NOSE_GIRL",
     .listener = "father"},
    {.who = "mother",
     .text = "OPENING_NAME_BOY",
     .girl = "OPENING_NAME_GIRL",
     .listener = "father"},
    {.kind = "name"},
    {.who = "father",
     .text = "OPENING_NAMED_BOY",
     .girl = "OPENING_NAMED_GIRL",
     .listener = "mother",
     .cue = "name_child"},
    {.who = "neighbor", .text = "OPENING_CELEBRATE"},
    {.who = "narrator", .text = "OPENING_LAMPS", .cue = "dim_lamp"},
    {.who = "narrator", .text = "OPENING_GROWTH_1", .cue = "black_interlude"},
    {.who = "narrator", .text = "OPENING_GROWTH_2", .cue = "black_interlude"},
    {.who = "narrator", .text = "OPENING_GROWTH_3", .cue = "black_interlude"},
    {.kind = "card", .text = "OPENING_YEARS_LATER", .cue = "years_later"},
}};

// The audience at court, years later. No court beat has a girl's version.
inline constexpr std::array<BeatRecord, 16> COURT{{
    {.who = "herald", .text = "OPENING_SUMMONS", .cue = "announce"},
    {.kind = "walk"},
    {.who = "hero", .text = "OPENING_BOW"},
    {.who = "sovereign", .text = "OPENING_RISE", .cue = "stand"},
    {.who = "sovereign", .text = "OPENING_RAIDS", .listener = "secretary"},
    {.who = "secretary", .text = "OPENING_DISPATCH", .salute = true},
    {.who = "sovereign", .text = "COURT_VELLMAR", .listener = "minister"},
    {.who = "sovereign", .text = "OPENING_WALL"},
    {.who = "minister", .text = "OPENING_GARRISON", .cue = "minister_approaches", .salute = true},
    {.kind = "choice", .who = "sovereign", .text = "OPENING_NATIVE"},
    {.who = "sovereign", .text = "COURT_HOUSEHOLDS", .listener = "minister"},
    {.who = "minister", .text = "OPENING_SCATTERED", .salute = true},
    {.who = "sovereign", .text = "COURT_GO_HOME", .listener = "hero"},
    {.who = "sovereign", .text = "OPENING_DISMISS"},
    {.who = "minister",
     .text = "OPENING_LETTER",
     .cue = "exit_audience",
     .title = "OPENING_ROLE_MINISTER_SHORT"},
    {.who = "minister", .text = "OPENING_LISTEN", .title = "OPENING_ROLE_MINISTER_SHORT"},
}};

// The answers in the order of their buttons; an unknown id takes the last row's reply.
inline constexpr std::array<ChoiceRecord, 3> CHOICES{{
    {"A", "OPENING_BORN_HERE", "OPENING_REPLY_BORN"},
    {"B", "OPENING_FAMILY_HERE", "OPENING_REPLY_FAMILY"},
    {"C", "OPENING_SILENCE", "OPENING_REPLY_SILENCE"},
}};

// The courtyard's places in the order they are tested (x across the court, z toward the hall).
inline constexpr std::array<PlaceRecord, 3> PLACES{{
    {-1.7, 1.0, "OPENING_ELIXIR_STOVE", "OPENING_TAOIST"},
    {1.7, -2.0, "OPENING_BRONZE_BURNER", "OPENING_INCENSE"},
    {2.0, 0.0, "OPENING_WAITING_ROOM", "OPENING_OFFICIALS"},
}};

// The staging cues the director reads when a beat is shown.
inline constexpr std::array<std::string_view, 12> CUES{
    "winter",       "years_later",         "cry",
    "approach_bed", "midwife_leaves",      "name_child",
    "dim_lamp",     "black_interlude",     "announce",
    "stand",        "minister_approaches", "exit_audience"};

// What the player's record tells the text rules: the name so far and the look's sex.
struct Hero {
  std::string name;
  std::string sex;  // "F" for a girl; anything else reads the plain lines
};

// A page as the dialogue box will show it.
struct BeatPage {
  std::optional<std::string> who;  // absent for narration
  std::string speaker;
  std::string text;
  bool narration = false;
};

// The beat's kind, "line" when it names none.
std::string_view kind_of(const BeatRecord& beat);
// The speaker-name key of a role; empty for a role the table does not hold.
std::string_view role_key(std::string_view role);
// The key of a line's words: `girl` when the beat has one and the hero is female, else `text`.
std::string_view text_key(const BeatRecord& beat, const Hero& hero);
// Every "{name}" in `text` replaced by the name exactly as typed; nothing else in the text or
// the name is read as a format, and a name that itself holds "{name}" is not expanded again.
std::string with_name(std::string_view text, std::string_view name);
// The words of a spoken line: translated and given the hero's name.
std::string line_words(const BeatRecord& beat, const Hero& hero);
// The words of a card or of the question: translated only.
std::string plain_words(const BeatRecord& beat);
// The speaker label: the translated title when there is one, else the role's name.
std::string speaker_label(const BeatRecord& beat);
// The dialogue page of a spoken line (narration for the narrator, else `who` the role).
BeatPage line_page(const BeatRecord& beat, const Hero& hero);
// The answer of an id; the last row for an id that is none of the three.
const ChoiceRecord& choice(std::string_view id);
// The translated words of each answer, in button order.
std::vector<std::string> answer_texts();
// The sovereign's reply to an answer, spoken to the hero.
BeatRecord reply_beat(std::string_view answer_id);
// Inserts the reply directly behind the beat at `at` when that beat is the choice; returns
// whether it did. The constant tables are never touched: only the running copy grows.
bool insert_reply(std::vector<BeatRecord>& beats, std::size_t at, std::string_view answer_id);
// The page of a courtyard place: named by its title, saying its text.
BeatPage place_page(const PlaceRecord& place);

}  // namespace vellmar::OpeningBeats
