// VillageProfile: which slot a village lives in, the opening reservation, template villages, and
// loading and saving a village as one verified section of its slot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"
#include "framework/runtime/value_box.hpp"

namespace framework {
class SaveSlots;
}

namespace vellmar {

class Village;
namespace Snapshot {
struct DecodedSectionRecord;
}

// What the profile uses of the running village scene.
class VillageGame {
 public:
  virtual ~VillageGame() = default;
  virtual Village& sim() = 0;
  // Replaces the scene's village by a loaded one.
  virtual void install(std::unique_ptr<Village> village) = 0;
  virtual bool return_choice() const { return false; }
  virtual int town_trail_row() const { return 7; }
  virtual void restore_guide() {}
  // The scene's message line.
  virtual void alert(const std::string& text) { (void)text; }
  // Set by mount.
  bool play_opening_on_mount = false;
  bool stage_initial_terrain = false;
  const void* opening_profile = nullptr;
};

// The result of starting a game: an error, or OK with a loaded village (none for a new one).
struct VillageStartRecord {
  engine::Error error = engine::Error::FAILED;
  std::unique_ptr<Village> world;
};

class VillageProfile {
 public:
  static constexpr std::string_view SLOT = "vellmar";
  static constexpr std::string_view OPENING_SLOT = "vellmar_birth";
  static constexpr std::array<std::string_view, 6> TEMPLATE_IDS = {"battle", "summit",  "estate",
                                                                   "farm",   "village", "defense"};
  static constexpr std::int64_t CURRENT_VERSION = 58;
  // Waits between the attempts of a confirmed start that meets a document it cannot open.
  static constexpr std::array<double, 3> RETRY_WAITS = {0.08, 0.2, 0.45};

  using Done = std::function<void(engine::Error)>;
  // Runs `then` after `seconds` on a timer that runs while paused and ignores time scaling.
  using Wait = std::function<void(double seconds, std::function<void()> then)>;

  // `slots` must outlive the profile. Without a `wait` the retries follow at once.
  explicit VillageProfile(framework::SaveSlots& slots, Wait wait = {}, bool web = false);
  ~VillageProfile();

  std::string slot{SLOT};
  bool recovered_previous = false;
  framework::ValueBox new_appearance;  // the look chosen for a new village
  std::string new_player_name;

  // 1 for "vellmar", n for "vellmar_<n>" (n >= 2, plain decimal), else 0.
  static std::int64_t village_number(std::string_view key);
  // The next village slot after `reserved` and every existing village; gaps are never filled.
  std::string next_slot(std::string_view reserved = {}) const;
  // Village slots present (document or backup), highest number first.
  std::vector<std::string> villages() const;

  // The decoded "village" section of the current slot (or of its backup).
  Snapshot::DecodedSectionRecord read_game(bool previous = false) const;
  // Read, decode and install into a fresh village.
  VillageStartRecord load(bool previous = false) const;
  // The title screen's summary of the current slot, or {"error": code}.
  engine::Value slot_summary() const;
  engine::Error continue_status() const;
  // The pending OpeningRecord {"appearance", "slot"}, or an empty object.
  engine::Value opening_record() const;
  // Copies a template village into the next village slot and makes it the current slot.
  void open_trial(std::string_view key, Done done);
  bool checkpoint_allowed() const;
  static engine::Value disk_value(const engine::Value& value);
  bool restore_sim(Village& sim, Snapshot::DecodedSectionRecord& result) const;

  // Contract operations.
  VillageStartRecord prepare_start(bool continuing, bool promote_previous = true);
  void start_confirmed(bool continuing, std::function<void(VillageStartRecord)> done);
  engine::Error prepare(VillageGame& game, bool continuing);
  void prepare_confirmed(VillageGame& game, bool continuing, Done done);
  // Runs the confirmed start, then makes the scene and applies the start to it.
  void create_game(const std::function<std::unique_ptr<VillageGame>()>& make, bool continuing,
                   std::function<void(engine::Error, std::unique_ptr<VillageGame>)> done);
  void mount(VillageGame& game, bool display_real);
  engine::Error save(VillageGame& game);
  void save_confirmed(VillageGame& game, Done done);

  // The packaged template file of a key ("game/vellmar/presets/<key>.json"); empty for a key
  // that is not listed.
  static std::string template_path(std::string_view key);

 private:
  engine::Value read_summary(bool previous) const;
  engine::Error start_opening(const engine::Value& look);
  engine::Error reserve_new();
  VillageStartRecord attempt(bool continuing);
  void retry(bool continuing, std::size_t tries, std::function<void(VillageStartRecord)> done);
  engine::Error apply_start(VillageGame& game, VillageStartRecord start);
  bool valid_previous(const engine::Value& sections) const;

  framework::SaveSlots& slots_;
  Wait wait_;
  bool web_ = false;
  std::string checkpoint_;
  bool saving_ = false;
};

}  // namespace vellmar
