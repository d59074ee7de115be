// The talk's clock and the turning of the people in a conversation.
#include "game/vellmar/town/stage/town_conversation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/utf8.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"

namespace vellmar {

namespace {
constexpr std::u32string_view CLAUSE_ENDS = U"，、。？！；：…\n";
constexpr std::u32string_view QUIET = U"，、。！？；：… ";
}  // namespace

void TalkClock::say(std::string_view text) {
  line_ = engine::utf8_to_utf32(text);
  speech_elapsed = 0.0;
  speech_seconds = static_cast<double>(line_.size()) * PER_CHARACTER + TAIL;
  speech_beats = {0.0};
  for (std::size_t i = 1; i < line_.size(); ++i) {
    if (CLAUSE_ENDS.find(line_[i - 1]) != std::u32string_view::npos) {
      speech_beats.push_back(static_cast<double>(i) * PER_CHARACTER);
    }
  }
}

std::optional<TalkClock::Frame> TalkClock::advance(double dt) {
  if (speech_elapsed >= speech_seconds) return std::nullopt;
  speech_elapsed = std::min(speech_elapsed + dt, speech_seconds);
  double beat = 0.0;
  for (const double b : speech_beats) {
    if (b <= speech_elapsed) beat = b;
  }
  Frame f;
  if (!line_.empty()) {
    const std::size_t at = std::min(static_cast<std::size_t>(speech_elapsed / PER_CHARACTER),
                                    line_.size() - 1);
    f.talking = speech_elapsed < speech_seconds && QUIET.find(line_[at]) == std::u32string_view::npos;
  }
  f.beat_time = speech_elapsed < speech_seconds ? speech_elapsed - beat : 0.0;
  f.mouth_open = f.talking && std::fmod(speech_elapsed, PER_CHARACTER) < MOUTH_OPEN;
  return f;
}

double turn_toward(double facing, const glm::dvec3& from, const glm::dvec3& to, double blend) {
  const double dx = to.x - from.x, dz = to.z - from.z;
  if (dx * dx + dz * dz <= 0.0001) return facing;
  const double want = std::atan2(dx, dz);
  double d = std::remainder(want - facing, 2.0 * std::numbers::pi);
  return facing + d * blend;
}

void turn_story_cast(ConversationFigure& hero, std::vector<ConversationFigure>& actors,
                     std::optional<std::size_t> speaker, double dt) {
  if (actors.empty()) return;
  const std::size_t looked_at = speaker && *speaker < actors.size() ? *speaker : 0;
  const glm::dvec3 target = actors[looked_at].position;
  hero.facing = turn_toward(hero.facing, hero.position, target, 1.0 - std::exp(-9.0 * dt));
  const double k = 1.0 - std::exp(-7.0 * dt);
  for (std::size_t i = 0; i < actors.size(); ++i) {
    ConversationFigure& a = actors[i];
    const bool to_speaker = i != looked_at;
    a.facing = turn_toward(a.facing, a.position, to_speaker ? target : hero.position, k);
  }
}

// --- The town's talks --------------------------------------------------------------------------

void TownStage::speak(std::int64_t, bool) {}
void TownStage::say(const framework::DialoguePageRecord& page) { talk.say(page.text); }
void TownStage::stop_speech() { talk.speech_seconds = 0.0; }
void TownStage::dialogue_choice(const std::string&) {}
void TownStage::open_rod_counter() {}
void TownStage::show_bag_gifts() {}
void TownStage::show_friends() {}
std::vector<framework::DialogueChoiceRecord> TownStage::talk_choices(std::int64_t, bool,
                                                                     bool& rod_offer) const {
  rod_offer = false;
  return {};
}

}  // namespace vellmar
