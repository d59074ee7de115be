// VillageProfile: the menu shell's game profile for the village. Which slot a village lives in,
// the opening reservation, template villages, and loading and saving a village as one verified
// section of its slot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "framework/frontend/project_menu_profile.hpp"
#include "framework/runtime/value_box.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace framework {
class SaveSlots;
}

namespace vellmar {

class Village;
class VillageProfile;
namespace Snapshot {
struct DecodedSectionRecord;
}

// What the profile uses of the village scene. The scene is a node of the tree and implements
// this beside it; the profile finds it on the game root the menu shell hands over.
class VillageGame {
 public:
  virtual ~VillageGame() = default;
  // The scene's village: a fresh one from the moment the scene is made.
  virtual Village& sim() = 0;
  // Replaces the scene's village by a loaded one.
  virtual void install(std::unique_ptr<Village> village) = 0;
  // The guide's training choice is on screen.
  virtual bool return_choice() const { return false; }
  // The row a player saved on the town path is put back at: the path's first row, or the one
  // below when the village cell where that row meets the land is blocked for walking.
  virtual double town_trail_row();
  virtual void restore_guide() {}
  // Builds what the first frame shows of the village (terrain, props, the view) and calls
  // `done` once it stands; clears `stage_initial_terrain`. A scene that builds nothing answers
  // at once.
  virtual void build_initial_terrain(std::function<void()> done) {
    stage_initial_terrain = false;
    done();
  }
  // The scene's message line.
  virtual void alert(const std::string& text) { (void)text; }

  // Set by the profile's mount: the profile to save through (none: the scene never saves),
  // whether the opening story starts with the scene, whether the first frame waits for the
  // initial terrain.
  VillageProfile* opening_profile = nullptr;
  bool play_opening_on_mount = false;
  bool stage_initial_terrain = false;
};

// The result of starting a game: an error, or OK with a loaded village (none for a new one).
struct VillageStartRecord {
  engine::Error error = engine::Error::FAILED;
  std::unique_ptr<Village> world;
};

class VillageProfile : public framework::ProjectMenuProfile {
 public:
  static constexpr std::string_view SLOT = "vellmar";
  static constexpr std::string_view OPENING_SLOT = "vellmar_birth";
  static constexpr std::array<std::string_view, 6> TEMPLATE_IDS = {"battle", "summit",  "estate",
                                                                   "farm",   "village", "defense"};
  static constexpr std::int64_t CURRENT_VERSION = Snapshot::CURRENT_VERSION;
  // Waits between the attempts of a confirmed start that meets a document it cannot open.
  static constexpr std::array<double, 3> RETRY_WAITS = {0.08, 0.2, 0.45};

  using Done = std::function<void(engine::Error)>;
  // Runs `then` after `seconds` on a timer that runs while paused and ignores time scaling.
  using Wait = std::function<void(double seconds, std::function<void()> then)>;

  // `slots` must outlive the profile. Without a `wait` the retries follow at once; `web` turns
  // the retries off (the browser's storage answers no differently a moment later).
  explicit VillageProfile(framework::SaveSlots& slots, Wait wait = {}, bool web = false);
  ~VillageProfile() override;

  std::string slot{SLOT};  // empty: a new village still needs a slot
  bool recovered_previous = false;
  framework::ValueBox new_appearance;  // the look chosen for a new village
  std::string new_player_name;
  // False when the program runs without a display: mounting then builds no terrain.
  bool display_real = true;

  // 1 for "vellmar", n for "vellmar_<n>" (n >= 2, plain decimal), else 0.
  static std::int64_t village_number(std::string_view key);
  // The next village slot after `reserved` and every existing village; gaps are never filled.
  std::string next_slot(std::string_view reserved = {}) const;
  // Village slots present (document or backup), highest number first.
  std::vector<std::string> villages() const;

  // The decoded "village" section of the current slot (or of its backup); with `sections`, the
  // section map read is kept there, as it was on disk.
  Snapshot::DecodedSectionRecord read_game(bool previous = false,
                                           engine::Value* sections = nullptr) const;
  // Read, decode and install into a fresh village.
  VillageStartRecord load(bool previous = false) const;
  // The title screen's summary of the current slot, or {"error": code}.
  engine::Value slot_summary() const;
  // The pending OpeningRecord {"appearance", "slot"}, or an empty object.
  engine::Value opening_record() const;
  // Copies a template village into the next village slot and makes it the current slot.
  void open_trial(std::string_view key, Done done);
  // Deletes the current slot, awaited: the copies the game reads are removed, and a copy it
  // cannot read (damaged, or written by a newer build) is set aside as a damaged copy is, so no
  // bytes that another build might still read are destroyed.
  void delete_slot(Done done);
  bool checkpoint_allowed() const;
  static engine::Value disk_value(const engine::Value& value);
  // Every engine::Value is plain JSON already, so a value handed over is given back as it is.
  static engine::Value disk_value(engine::Value&& value);
  bool restore_sim(Village& sim, Snapshot::DecodedSectionRecord& result) const;
  // The save slots the villages and the opening reservation live in.
  framework::SaveSlots& save_slots() const { return slots_; }

  // --- The menu shell's contract ---------------------------------------------------------------
  engine::Error continue_status() override;
  // A game that is not a village scene is ERR_INVALID_DATA.
  engine::Error prepare(engine::Node* game, bool continuing) override;
  void prepare_confirmed(engine::Node* game, bool continuing, Done done) override;
  // Runs the confirmed start, then makes the scene and applies the start to it.
  void create_game(const framework::PackedScene& packed, bool continuing,
                   std::function<void(framework::GameSessionRecord)> done) override;
  // Places the scene under `host`; with a real display `done` waits for the scene's initial
  // terrain. A village loaded from its backup then says so on the scene's message line.
  void mount(std::unique_ptr<engine::Node> game, engine::Node* host,
             std::function<void(engine::Node*)> done) override;
  void save_confirmed(engine::Node* game, Done done) override;
  engine::Error save(engine::Node* game) override;

  // The same operations on the scene's village side (also for tools without a scene tree).
  engine::Error prepare(VillageGame& game, bool continuing);
  void prepare_confirmed(VillageGame& game, bool continuing, Done done);
  engine::Error save(VillageGame& game);
  void save_confirmed(VillageGame& game, Done done);
  // The plain and the confirmed start on their own (the scene is applied by the callers above).
  VillageStartRecord prepare_start(bool continuing, bool promote_previous = true);
  void start_confirmed(bool continuing, std::function<void(VillageStartRecord)> done);

  // The packaged template file of a key ("game/vellmar/presets/<key>.json"); empty for a key
  // that is not listed.
  static std::string template_path(std::string_view key);

 private:
  using StartDone = std::function<void(std::shared_ptr<VillageStartRecord>)>;
  engine::Value read_summary(bool previous) const;
  // The error a copy of the current slot gave when it last failed to load, while it still holds
  // the very sections it held then; OK otherwise.
  engine::Error known_failure(bool previous, const engine::Value& sections) const;
  engine::Error discard_slot();
  engine::Error start_opening(const engine::Value& look);
  engine::Error reserve_new();
  void attempt(bool continuing, StartDone done);
  void retry(bool continuing, std::size_t tries, StartDone done);
  engine::Error apply_start(VillageGame& game, VillageStartRecord start);
  bool valid_previous(const engine::Value& sections) const;

  framework::SaveSlots& slots_;
  Wait wait_;
  bool web_ = false;
  std::string checkpoint_;
  bool saving_ = false;
  // The section this profile last verified and committed, and its slot: while the stored copy
  // is exactly this, it is known to load and needs no second decoding.
  framework::ValueBox verified_;
  std::string verified_slot_;
  // Copies that failed to load in this run ("<slot>" or "<slot>.bak") with the fingerprint of
  // the sections they held and the error, shared with the profile's copies: a card's summary may
  // pass while its data does not, and once a load has shown that, the card no longer offers it.
  struct FailedCopy {
    std::string fingerprint;
    engine::Error error = engine::Error::OK;
  };
  std::shared_ptr<std::map<std::string, FailedCopy>> failed_ =
      std::make_shared<std::map<std::string, FailedCopy>>();
  engine::Tracker alive_;  // awaited steps that outlive the profile do nothing more with it
};

}  // namespace vellmar
