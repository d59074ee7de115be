// The headless avatar body: work clip timing without a figure.
#include "game/vellmar/scene/headless_avatar_body.hpp"

#include "game/vellmar/characters/actor/avatar_body.hpp"

namespace vellmar {

// Answers clip lengths and markers from the work library and keeps only a name, a position and a
// rate; advance moves the position by seconds times rate.
ClipTimingBody::ClipTimingBody(std::shared_ptr<const engine::ClipLibrary> work)
    : work_(std::move(work)) {}

std::unique_ptr<ClipTimingBody> ClipTimingBody::make() {
  return std::make_unique<ClipTimingBody>(shared_work_clips());
}

// "work/chop" is looked up as "chop"; other prefixes find nothing.
const engine::Clip* ClipTimingBody::find(const std::string& clip) const {
  constexpr std::string_view PREFIX = "work/";
  if (!work_ || !clip.starts_with(PREFIX)) return nullptr;
  const auto at = work_->find(clip.substr(PREFIX.size()));
  return at == work_->end() ? nullptr : at->second.get();
}

double ClipTimingBody::clip_length(const std::string& clip) const {
  const engine::Clip* c = find(clip);
  return c ? c->length : 0.0;
}

// -1 means no such clip, as 0 could be a real marker time.
double ClipTimingBody::marker_time(const std::string& clip, const std::string& marker) const {
  const engine::Clip* c = find(clip);
  return c ? c->marker_time(marker) : -1.0;
}

// Starts over from zero, even for a clip the library lacks.
void ClipTimingBody::play(const std::string& clip, double, double rate) {
  clip_ = clip;
  position_ = 0.0;
  rate_ = rate;
}

}  // namespace vellmar
