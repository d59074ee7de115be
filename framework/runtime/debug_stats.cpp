// Refreshing the debug statistics text.
#include "framework/runtime/debug_stats.hpp"

#include <cmath>

#include "engine/core/format.hpp"

namespace framework {

DebugStats::DebugStats(Source source) : source_(std::move(source)) { _refresh(); }

bool DebugStats::advance(double real_seconds) {
  if (std::isfinite(real_seconds) && real_seconds > 0.0) since_ += real_seconds;
  if (since_ < REFRESH_SECONDS) return false;
  // Keep the overshoot of one period so the rhythm does not drift; drop whole periods missed
  // during a long frame.
  since_ = std::fmod(since_, REFRESH_SECONDS);
  _refresh();
  return true;
}

void DebugStats::_refresh() {
  const int fps = source_.fps ? source_.fps() : 0;
  const int calls = source_.draw_calls ? source_.draw_calls() : 0;
  text_ = engine::format("FPS %d   Draw Calls %d", {fps, calls});
}

}  // namespace framework
