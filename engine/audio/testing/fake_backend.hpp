// A back end for tests: sources keep their last parameters, and time moves only when told to.
#pragma once

#include <map>
#include <memory>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/music_stream.hpp"

namespace engine::testing {

// Stands in for a device by recording what it is told in a public map that tests read directly.
// Calls from the server change a source's state and parameters, while advance() alone moves
// playback forward. Ids count up from 1 and are not reused, so a test can address sources by
// creation order.
class FakeBackend final : public AudioBackend {
 public:
  struct Source {
    ClipRef clip;
    double length = 0.0;
    bool loop = false;
    SourceParams params;
    SourceState state = SourceState::INITIAL;
    double position = 0.0;
    // Counts every play() call, including those that resume from a pause.
    int plays = 0;
  };

  bool has_output() const override { return output; }
  std::string_view driver_name() const override { return output ? "Fake" : "Dummy"; }
  SourceId create_source(ClipRef clip) override {
    if (!clip) return 0;
    Source s;
    s.length = clip->length_seconds();
    s.loop = clip->loop;
    s.clip = std::move(clip);
    return add(std::move(s));
  }
  SourceId create_stream_source(std::unique_ptr<MusicStream> stream) override {
    if (!stream) return 0;
    Source s;
    s.length = stream->length_seconds();
    // Only the length is kept. The stream is dropped on return, and the source does not loop.
    return add(std::move(s));
  }
  void destroy_source(SourceId id) override { sources.erase(id); }
  void set_params(SourceId id, const SourceParams& p) override {
    if (auto* s = find(id)) s->params = p;
  }
  void play(SourceId id) override {
    if (auto* s = find(id)) {
      // Resuming keeps the position; playing from any other state, even PLAYING, starts over.
      if (s->state != SourceState::PAUSED) s->position = 0.0;
      s->state = SourceState::PLAYING;
      ++s->plays;
    }
  }
  void pause(SourceId id) override {
    if (auto* s = find(id); s && s->state == SourceState::PLAYING) s->state = SourceState::PAUSED;
  }
  void stop(SourceId id) override {
    if (auto* s = find(id)) {
      s->state = SourceState::STOPPED;
      s->position = 0.0;
    }
  }
  SourceState state(SourceId id) const override {
    auto it = sources.find(id);
    return it == sources.end() ? SourceState::STOPPED : it->second.state;
  }
  double position_seconds(SourceId id) const override {
    auto it = sources.find(id);
    return it == sources.end() ? 0.0 : it->second.position;
  }
  void update() override {}

  // Plays every playing source on by `seconds`; clips that do not loop stop at their end.
  void advance(double seconds) {
    for (auto& [id, s] : sources) {
      if (s.state != SourceState::PLAYING) continue;
      // Pitch scales the clip's own time: at pitch 2, half a second of advance covers one second
      // of the clip.
      s.position += seconds * s.params.pitch;
      if (s.position >= s.length) {
        // Wrapping keeps the overshoot: a 0.5 s loop advanced by 0.6 s at pitch 1 lands at 0.1.
        // The length check prevents an endless loop on an empty clip.
        if (s.loop && s.length > 0.0) {
          while (s.position >= s.length) s.position -= s.length;
        } else {
          s.position = s.length;
          s.state = SourceState::STOPPED;
        }
      }
    }
  }
  Source* find(SourceId id) {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }

  // Setting this to false makes the fake report itself as a driver without output.
  bool output = true;
  std::map<SourceId, Source> sources;

 private:
  SourceId add(Source s) {
    sources.emplace(next_, std::move(s));
    return next_++;
  }
  SourceId next_ = 1;
};

}  // namespace engine::testing
