// The sounds module's life, its forwarding to the mixer and the music player, and its hooks.
#include "game/presentation/sounds.hpp"

#include "engine/audio/audio_server.hpp"
#include "game/presentation/sound_attachments.hpp"

namespace game {

// Routes sound requests to the mixer and dialogue visibility to the music player, both of which
// exist only between start and stop. Outside that span cues, clips and dialogue changes are
// dropped quietly, so callers need no check of their own. Loose clips become one-off cue records
// built from the rule table. The scene is never null after construction: a private empty one fills
// in.
SoundsModule::SoundsModule(engine::AudioServer& server, SoundScene* scene)
    : server_(server), scene_(scene) {
  if (!scene_) {
    own_scene_ = std::make_unique<EmptySoundScene>();
    scene_ = own_scene_.get();
  }
}

SoundsModule::SoundsModule() : SoundsModule(engine::AudioServer::shared()) {}

SoundsModule::SoundsModule(App& host, SoundScene* scene)
    : SoundsModule(engine::AudioServer::shared(), scene) {
  host_ = &host;
}

SoundsModule::~SoundsModule() { stop(); }

engine::Error SoundsModule::start(const framework::Services&) {
  mixer_ = std::make_unique<Mixer>(server_, *scene_);
  mixer_->start();
  // The player is built on this output, so the output is made first and freed last.
  music_output_ = std::make_unique<ServerMusicOutput>(server_);
  music_ = std::make_unique<vellmar::MusicPlayer>(*music_output_);
  // Comes last because attaching reports boxes that are already visible, and sync_dialogue ignores
  // them while there is no music player.
  if (tree_) attachments_ = std::make_unique<SoundAttachments>(*this, *tree_);
  return engine::Error::OK;
}

std::size_t SoundsModule::attached() const { return attachments_ ? attachments_->attached() : 0; }

void SoundsModule::stop() {
  // Goes first, while the music player still exists, so that each detached box can leave its
  // dialogue set. A second stop, such as the destructor's, finds nothing left to do.
  attachments_.reset();
  music_.reset();
  music_output_.reset();
  if (mixer_) mixer_->shutdown();
  mixer_.reset();
}

void SoundsModule::frame(double delta) {
  // The pause state is passed on before the mixer and music advance, and the server updates after
  // both.
  server_.set_paused(scene_->game_paused());
  if (mixer_) mixer_->frame(delta);
  if (music_) music_->frame(delta);
  server_.update();
}

void SoundsModule::cue(std::string_view id, ObjectId anchor, std::optional<glm::vec3> world_point,
                       double pitch, double gain_db) {
  if (mixer_) mixer_->cue(id, anchor, world_point, pitch, gain_db);
}

void SoundsModule::ambience(std::string_view id, ObjectId emitter, double amount,
                            std::optional<glm::vec3> world_point, bool play_during_pause) {
  if (mixer_) mixer_->ambience(id, emitter, amount, world_point, play_during_pause);
}

void SoundsModule::play(const engine::ClipRef& stream, double db, double pitch) {
  play_at(stream, NO_OBJECT, db, pitch);
}

void SoundsModule::play_at(const engine::ClipRef& stream, ObjectId anchor, double db, double pitch,
                           std::optional<glm::vec3> world_point) {
  if (!mixer_ || !mixer_->enabled() || !stream) return;
  // The row is chosen by the clip's own name, not by the path it was loaded from.
  const LegacyRule& row = legacy_rule(stream->name);
  FoleyCueRecord rule;
  rule.bus = std::string(row.bus);
  rule.limit = row.limit;
  rule.cooldown_ms = row.cooldown_ms;
  rule.priority = row.priority;
  rule.db = db;
  rule.range = CLIP_RANGE;
  mixer_->emit_voice(stream->name, rule, stream, anchor, world_point, pitch, 0.0);
}

void SoundsModule::play_mail_chime() {
  if (!mail_chime_) mail_chime_ = make_mail_chime();
  play(mail_chime_, CHIME_DB, 1.0);
}

void SoundsModule::speak(std::string_view person, std::uint32_t letter) {
  // Letter 97 gives 97 % 3 = 1, the second voice clip; the pitch depends on the speaker too.
  play(clip(VOICES[blip_voice(letter)]), BLIP_DB, blip_pitch(person, letter));
}

engine::ClipRef SoundsModule::clip(std::string_view path) {
  auto found = clips_.find(path);
  if (found != clips_.end()) return found->second;
  engine::ClipRef loaded = engine::load_clip(path);
  // A failed load is stored as well, so a missing clip is tried once and then stays null; play_at
  // ignores null clips.
  clips_.emplace(std::string(path), loaded);
  return loaded;
}

void SoundsModule::button_released(bool enabled, bool has_press_listener, bool toggle) {
  // A button that nothing listens to stays silent unless it is a toggle, whose state changes
  // anyway.
  if (enabled && (has_press_listener || toggle)) play(clip(CLICK), CLICK_DB);
}

void SoundsModule::sync_dialogue(ObjectId box, bool visible_in_tree) {
  if (!music_) return;
  if (visible_in_tree)
    music_->dialogues.insert(box);
  else
    music_->dialogues.erase(box);
}

void SoundsModule::forget_dialogue(ObjectId box) { sync_dialogue(box, false); }

}  // namespace game
