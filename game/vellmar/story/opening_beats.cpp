// The prologue script's text rules: which key a beat reads, how the hero's name enters the words,
// who the page names as speaker, and the reply that follows the court's question.
#include "game/vellmar/story/opening_beats.hpp"

#include "engine/core/translation.hpp"

namespace vellmar::OpeningBeats {

namespace {
constexpr std::string_view NAME_MARK = "{name}";
}

std::string_view kind_of(const BeatRecord& beat) {
  return beat.kind.empty() ? std::string_view("line") : beat.kind;
}

std::string_view role_key(std::string_view role) {
  for (const RoleRecord& r : ROLES)
    if (r.role == role) return r.key;
  return {};
}

std::string_view text_key(const BeatRecord& beat, const Hero& hero) {
  return (!beat.girl.empty() && hero.sex == "F") ? beat.girl : beat.text;
}

std::string with_name(std::string_view text, std::string_view name) {
  // A plain search and copy: the name goes in as typed and the scan resumes after the mark,
  // so braces or percent signs in a name stay what the player wrote.
  std::string out;
  out.reserve(text.size() + name.size());
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(NAME_MARK, from);
    if (at == std::string_view::npos) break;
    out.append(text.substr(from, at - from));
    out.append(name);
    from = at + NAME_MARK.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string line_words(const BeatRecord& beat, const Hero& hero) {
  return with_name(engine::tr(text_key(beat, hero)), hero.name);
}

std::string plain_words(const BeatRecord& beat) { return engine::tr(beat.text); }

std::string speaker_label(const BeatRecord& beat) {
  if (!beat.title.empty()) return engine::tr(beat.title);
  const std::string_view key = role_key(beat.who);
  return key.empty() ? std::string() : engine::tr(key);
}

BeatPage line_page(const BeatRecord& beat, const Hero& hero) {
  BeatPage page;
  page.narration = beat.who == "narrator";
  if (!page.narration) page.who = std::string(beat.who);
  page.speaker = speaker_label(beat);
  page.text = line_words(beat, hero);
  return page;
}

const ChoiceRecord& choice(std::string_view id) {
  for (const ChoiceRecord& c : CHOICES)
    if (c.id == id) return c;
  return CHOICES.back();
}

std::vector<std::string> answer_texts() {
  std::vector<std::string> out;
  for (const ChoiceRecord& c : CHOICES) out.push_back(engine::tr(c.text));
  return out;
}

BeatRecord reply_beat(std::string_view answer_id) {
  return {.who = "sovereign", .text = choice(answer_id).reply, .listener = "hero"};
}

bool insert_reply(std::vector<BeatRecord>& beats, std::size_t at, std::string_view answer_id) {
  if (at >= beats.size() || kind_of(beats[at]) != "choice") return false;
  beats.insert(beats.begin() + static_cast<std::ptrdiff_t>(at) + 1, reply_beat(answer_id));
  return true;
}

BeatPage place_page(const PlaceRecord& place) {
  BeatPage page;
  page.who = std::string(place.title);
  page.speaker = engine::tr(place.title);
  page.text = engine::tr(place.text);
  return page;
}

}  // namespace vellmar::OpeningBeats
