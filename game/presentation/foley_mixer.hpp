// The foley mixer: every short effect and ambience loop of the game, under hard voice limits.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_types.hpp"
#include "game/presentation/foley_cues.hpp"
#include "game/presentation/sound_scene.hpp"

namespace engine {
class AudioServer;
}

namespace game {

struct FoleyVoiceRecord {
  std::string id;  // cue id, or the clip id for the sounds module's clips
  std::string bus;
  std::int64_t priority = 0;
  engine::PlayerId player = 0;
  ObjectId emitter = NO_OBJECT;  // held weakly: only its identity
  bool looping = false;
  double target = -1.0;  // loops: the level asked for, 0..1
  double amount = 0.0;   // loops: the current fade level
  double gain = 1.0;     // the voice's level, linear
  // How the voice was placed: positional voices sound through the listener of `view` and keep
  // their offset from a 3D emitter, so they follow it.
  bool positional = false;
  ObjectId view = NO_OBJECT;
  glm::vec3 offset{0.0f};
};

class Mixer {
 public:
  static constexpr int TOTAL_LIMIT = 24;
  static constexpr double LOOP_FADE = 0.45;
  static constexpr float REFERENCE_DISTANCE = 3.5f;
  static constexpr float LOWPASS_HZ = 6500.0f;
  static constexpr double GATE_CELL = 1.5;
  // Voices at once per bus; a bus not listed takes Foley's.
  static int bus_limit(std::string_view bus);

  Mixer(engine::AudioServer& server, SoundScene& scene);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Joining the running tree: reads the cue table (`table_path`) and decides `enabled`.
  void start(std::string_view table_path = FOLEY_CUE_TABLE);
  // Whether the machine has audio output: false only on the silent driver.
  static bool has_audio_output(const engine::AudioServer& server);

  // Plays a cue once. `anchor` NO_OBJECT: the mixer itself; `point` none: at the anchor.
  void cue(std::string_view id, ObjectId anchor = NO_OBJECT,
           std::optional<glm::vec3> point = std::nullopt, double pitch = 1.0, double gain_db = 0.0);
  // Sets the level (0..1) of the loop of cue `id` on `emitter`, starting it when above 0.
  void ambience(std::string_view id, ObjectId emitter, double amount,
                std::optional<glm::vec3> point = std::nullopt, bool play_during_pause = false);
  // The one entry that starts a voice. `loop_amount` >= 0 starts a loop fading toward it.
  void emit_voice(std::string_view id, const FoleyCueRecord& rule, const engine::ClipRef& clip,
                  ObjectId emitter, std::optional<glm::vec3> point, double pitch, double offset_db,
                  double loop_amount = -1.0, bool play_during_pause = false);
  // The mixer's listener of a view, created on first need; none when the view has no 3D camera.
  std::optional<engine::ListenerId> listener_for(ObjectId view);
  // Every frame, also while the game is paused.
  void frame(double delta);
  // Retires every voice, frees every listener and stops the frame update.
  void shutdown();

  bool enabled() const { return enabled_; }
  const FoleyCueTable& rules() const { return rules_; }
  const std::vector<FoleyVoiceRecord>& voices() const { return voices_; }
  const std::map<std::string, double, std::less<>>& cooldowns() const { return cooldowns_; }
  const std::map<ObjectId, engine::ListenerId>& listeners() const { return listeners_; }
  // The clip of a cue, loaded once; nullptr when it cannot be loaded (remembered).
  engine::ClipRef clip_for(std::string_view id);

 private:
  std::string _gate_key(std::string_view id, ObjectId emitter,
                        const std::optional<glm::vec3>& point) const;
  bool _make_room(std::string_view id, const FoleyCueRecord& rule, double distance);
  double _distance(const FoleyVoiceRecord& v) const;
  void _retire(std::size_t index);
  bool _voice_alive(const FoleyVoiceRecord& v) const;

  engine::AudioServer& server_;
  SoundScene& scene_;
  FoleyCueTable rules_;
  std::map<std::string, engine::ClipRef, std::less<>> streams_;
  std::vector<FoleyVoiceRecord> voices_;
  std::map<std::string, double, std::less<>> cooldowns_;
  std::map<ObjectId, engine::ListenerId> listeners_;
  bool enabled_ = false;
  bool running_ = false;
};

}  // namespace game
