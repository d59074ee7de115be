// The "Dummy" driver used when no audio device can be opened: nothing ever sounds.
#include <set>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/music_stream.hpp"

namespace engine {

namespace {
// Accepts the same calls as a real back end but only hands out and forgets ids, so code above it
// runs unchanged without a device.
class SilentBackend final : public AudioBackend {
 public:
  bool has_output() const override { return false; }
  std::string_view driver_name() const override { return "Dummy"; }
  // A null clip or stream gets 0, which add() never returns because it counts from 1.
  SourceId create_source(ClipRef clip) override { return clip ? add() : 0; }
  SourceId create_stream_source(std::unique_ptr<MusicStream> s) override { return s ? add() : 0; }
  void destroy_source(SourceId id) override { sources_.erase(id); }
  void set_params(SourceId, const SourceParams&) override {}
  void play(SourceId) override {}
  void pause(SourceId) override {}
  void stop(SourceId) override {}
  // Even a source just played reads as stopped, and unknown ids get the same answer.
  SourceState state(SourceId) const override { return SourceState::STOPPED; }
  double position_seconds(SourceId) const override { return 0.0; }
  void update() override {}

 private:
  SourceId add() {
    sources_.insert(next_);
    return next_++;
  }
  std::set<SourceId> sources_;
  SourceId next_ = 1;
};
}  // namespace

std::unique_ptr<AudioBackend> make_silent_backend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine
