// The sounds module: the game's one door to audio. Cues and ambience go to the foley mixer, loose
// clips play under the module's own rule table, buttons click, dialogue speaks in blips and ducks
// the music, and the mail chime is synthesised.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "framework/runtime/framework_module.hpp"
#include "game/presentation/foley_mixer.hpp"
#include "game/presentation/music_output.hpp"
#include "game/vellmar/life/music.hpp"

namespace engine {
class SceneTree;
}

namespace game {

class App;
class SoundAttachments;

// The rule of a loose clip: what a cue's record says, less path, range and level.
struct LegacyRule {
  std::string_view bus;
  int limit;
  int cooldown_ms;
  int priority;
};

class SoundsModule : public framework::FrameworkModule {
 public:
  static constexpr std::string_view CLICK = "assets/vellmar/audio/ui_wood_paper.wav";
  static constexpr std::string_view FOOTSTEP = "assets/vellmar/audio/run_step.wav";
  static constexpr std::string_view CLOTH = "assets/vellmar/audio/rpg-cloth2.ogg";
  static constexpr std::string_view SWING = "assets/vellmar/audio/rpg-knifeSlice.ogg";
  static constexpr std::array<std::string_view, 3> VOICES = {"assets/vellmar/audio/voice_a.wav",
                                                             "assets/vellmar/audio/voice_i.wav",
                                                             "assets/vellmar/audio/voice_o.wav"};
  static constexpr double CLICK_DB = -17.0;
  static constexpr double BLIP_DB = -13.0;
  static constexpr double CHIME_DB = -10.0;
  static constexpr double CLIP_RANGE = 20.0;
  static constexpr int CHIME_RATE = 22050;

  // Loose clips by clip id; LEGACY_DEFAULT for the rest.
  static const std::map<std::string_view, LegacyRule>& LEGACY;
  static constexpr LegacyRule LEGACY_DEFAULT = {"Foley", 2, 65, 2};
  static const LegacyRule& legacy_rule(std::string_view clip_id);

  // The module plays on `server` and asks `scene` about emitters; without a scene it uses an
  // empty one (every voice plain).
  explicit SoundsModule(engine::AudioServer& server, SoundScene* scene = nullptr);
  SoundsModule();
  // As the shell creates it: on the program's audio server, with the shell as host (and the
  // shell's sound scene, when it has one).
  explicit SoundsModule(App& host, SoundScene* scene = nullptr);
  ~SoundsModule() override;
  App* host() const { return host_; }

  // The running tree whose buttons and dialogue boxes the module attaches to at start; set before
  // start (the shell does), and it must outlive the module's run.
  void set_tree(engine::SceneTree* tree) { tree_ = tree; }
  // Creates the mixer (which reads the cue table) and the music player, then attaches to every
  // button and dialogue box in the tree and to those that join it later.
  engine::Error start(const framework::Services& services) override;
  // Detaches from the tree, frees the music player, shuts the mixer down and frees it.
  void stop() override;
  // Buttons and dialogue boxes attached now.
  std::size_t attached() const;
  // Every frame, also while paused: the game's pause, the mixer, the music, the server.
  void frame(double delta);

  void cue(std::string_view id, ObjectId anchor = NO_OBJECT,
           std::optional<glm::vec3> world_point = std::nullopt, double pitch = 1.0,
           double gain_db = 0.0);
  void ambience(std::string_view id, ObjectId emitter, double amount,
                std::optional<glm::vec3> world_point = std::nullopt,
                bool play_during_pause = false);
  void play(const engine::ClipRef& stream, double db = -15.0, double pitch = 1.0);
  // Positional within 20 units when `anchor` is a 3D object or a point is given, else plain.
  void play_at(const engine::ClipRef& stream, ObjectId anchor, double db = -15.0,
               double pitch = 1.0, std::optional<glm::vec3> world_point = std::nullopt);
  void play_mail_chime();
  // One voice blip for a letter (a code point) spoken by `person`.
  void speak(std::string_view person, std::uint32_t letter);

  // A packaged clip by resource path, loaded once (nullptr when it cannot be loaded).
  engine::ClipRef clip(std::string_view path);

  // Hooks for the interface toolkit: a button was released; a dialogue box's visibility in the
  // tree changed; a dialogue box left the tree.
  void button_released(bool enabled, bool has_press_listener, bool toggle);
  void sync_dialogue(ObjectId box, bool visible_in_tree);
  void forget_dialogue(ObjectId box);

  Mixer* mixer() { return mixer_.get(); }
  vellmar::MusicPlayer* music() { return music_.get(); }
  const engine::ClipRef& mail_chime() const { return mail_chime_; }

  // The chime: two bell notes, 9261 samples at 22050 Hz.
  static engine::ClipRef make_mail_chime();
  // Blip clip index (into VOICES) and pitch for a letter of a speaker.
  static std::size_t blip_voice(std::uint32_t letter) { return letter % 3; }
  static double blip_pitch(std::string_view person, std::uint32_t letter);

 private:
  App* host_ = nullptr;
  engine::SceneTree* tree_ = nullptr;
  std::unique_ptr<SoundAttachments> attachments_;
  engine::AudioServer& server_;
  std::unique_ptr<SoundScene> own_scene_;
  SoundScene* scene_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<ServerMusicOutput> music_output_;
  std::unique_ptr<vellmar::MusicPlayer> music_;
  engine::ClipRef mail_chime_;
  std::map<std::string, engine::ClipRef, std::less<>> clips_;
};

}  // namespace game
