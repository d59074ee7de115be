// Starting, stealing, fading and retiring foley voices; gates and listeners.
#include "game/presentation/foley_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/audio/audio_server.hpp"

namespace game {

namespace {
// Plays cues as voices on the audio server within limits per cue, per bus and overall. cue() and
// ambience() find the rule and clip and go to emit_voice, which checks scene, gate, distance and
// room before it creates a player. Started voices live in voices_, where frame() moves, fades and
// retires them. Listeners are made on demand for each view and freed when the view goes. start()
// has to come first, as it loads the rules and sets the flags that the other calls test.
constexpr double INF = std::numeric_limits<double>::infinity();
}

int Mixer::bus_limit(std::string_view bus) {
  if (bus == "Combat") return 10;
  if (bus == "Ambience") return 6;
  if (bus == "Interface") return 3;
  if (bus == "Voice") return 3;
  return 10;  // Foley
}

Mixer::Mixer(engine::AudioServer& server, SoundScene& scene) : server_(server), scene_(scene) {}

// The destructor still stops players and frees listeners, so the server has to outlive the mixer.
Mixer::~Mixer() { shutdown(); }

void Mixer::start(std::string_view table_path) {
  rules_ = load_foley_cues(table_path);
  // Without an output, cue() and ambience() return before they load a clip.
  enabled_ = has_audio_output(server_);
  running_ = true;
}

bool Mixer::has_audio_output(const engine::AudioServer& server) { return server.has_output(); }

engine::ClipRef Mixer::clip_for(std::string_view id) {
  auto found = streams_.find(id);
  if (found != streams_.end()) return found->second;
  engine::ClipRef clip;
  auto rule = rules_.find(id);
  if (rule != rules_.end()) clip = engine::load_clip(cue_clip_path(id, rule->second));
  // An empty result is cached as well, so an id whose clip cannot be had is not tried again on
  // each cue.
  streams_.emplace(std::string(id), clip);
  return clip;
}

void Mixer::cue(std::string_view id, ObjectId anchor, std::optional<glm::vec3> point, double pitch,
                double gain_db) {
  if (!enabled_) return;
  auto rule = rules_.find(id);
  if (rule == rules_.end()) return;
  emit_voice(id, rule->second, clip_for(id), anchor, point, pitch, gain_db);
}

void Mixer::ambience(std::string_view id, ObjectId emitter, double amount,
                     std::optional<glm::vec3> point, bool play_during_pause) {
  if (!enabled_) return;
  auto rule = rules_.find(id);
  if (rule == rules_.end()) return;
  if (emitter != NO_OBJECT && !scene_.exists(emitter)) return;
  amount = std::clamp(amount, 0.0, 1.0);
  // A loop already running for this id and emitter only gets a new target, without passing gates
  // or limits again. frame() does the fade, and with a target of 0 it retires the loop once it is
  // silent.
  for (auto& v : voices_) {
    if (!v.looping || v.id != id || v.emitter != emitter) continue;
    v.target = amount;
    if (point && v.positional) {
      server_.set_position(v.player, *point);
      // The offset must follow the new point, or the next frame() would move the voice back to its
      // old place beside the emitter.
      if (emitter != NO_OBJECT && scene_.kind(emitter) == NodeKind::SPATIAL)
        v.offset = *point - scene_.world_position(emitter);
    }
    return;
  }
  if (amount > 0.0)
    emit_voice(id, rule->second, clip_for(id), emitter, point, 1.0, 0.0, amount, play_during_pause);
}

std::string Mixer::_gate_key(std::string_view id, ObjectId emitter,
                             const std::optional<glm::vec3>& point) const {
  std::string key(id);
  key += '/';
  key += std::to_string(emitter);
  if (point) {
    // Points within one GATE_CELL cube share a gate. Rounding down keeps the two sides of zero
    // apart: -0.5 cells gives -1 and 0.5 gives 0, where a plain cast would give 0 for both.
    auto cell = [](float x) { return std::to_string(std::int64_t(std::floor(x / GATE_CELL))); };
    key += "/(" + cell(point->x) + ", " + cell(point->y) + ", " + cell(point->z) + ")";
  }
  return key;
}

void Mixer::emit_voice(std::string_view id, const FoleyCueRecord& rule, const engine::ClipRef& clip,
                       ObjectId emitter, std::optional<glm::vec3> point, double pitch,
                       double offset_db, double loop_amount, bool play_during_pause) {
  if (!enabled_ || !running_ || !clip) return;
  if (!audible_scene(scene_, emitter)) return;
  std::string gate = _gate_key(id, emitter, point);
  double now = scene_.now_ms();
  auto closed = cooldowns_.find(gate);
  // The gate is closed only at the end, once a voice has been created, so a cue refused for
  // distance or room can be tried again at once.
  if (closed != cooldowns_.end() && now < closed->second) return;

  bool spatial_emitter = emitter != NO_OBJECT && scene_.kind(emitter) == NodeKind::SPATIAL;
  // A cue with a range but neither a spatial emitter nor a point has no place, and plays as a
  // plain sound.
  bool positional = rule.range > 0.0 && (spatial_emitter || point.has_value());
  ObjectId view = view_of(scene_, emitter);
  double distance = 0.0;
  glm::vec3 at(0.0f);
  engine::ListenerId listener = 0;
  if (positional) {
    // A view without a camera has no listener, so the positional cue is dropped.
    auto l = listener_for(view);
    if (!l) return;
    listener = *l;
    at = point ? *point : scene_.world_position(emitter);
    distance = glm::length(server_.listener_pose(listener)->origin - at);
    if (distance >= rule.range) return;
  }
  // Comes after the other checks because it may retire a running voice to make room.
  if (!_make_room(id, rule, distance)) return;

  bool looping = loop_amount >= 0.0;
  // Capped at 0 dB: -6 with an offset of 2 gives -4, but with an offset of 10 gives 0, a linear
  // gain of 1.
  double level = std::min(0.0, rule.db + offset_db);
  engine::PlayerDesc desc;
  desc.bus = engine::bus_from_name(rule.bus).value_or(engine::Bus::FOLEY);
  desc.clip = clip;
  desc.pitch = float(std::clamp(pitch, 0.45, 2.25));
  desc.pause_mode = play_during_pause || rule.bus == "Interface" || rule.bus == "Voice"
                        ? engine::PauseMode::ALWAYS
                        : engine::PauseMode::PAUSABLE;
  desc.free_when_finished = true;
  if (positional) {
    desc.positional = true;
    desc.listener = listener;
    desc.position = at;
    desc.reference_distance = REFERENCE_DISTANCE;
    desc.max_distance = float(rule.range);
    desc.max_db = rule.db + offset_db;
    desc.lowpass_hz = LOWPASS_HZ;
  }
  engine::PlayerId player = server_.create_player(desc);
  if (!player) return;
  FoleyVoiceRecord v;
  v.id = std::string(id);
  v.bus = rule.bus;
  v.priority = rule.priority;
  v.player = player;
  v.emitter = emitter;
  v.looping = looping;
  v.target = looping ? std::clamp(loop_amount, 0.0, 1.0) : -1.0;
  v.amount = 0.0;
  v.gain = engine::db_to_linear(level);
  v.positional = positional;
  v.view = view;
  if (positional && spatial_emitter) v.offset = at - scene_.world_position(emitter);
  // A loop starts silent and frame() raises it. The volume is set before play() so that no loud
  // start is heard.
  server_.set_volume_linear(player, looping ? 0.0 : v.gain);
  voices_.push_back(std::move(v));
  cooldowns_[gate] = now + double(rule.cooldown_ms);
  server_.play(player);
}

bool Mixer::_voice_alive(const FoleyVoiceRecord& v) const {
  if (!server_.exists(v.player)) return false;
  return v.emitter == NO_OBJECT || (scene_.exists(v.emitter) && scene_.in_tree(v.emitter));
}

// Feeds the choice in _make_room. A voice that is dead or has no listener is infinitely far and so
// goes first among equals, while a non-positional one is at 0 and goes last.
double Mixer::_distance(const FoleyVoiceRecord& v) const {
  if (!_voice_alive(v)) return INF;
  if (!v.positional) return 0.0;
  auto l = listeners_.find(v.view);
  if (l == listeners_.end()) return INF;
  auto pose = server_.listener_pose(l->second);
  auto pos = server_.position(v.player);
  if (!pose || !pos) return INF;
  return glm::length(pose->origin - *pos);
}

bool Mixer::_make_room(std::string_view id, const FoleyCueRecord& rule, double distance) {
  std::vector<std::size_t> same_cue, same_bus, all;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    all.push_back(i);
    if (voices_[i].id == id) same_cue.push_back(i);
    if (voices_[i].bus == rule.bus) same_bus.push_back(i);
  }
  const std::vector<std::size_t>* candidates = nullptr;
  // Only the first limit reached, in the order cue, bus, total, supplies the candidates. With a
  // limit of 0 and no such voice running the list is empty, so the cue never starts.
  if (std::int64_t(same_cue.size()) >= rule.limit)
    candidates = &same_cue;
  else if (int(same_bus.size()) >= bus_limit(rule.bus))
    candidates = &same_bus;
  else if (int(all.size()) >= TOTAL_LIMIT)
    candidates = &all;
  else
    return true;

  // Loops that are fading out or cannot be heard give way first, whatever their priority.
  for (std::size_t i : *candidates) {
    const auto& v = voices_[i];
    if (v.looping && (v.target == 0.0 || !audible_scene(scene_, v.emitter))) {
      _retire(i);
      return true;
    }
  }
  std::optional<std::size_t> victim;
  std::int64_t bar_priority = rule.priority;
  // The margin stops voices at nearly the same distance from replacing each other in turn: a
  // newcomer at 5 displaces one of equal priority only beyond 5 + GATE_CELL.
  double bar_distance = distance + GATE_CELL;
  for (std::size_t i : *candidates) {
    double d = _distance(voices_[i]);
    std::int64_t p = voices_[i].priority;
    // The bar moves with each find, so the lowest priority wins and, within it, the farthest. For
    // a cue of priority 3 and voices (2, 4 away), (1, 0 away) and (1, 9 away), the victim passes
    // from the first to the second and ends at the third.
    if (p < bar_priority || (p == bar_priority && d > bar_distance)) {
      victim = i;
      bar_priority = p;
      bar_distance = d;
    }
  }
  if (!victim) return false;
  _retire(*victim);
  return true;
}

void Mixer::_retire(std::size_t index) {
  // Copied out because the erase destroys the record. Later indices shift down by one, and
  // references into voices_ are no longer valid.
  engine::PlayerId player = voices_[index].player;
  voices_.erase(voices_.begin() + std::ptrdiff_t(index));
  server_.stop(player);
  server_.free_player(player);
}

std::optional<engine::ListenerId> Mixer::listener_for(ObjectId view) {
  auto camera = scene_.camera(view);
  if (!camera) return std::nullopt;
  auto found = listeners_.find(view);
  engine::ListenerId id;
  if (found == listeners_.end()) {
    id = server_.create_listener();
    listeners_.emplace(view, id);
  } else {
    id = found->second;
  }
  // The pose is refreshed on every call, so the distance in emit_voice is measured from where the
  // camera is now and not from the last frame.
  server_.set_listener_pose(id, listen_transform(*camera));
  return id;
}

void Mixer::frame(double delta) {
  if (!running_) return;
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    if (!scene_.exists(it->first) || !scene_.in_tree(it->first)) {
      server_.free_listener(it->second);
      it = listeners_.erase(it);
      continue;
    }
    if (auto camera = scene_.camera(it->first))
      server_.set_listener_pose(it->second, listen_transform(*camera));
    ++it;
  }
  // Walking backwards lets an entry be erased without skipping its neighbour. After an erase `v`
  // must not be used, hence each `continue`.
  for (std::size_t n = voices_.size(); n-- > 0;) {
    FoleyVoiceRecord& v = voices_[n];
    if (!server_.exists(v.player)) {
      voices_.erase(voices_.begin() + std::ptrdiff_t(n));
      continue;
    }
    if (!_voice_alive(v)) {  // the emitter was freed or left the tree: its player goes with it
      _retire(n);
      continue;
    }
    if (v.positional && v.emitter != NO_OBJECT && scene_.kind(v.emitter) == NodeKind::SPATIAL)
      server_.set_position(v.player, scene_.world_position(v.emitter) + v.offset);
    bool audible = audible_scene(scene_, v.emitter);
    if (!v.looping) {
      // A one-shot that can no longer be heard is dropped for good, while a loop only fades to 0
      // and keeps its target, so it can come back.
      if (!audible) _retire(n);
      continue;
    }
    double goal = audible ? v.target : 0.0;
    double step = delta / LOOP_FADE;
    // A full fade takes LOOP_FADE, and min and max stop it from overshooting: from 0.95 with a
    // step of 0.1 and a goal of 1 it lands on 1.
    v.amount = v.amount < goal ? std::min(goal, v.amount + step) : std::max(goal, v.amount - step);
    if (v.target == 0.0 && v.amount == 0.0) {
      _retire(n);
      continue;
    }
    server_.set_volume_linear(v.player, v.amount * v.gain);
  }
  double now = scene_.now_ms();
  // Gates that have run out are removed, or the map would grow with every new emitter and cell.
  // The test matches emit_voice, which lets a cue through once `now` reaches the stored time.
  std::erase_if(cooldowns_, [now](const auto& gate) { return gate.second <= now; });
}

void Mixer::shutdown() {
  while (!voices_.empty()) _retire(voices_.size() - 1);
  // Listeners go after the voices, because positional players were created with a listener id.
  for (auto& [view, id] : listeners_) server_.free_listener(id);
  listeners_.clear();
  running_ = false;
}

}  // namespace game
