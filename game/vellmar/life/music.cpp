// Pools, shuffle bags, fades, gaps and ducking of the background music.
#include "game/vellmar/life/music.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fresh_seed.hpp"

namespace vellmar {

namespace {
// Runs the music as a small state machine stepped once per frame. While no track is current, a
// step counts down the gap, then picks a track from the wanted pool's bag and loads it, possibly
// over several frames; once it plays, later steps move the gain and set the volume. A track that
// ends or fades out returns the player to the gap. The pending fields hold the choice between the
// request for a load and its outcome.
const std::map<std::string, std::vector<std::string>, std::less<>> pools = {
    {"opening", {"ferry_dawn"}},
    {"day",
     {"willow_bank", "paddy_song", "market_road", "rain_eaves", "lantern_court", "mountain_mist"}},
    {"title", {"lantern_court", "mountain_mist"}},
    {"mine", {"stone_echo", "deep_lantern"}},
    {"defense", {"tide_drums", "beacon_gong"}},
};
const std::map<std::string, double, std::less<>> trims = {
    {"ferry_dawn", -10.5},    {"willow_bank", -8.3}, {"paddy_song", -2.2},
    {"market_road", 5.1},     {"rain_eaves", -12.0}, {"lantern_court", -12.4},
    {"mountain_mist", -12.3}, {"stone_echo", -10.5}, {"deep_lantern", -10.6},
    {"tide_drums", -14.1},    {"beacon_gong", -5.4},
};
std::uint64_t unrepeatable_seed() { return engine::fresh_seed(); }
}  // namespace

const std::map<std::string, std::vector<std::string>, std::less<>>& MusicPlayer::POOLS = pools;
const std::map<std::string, double, std::less<>>& MusicPlayer::TRIM_DB = trims;

std::string MusicPlayer::track_path(std::string_view track) {
  return "assets/vellmar/music/" + std::string(track) + ".ogg";
}

MusicPlayer::MusicPlayer(MusicOutput& output) : output_(output), rng_(unrepeatable_seed()) {}

std::string MusicPlayer::wanted_pool() const {
  // A valid scene cue decides even when it answers with an empty name, so a scene can ask for
  // silence over the menu cue.
  if (scene_cue.valid()) return scene_cue.ask();
  if (menu_cue.valid()) return menu_cue.ask();
  return {};
}

void MusicPlayer::frame(double delta) {
  if (!output_.has_audio_output()) return;
  advance(wanted_pool(), delta);
}

void MusicPlayer::advance(std::string_view wanted, double delta) {
  // Ducking by 4 dB takes 0.25 s and the return takes 1 s. It moves even while no track plays.
  if (dialogues.empty())
    dialogue_db_ = std::min(0.0, dialogue_db_ + DUCK_UP_DB_PER_S * delta);
  else
    dialogue_db_ = std::max(DUCK_DB, dialogue_db_ - DUCK_DOWN_DB_PER_S * delta);

  if (!current_track_.empty() && !output_.playing()) finish_track();  // played to its very end

  if (current_track_.empty()) {
    gap_left_ = std::max(0.0, gap_left_ - delta);
    if (wanted.empty()) {
      // Silence is wanted during a load: the empty name never matches the pending pool, so the
      // load is dropped once it completes.
      if (!pending_path_.empty()) start_stream("");
      return;
    }
    if (gap_left_ > 0.0) return;
    if (!start_stream(wanted)) return;
    gain_ = 0.0;
    volume_ = 0.0;
    output_.set_volume_linear(0.0);
    output_.play();
  }

  double remaining = output_.length() - output_.position();
  if (current_pool_ != wanted || remaining <= FADE_OUT) {
    gain_ = std::max(0.0, gain_ - delta / FADE_OUT);
    if (gain_ <= 0.0) {
      // Must be read before finish_track clears current_pool_ and sets the gap. A change to
      // another pool then skips the 5 s gap, while a natural end or a fade to silence keeps it.
      bool change = current_pool_ != wanted && !wanted.empty();
      output_.stop();
      finish_track();
      if (change) gap_left_ = 0.0;
      return;
    }
  } else {
    gain_ = std::min(1.0, gain_ + delta / FADE_IN);
  }
  auto trim = TRIM_DB.find(current_track_);
  double db = (trim == TRIM_DB.end() ? 0.0 : trim->second) + dialogue_db_;
  // With the trim of lantern_court, -12.4 dB, and full ducking, -4 dB, the sum is -16.4 dB, a
  // factor of about 0.151; at gain 0.5 the volume is half that.
  volume_ = smoothstep(gain_) * std::pow(10.0, db / 20.0);
  output_.set_volume_linear(volume_);
}

bool MusicPlayer::start_stream(std::string_view wanted) {
  // A pending path means the track is already chosen, so later calls only poll and draw nothing
  // more from the bag.
  if (pending_path_.empty()) {
    pending_pool_ = std::string(wanted);
    pending_track_ = take_track(wanted);
    if (pending_track_.empty()) {  // a pool the game does not have
      gap_left_ = GAP;
      return false;
    }
    pending_path_ = track_path(pending_track_);
    if (output_.threaded() && !output_.request_load(pending_path_)) {
      pending_path_.clear();
      gap_left_ = GAP;
      return false;
    }
  }
  MusicOutput::LoadStatus status =
      output_.threaded() ? output_.poll_load() : output_.load_now(pending_path_);
  if (status == MusicOutput::LoadStatus::LOADING) return false;
  pending_path_.clear();
  if (status != MusicOutput::LoadStatus::LOADED) {
    gap_left_ = GAP;
    return false;
  }
  // The wanted pool changed during the load. No gap is set, so the next step can choose from the
  // new pool at once.
  if (pending_pool_ != wanted) {
    output_.drop_load();
    return false;
  }
  current_track_ = pending_track_;
  current_pool_ = std::string(wanted);
  output_.use_loaded();
  return true;
}

void MusicPlayer::finish_track() {
  output_.clear_stream();
  current_track_.clear();
  current_pool_.clear();
  gap_left_ = GAP;
}

std::string MusicPlayer::take_track(std::string_view pool) {
  auto tracks = POOLS.find(pool);
  if (tracks == POOLS.end() || tracks->second.empty()) return {};
  auto& bag = bags_[std::string(pool)];
  if (bag.empty()) {
    bag = tracks->second;
    for (std::size_t i = bag.size() - 1; i >= 1; --i) {
      auto j = std::size_t(rng_.range_int(0, std::int64_t(i)));
      std::swap(bag[i], bag[j]);
    }
    auto prev = previous_.find(pool);
    // Tracks are taken from the back, so a refill ending in the last played track would repeat it.
    // Moving it to the front turns A, B, C into C, A, B after C has played.
    if (bag.size() > 1 && prev != previous_.end() && bag.back() == prev->second) {
      std::string last = bag.back();
      bag.pop_back();
      bag.insert(bag.begin(), last);
    }
  }
  std::string track = bag.back();
  bag.pop_back();
  previous_[std::string(pool)] = track;
  return track;
}

}  // namespace vellmar
