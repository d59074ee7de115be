// VillageProfile: slots, summaries, the opening reservation, templates, starts, mounting, saving.
#include "game/vellmar/profile/village_profile.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/node.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar {
namespace {

using engine::Error;
using engine::Value;

constexpr std::string_view PREFIX = "vellmar_";

// A copy that is missing, damaged or of a newer build gives way to the other copy. A newer copy
// is never overwritten for it: promoting the backup sets the newer copy aside first.
bool fall_back(Error e) {
  // Other errors stand as they are. ERR_FILE_CANT_OPEN, for one, says nothing about the content of
  // the copy, so it does not switch to the backup; retry() makes another attempt for it instead.
  return e == Error::ERR_FILE_NOT_FOUND || e == Error::ERR_FILE_CORRUPT ||
         e == Error::ERR_INVALID_DATA || e == Error::ERR_FILE_UNRECOGNIZED;
}

// Tells the two copies of a slot apart as keys of failed_: "vellmar_2" for the current copy,
// "vellmar_2.bak" for the backup.
std::string copy_name(std::string_view slot, bool previous) {
  return std::string(slot) + (previous ? ".bak" : "");
}

// Puts a failure under the same "error" key that a good summary carries, so slot_summary() and
// continue_status() read both in one way.
Value error_record(Error e) { return {{"error", static_cast<int>(e)}}; }

// Returns a copy. Sections without a village give an empty object rather than null, and it is left
// to the decoder to judge it.
Value village_section(const Value& sections) {
  const Value* v = engine::find(sections, "village");
  return v != nullptr ? *v : Value::object();
}

}  // namespace

// Gives the row of TOWN_PATH's position, or the row one further when the cell in column 0 of that
// row is solid for navigation. The result depends on the current village, so save() asks for it
// each time.
double VillageGame::town_trail_row() {
  const Cell meets{0, Land::TOWN_PATH.position.y};
  return Land::TOWN_PATH.position.y + (sim().land.nav.is_solid(meets) ? 1.0 : 0.0);
}

VillageProfile::VillageProfile(framework::SaveSlots& slots, Wait wait, bool web)
    : new_player_name(Pack::DEFAULT_NAME), slots_(slots), wait_(std::move(wait)), web_(web) {}

VillageProfile::~VillageProfile() = default;

// Maps a slot id to its number, with 0 for ids that are not villages. SLOT is 1; "vellmar_2" is 2;
// "vellmar_", "vellmar_02" and "vellmar_2x" give 0. Every number thus has one spelling, and two
// ids cannot claim the same village.
std::int64_t VillageProfile::village_number(std::string_view key) {
  if (key == SLOT) return 1;
  if (!key.starts_with(PREFIX)) return 0;
  const std::string_view digits = key.substr(PREFIX.size());
  // At most 15 digits keeps n below 10^15, so the multiplication further down cannot overflow 64
  // bits.
  if (digits.empty() || digits.size() > 15 || digits[0] == '0') return 0;
  std::int64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // "vellmar_1" is refused, because number 1 belongs to SLOT alone.
  return n >= 2 ? n : 0;
}

std::vector<std::string> VillageProfile::villages() const {
  std::vector<std::string> out;
  for (const std::string& id : slots_.list_slots()) {
    if (village_number(id) > 0) out.push_back(id);
  }
  // Highest number first, compared as numbers: as text, "vellmar_10" would sort below "vellmar_9".
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return village_number(a) > village_number(b);
  });
  return out;
}

// Goes one past the highest number in use and never fills a gap: with villages 1, 2 and 5 the
// answer is "vellmar_6". `reserved` counts as in use even though no village is stored there yet;
// an empty or foreign id counts as 0 and changes nothing.
std::string VillageProfile::next_slot(std::string_view reserved) const {
  std::int64_t highest = village_number(reserved);
  for (const std::string& id : villages()) highest = std::max(highest, village_number(id));
  if (highest == 0) return std::string(SLOT);
  return std::string(PREFIX) + std::to_string(highest + 1);
}

// Only ids listed in TEMPLATE_IDS become part of a resource path. Any other key gives an empty
// path, which open_trial() answers with ERR_INVALID_PARAMETER.
std::string VillageProfile::template_path(std::string_view key) {
  if (std::find(TEMPLATE_IDS.begin(), TEMPLATE_IDS.end(), key) == TEMPLATE_IDS.end()) return {};
  return "game/vellmar/presets/" + std::string(key) + ".json";
}

// Rebuilds objects and arrays level by level and copies the leaves, so the result shares nothing
// with the value passed in.
Value VillageProfile::disk_value(const Value& value) {
  if (value.is_object()) {
    Value out = Value::object();
    for (const auto& [k, v] : value.items()) out[k] = disk_value(v);
    return out;
  }
  if (value.is_array()) {
    Value out = Value::array();
    for (const Value& v : value) out.push_back(disk_value(v));
    return out;
  }
  return value;
}

// A temporary has no other owner, so it is handed on without walking the tree. save() takes this
// overload for the data it has just built.
Value VillageProfile::disk_value(Value&& value) { return std::move(value); }

bool VillageProfile::restore_sim(Village& sim, Snapshot::DecodedSectionRecord& result) const {
  return Migration::restore_sim(sim, result, slot);
}

// Reads and decodes one copy of the current slot. `sections` is filled once the file itself could
// be read, even if decoding then fails; after a read error it is left untouched, and load() relies
// on that to tell the two failures apart.
Snapshot::DecodedSectionRecord VillageProfile::read_game(bool previous, Value* sections) const {
  framework::SlotReadRecord read = slots_.read_slot(slot, previous);
  if (read.error != Error::OK) return read.error;
  Snapshot::DecodedSectionRecord decoded =
      Snapshot::decode_section(village_section(*read.sections));
  // Moved out only after decoding, which still needs the sections.
  if (sections != nullptr) *sections = std::move(*read.sections);
  return decoded;
}

// Builds a fresh village from one copy, or returns the error without a world. It also keeps
// failed_ up to date: a copy that loads is struck from it, one that was read but not loaded is
// entered with the checksum of its sections. read_summary() consults that record, so the slot list
// agrees with what loading found.
VillageStartRecord VillageProfile::load(bool previous) const {
  Value sections;
  Snapshot::DecodedSectionRecord decoded = read_game(previous, &sections);
  Error e = decoded.error;
  // A copy that could not be read has no sections to remember.
  if (sections.is_null()) return {e, nullptr};
  std::unique_ptr<Village> world;
  if (e == Error::OK) {
    world = std::make_unique<Village>(0);
    // Restoring can refuse data that decoded without error; both steps must succeed before the
    // copy counts as loaded.
    if (!restore_sim(*world, decoded)) e = Error::ERR_INVALID_DATA;
  }
  const std::string name = copy_name(slot, previous);
  if (e == Error::OK) {
    failed_->erase(name);
    return {Error::OK, std::move(world)};
  }
  // An empty checksum could not identify the content later, so such a failure is not remembered.
  if (std::string fingerprint = Snapshot::checksum(sections); !fingerprint.empty()) {
    (*failed_)[name] = {std::move(fingerprint), e};
  }
  return {e, nullptr};
}

// OK here means only that no failure is on record for exactly this content, not that the copy
// loads. The checksum ties the entry to the content: once the file holds something else, the old
// failure no longer applies.
Error VillageProfile::known_failure(bool previous, const Value& sections) const {
  const auto it = failed_->find(copy_name(slot, previous));
  if (it == failed_->end() || it->second.fingerprint != Snapshot::checksum(sections)) {
    return Error::OK;
  }
  return it->second.error;
}

// The check save() passes to commit for the copy already stored. Sections without a village pass,
// since there is no village in them to refuse; otherwise the village has to decode and restore
// into a scratch world.
bool VillageProfile::valid_previous(const Value& sections) const {
  const Value* stored = engine::find(sections, "village");
  if (stored == nullptr) return true;
  // When the stored section equals the one last written to this same slot, it has already been
  // through decoding and restoring in save(), so the repeat is spared. The slot must match too,
  // because verified_ holds a single section.
  if (!verified_slot_.empty() && verified_slot_ == slot && *stored == *verified_) return true;
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(*stored);
  if (decoded.error != Error::OK) return false;
  Village candidate(0);
  return restore_sim(candidate, decoded);
}

Value VillageProfile::read_summary(bool previous) const {
  const framework::SlotReadRecord read = slots_.read_slot(slot, previous);
  if (read.error != Error::OK) return error_record(read.error);
  // The fast path trusts a summary; a copy whose load has failed since is not trusted again
  // until its file changes.
  if (const Error known = known_failure(previous, *read.sections); known != Error::OK) {
    return error_record(known);
  }
  const Value section = village_section(*read.sections);
  const Value* summary = engine::find(section, "summary");
  const Value* version = engine::find(section, "version");
  // The stored summary is used only from a save of the current version and only if every field
  // checked below has the right type. Anything less takes the slow path at the end, which decodes
  // and restores the whole village and summarises that.
  if (version != nullptr && Grid::integer(*version) && version->get<double>() == CURRENT_VERSION &&
      summary != nullptr && summary->is_object()) {
    const Value* player = engine::find(*summary, "player");
    bool fast = player != nullptr && player->is_object() && engine::find(*player, "appearance") &&
                (*player)["appearance"].is_object() && engine::find(*player, "name") &&
                (*player)["name"].is_string();
    for (const char* key : {"day", "copper", "population", "prosperity"}) {
      const Value* n = engine::find(*summary, key);
      fast = fast && n != nullptr && Grid::integer(*n);
    }
    if (fast) {
      Value out = *summary;
      out["error"] = static_cast<int>(Error::OK);
      return out;
    }
  }
  // The slow path shows a village only if it really restores, so an older save gets its summary
  // from the restored world and not from its stored one.
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
  if (decoded.error != Error::OK) return error_record(decoded.error);
  Village candidate(0);
  if (!restore_sim(candidate, decoded)) return error_record(Error::ERR_INVALID_DATA);
  return Snapshot::summary(candidate);
}

// Chooses which copy the slot shows. A good current copy wins, as does one with an error that does
// not fall back. If the current copy is missing, the backup's answer is returned whatever it is.
// If it is damaged and the backup is good, the backup is shown; if both are bad, the current
// copy's error is reported.
Value VillageProfile::slot_summary() const {
  const Value current = read_summary(false);
  const Error e = static_cast<Error>(engine::get_int(current, "error"));
  if (!fall_back(e)) return current;
  const Value backup = read_summary(true);
  const Error b = static_cast<Error>(engine::get_int(backup, "error"));
  if (b == Error::OK || e == Error::ERR_FILE_NOT_FOUND) return backup;
  return current;
}

Error VillageProfile::continue_status() {
  // No slot chosen (a new village whose reservation was taken back empties it): there is nothing
  // to continue, which is not a save that cannot be read.
  if (slot.empty()) return Error::ERR_FILE_NOT_FOUND;
  return static_cast<Error>(engine::get_int(slot_summary(), "error"));
}

// Returns the data of the opening reservation, or an empty object if it is absent, malformed or
// already used up. A caller therefore needs only empty() or the "slot" text to know whether a
// reservation stands.
Value VillageProfile::opening_record() const {
  const framework::SlotReadRecord read = slots_.read_slot(OPENING_SLOT);
  if (read.error != Error::OK) return Value::object();
  const Value* birth = engine::find(*read.sections, "birth");
  if (birth == nullptr || engine::get_int(*birth, "version") != 1) return Value::object();
  const Value* data = engine::find(*birth, "data");
  if (data == nullptr || !data->is_object()) return Value::object();
  const Value* look = engine::find(*data, "appearance");
  const Value* target = engine::find(*data, "slot");
  if (look == nullptr || !look->is_object() || target == nullptr || !target->is_string()) {
    return Value::object();
  }
  const std::string id = target->get<std::string>();
  if (village_number(id) == 0) return Value::object();
  const std::vector<std::string> present = villages();
  // Once a village is stored in the reserved slot the reservation is spent, although its record
  // may still be on disk.
  if (std::find(present.begin(), present.end(), id) != present.end()) return Value::object();
  return *data;
}

// Writes the reservation for the current `slot`, which must be set beforehand because it goes into
// the record. A reservation that still stands is refused with ERR_ALREADY_EXISTS.
Error VillageProfile::start_opening(const Value& look) {
  const framework::SlotReadRecord read = slots_.read_slot(OPENING_SLOT);
  if (read.error == Error::OK && !opening_record().empty()) return Error::ERR_ALREADY_EXISTS;
  // Here the record is spent, malformed or damaged. It is set aside before the new one is written;
  // if that fails, nothing is written. Other read errors except a missing file are returned, as
  // they do not show what the record holds.
  if (read.error == Error::OK || read.error == Error::ERR_FILE_CORRUPT ||
      read.error == Error::ERR_FILE_UNRECOGNIZED) {
    if (Error e = slots_.quarantine_slot(OPENING_SLOT); e != Error::OK) return e;
  } else if (read.error != Error::ERR_FILE_NOT_FOUND) {
    return read.error;
  }
  const Value sections = {
      {"birth", {{"version", 1}, {"data", {{"appearance", disk_value(look)}, {"slot", slot}}}}}};
  return slots_.commit(OPENING_SLOT, sections);
}

Error VillageProfile::reserve_new() {
  // Set before start_opening(), which stores this id in the record.
  slot = next_slot();
  const framework::SlotReadRecord read = slots_.read_slot(slot);
  Error e = read.error;
  // Only a slot with no file may be reserved. A readable one becomes ERR_ALREADY_EXISTS, and a
  // damaged one keeps its own error, so neither is claimed for a new village.
  if (e == Error::ERR_FILE_NOT_FOUND) {
    e = start_opening(Appearance::with_head(*new_appearance));
  } else if (e == Error::OK) {
    e = Error::ERR_ALREADY_EXISTS;
  }
  // With an empty slot, continue_status() reports nothing to continue, and the next new start
  // reserves afresh.
  if (e != Error::OK) slot.clear();
  return e;
}

// Decides where the session starts. A new village gets no world, only a reserved slot; a continued
// one gets the loaded world. With `promote_previous` false a backup is loaded but not yet made the
// current copy, which attempt() then does under confirmation.
VillageStartRecord VillageProfile::prepare_start(bool continuing, bool promote_previous) {
  // Cleared first, so that a start that fails leaves neither the notice of a restored backup nor
  // leave for checkpoints from an earlier session.
  recovered_previous = false;
  checkpoint_.clear();
  if (!continuing) {
    if (slot.empty()) return {reserve_new(), nullptr};
    return {Error::OK, nullptr};
  }
  VillageStartRecord current = load(false);
  bool from_backup = false;
  if (fall_back(current.error)) {
    VillageStartRecord backup = load(true);
    if (backup.error == Error::OK) {
      current = std::move(backup);
      from_backup = true;
    } else if (current.error == Error::ERR_FILE_NOT_FOUND) {
      // With no current copy, the backup's error says more than "not found" would.
      return backup;
    }
  }
  if (current.error != Error::OK) return current;
  bool promoted = false;
  if (from_backup && promote_previous) {
    if (Error e = slots_.restore_previous(slot); e != Error::OK) return {e, nullptr};
    promoted = true;
  }
  recovered_previous = from_backup;
  // checkpoint_ is set only when the world in play matches the slot's current copy. After an
  // unpromoted backup it stays empty, and checkpoint_allowed() answers false.
  if (!from_backup || promoted) checkpoint_ = slot;
  return current;
}

// Runs one start and calls `done` when the storage has answered. Three cases wait for
// confirmation: reserving a slot, promoting a backup, and a reservation made earlier for this same
// slot. Everything else answers at once. The result is shared because the callbacks may outlive
// this call.
void VillageProfile::attempt(bool continuing, StartDone done) {
  auto result = std::make_shared<VillageStartRecord>();
  // Lets a late callback see whether the profile still exists before it touches a member; `done`
  // is called either way.
  const std::weak_ptr<void> alive = alive_.token();
  if (!continuing && slot.empty()) {
    recovered_previous = false;
    checkpoint_.clear();
    slots_.mutate_confirmed(
        OPENING_SLOT, [this] { return reserve_new(); },
        [this, alive, result, done](Error e) {
          // Without confirmation the reservation does not count, so the slot chosen by
          // reserve_new() is given up.
          if (e != Error::OK && !alive.expired()) slot.clear();
          result->error = e;
          done(result);
        });
    return;
  }
  *result = prepare_start(continuing, false);
  if (result->error != Error::OK) return done(result);
  if (continuing && recovered_previous) {
    slots_.mutate_confirmed(
        slot, [this] { return slots_.restore_previous(slot); },
        [this, alive, result, done](Error e) {
          if (!alive.expired()) {
            if (e == Error::OK) {
              checkpoint_ = slot;
            } else {
              // The backup did not become the current copy, so the notice must not appear; the
              // loaded world is dropped below as well.
              recovered_previous = false;
            }
          }
          if (e != Error::OK) *result = {e, nullptr};
          done(result);
        });
    return;
  }
  if (!continuing && engine::get_text(opening_record(), "slot") == slot) {
    slots_.confirm_durable(OPENING_SLOT, [result, done](Error e) {
      result->error = e;
      done(result);
    });
    return;
  }
  done(result);
}

// Repeats attempt() while a file cannot be opened, with RETRY_WAITS[tries] before each repeat.
// `tries` starts at 0 and stops at the length of the list, so three waits would mean at most four
// attempts. Other errors, and any error on the web, are final at once.
void VillageProfile::retry(bool continuing, std::size_t tries, StartDone done) {
  const std::weak_ptr<void> alive = alive_.token();
  attempt(continuing,
          [this, alive, continuing, tries, done](std::shared_ptr<VillageStartRecord> result) {
            // expired() must come first: web_ belongs to the profile and may be gone.
            if (alive.expired() || web_ || result->error != Error::ERR_FILE_CANT_OPEN ||
                tries >= RETRY_WAITS.size()) {
              return done(result);
            }
            // Keeps the last result, so that a profile destroyed during the wait still gives its
            // caller an answer.
            auto again = [this, alive, continuing, tries, done, result] {
              if (alive.expired()) return done(result);
              retry(continuing, tries + 1, done);
            };
            if (wait_) {
              wait_(RETRY_WAITS[tries], std::move(again));
            } else {
              again();
            }
          });
}

void VillageProfile::start_confirmed(bool continuing,
                                     std::function<void(VillageStartRecord)> done) {
  retry(continuing, 0,
        [done](std::shared_ptr<VillageStartRecord> start) { done(std::move(*start)); });
}

// Puts a prepared start into the scene, leaving the scene untouched on an error. A world replaces
// the scene's village, and the guide is restored only after that. Without a world the scene keeps
// its own village, and the chosen look and normalised name are written to its player.
Error VillageProfile::apply_start(VillageGame& game, VillageStartRecord start) {
  if (start.error != Error::OK) return start.error;
  if (start.world) {
    game.install(std::move(start.world));
    game.restore_guide();
  } else {
    Village& sim = game.sim();
    sim.player["appearance"] = Appearance::with_head(*new_appearance);
    sim.player["name"] = Pack::normalize_name(new_player_name);
  }
  return Error::OK;
}

Error VillageProfile::prepare(VillageGame& game, bool continuing) {
  return apply_start(game, prepare_start(continuing, true));
}

void VillageProfile::prepare_confirmed(VillageGame& game, bool continuing, Done done) {
  // The scene is the caller's; it stays alive until `done`, as the shell's awaited steps do.
  start_confirmed(continuing, [this, &game, done = std::move(done)](VillageStartRecord start) {
    done(apply_start(game, std::move(start)));
  });
}

// The cast gives null for a null node as well as for one that is not a VillageGame, so both end in
// ERR_INVALID_DATA.
Error VillageProfile::prepare(engine::Node* game, bool continuing) {
  auto* scene = dynamic_cast<VillageGame*>(game);
  return scene != nullptr ? prepare(*scene, continuing) : Error::ERR_INVALID_DATA;
}

void VillageProfile::prepare_confirmed(engine::Node* game, bool continuing, Done done) {
  auto* scene = dynamic_cast<VillageGame*>(game);
  if (scene == nullptr) return done(Error::ERR_INVALID_DATA);
  prepare_confirmed(*scene, continuing, std::move(done));
}

// Makes the scene only after the start has succeeded, so a failed load builds nothing. If a later
// step fails, the unique_ptr destroys the node and `done` receives the error with no game.
void VillageProfile::create_game(const framework::PackedScene& packed, bool continuing,
                                 std::function<void(framework::GameSessionRecord)> done) {
  // The packed scene may be gone by the time a confirmed start answers; its maker is kept.
  auto instantiate = packed.instantiate;
  const std::weak_ptr<void> alive = alive_.token();
  retry(continuing, 0, [this, alive, instantiate, done](std::shared_ptr<VillageStartRecord> start) {
    if (start->error != Error::OK) return done({start->error, nullptr});
    // apply_start() reads the new player's look and name from the profile, so it cannot go on
    // without it.
    if (alive.expired()) return done({Error::ERR_UNAVAILABLE, nullptr});
    std::unique_ptr<engine::Node> game = instantiate ? instantiate() : nullptr;
    auto* scene = dynamic_cast<VillageGame*>(game.get());
    if (scene == nullptr) return done({Error::ERR_INVALID_DATA, nullptr});
    const Error e = apply_start(*scene, std::move(*start));
    if (e != Error::OK) return done({e, nullptr});
    done({Error::OK, std::move(game)});
  });
}

void VillageProfile::mount(std::unique_ptr<engine::Node> game, engine::Node* host,
                           std::function<void(engine::Node*)> done) {
  // Taken before `game` is moved into the host; the plain pointer is used from there on.
  auto* scene = dynamic_cast<VillageGame*>(game.get());
  if (scene != nullptr) {
    // These are set before add_child(), so the scene already has them when it joins the host.
    scene->opening_profile = this;
    scene->play_opening_on_mount = !engine::get_bool(scene->sim().player, "intro_seen");
    scene->stage_initial_terrain = display_real;
  }
  engine::Node* placed = host != nullptr ? host->add_child(std::move(game)) : nullptr;
  if (scene == nullptr || placed == nullptr) return done(placed);
  const std::weak_ptr<void> alive = alive_.token();
  // Runs after the initial terrain if that is staged, otherwise directly. The notice of a restored
  // backup comes before `done`, and only if the profile still lives.
  auto finish = [this, alive, scene, placed, done] {
    if (!alive.expired() && recovered_previous) {
      scene->alert(engine::tr("SAVE_PREVIOUS_RESTORED"));
    }
    done(placed);
  };
  if (scene->stage_initial_terrain) {
    scene->build_initial_terrain(std::move(finish));
  } else {
    finish();
  }
}

// True only while the chosen slot is the one last loaded as current or saved. Choosing another
// slot turns it off without any reset.
bool VillageProfile::checkpoint_allowed() const { return !slot.empty() && slot == checkpoint_; }

// Proves that the new data loads before anything is written: the section is decoded and restored
// into a scratch village, and a failure leaves the stored copies alone. The commit then checks the
// stored copy through the validator.
Error VillageProfile::save(VillageGame& game) {
  const Snapshot::SceneFacts facts{game.return_choice(), game.town_trail_row()};
  Value section = Snapshot::make_section(disk_value(Snapshot::build_data(game.sim(), facts)));
  Snapshot::DecodedSectionRecord trial = Snapshot::decode_section(section);
  if (trial.error != Error::OK) return trial.error;
  Village candidate(0);
  if (!restore_sim(candidate, trial)) return Error::ERR_INVALID_DATA;
  // Taken from the restored candidate rather than the running game, so the slot list shows what
  // loading will give.
  section["summary"] = Snapshot::summary(candidate);
  Value sections = {{"village", std::move(section)}};

  // ERR_INVALID_DATA alone does not say that the stored copy was at fault. This flag records that
  // the validator refused it, and only then is a copy set aside.
  bool stored_refused = false;
  auto validator = [this, &stored_refused](const Value& stored) {
    const bool ok = valid_previous(stored);
    stored_refused = stored_refused || !ok;
    return ok;
  };
  Error e = slots_.commit(slot, sections, validator);
  // A stored copy that no longer loads must not keep the slot from being saved: it is moved
  // aside (kept for inspection) and the save is made again over the backup.
  if ((e == Error::ERR_INVALID_DATA && stored_refused) || e == Error::ERR_FILE_CORRUPT) {
    engine::log_warning("SAVE_QUARANTINE: slot " + slot + ": stored copy does not load, set aside");
    if (Error q = slots_.quarantine_slot(slot); q != Error::OK) return q;
    // Cleared so that the second commit is judged by its own validator calls, not by the first
    // refusal.
    stored_refused = false;
    e = slots_.commit(slot, sections, validator);
    if ((e == Error::ERR_INVALID_DATA && stored_refused) || e == Error::ERR_FILE_CORRUPT) {
      // The backup is damaged too; it stays on disk as it is and the new copy is written alone.
      e = slots_.commit(slot, sections);
    }
  }
  if (e == Error::OK) {
    // Reached only after a successful commit. The section is remembered as verified, which lets
    // the next save skip restoring it, and is moved because no further commit needs it.
    checkpoint_ = slot;
    *verified_ = std::move(sections["village"]);
    verified_slot_ = slot;
  }
  return e;
}

void VillageProfile::save_confirmed(VillageGame& game, Done done) {
  // One confirmed save at a time: a second call gets ERR_BUSY until the first has been answered.
  if (saving_) return done(Error::ERR_BUSY);
  saving_ = true;
  // Taken before the mutation, because save() sets checkpoint_ as soon as its commit succeeds,
  // ahead of the confirmation.
  const std::string remembered = checkpoint_;
  const std::weak_ptr<void> alive = alive_.token();
  slots_.mutate_confirmed(
      slot, [this, &game] { return save(game); },
      [this, alive, remembered, done = std::move(done)](Error e) {
        if (!alive.expired()) {
          saving_ = false;
          // A save the browser did not confirm was rolled back and does not count.
          if (e != Error::OK) checkpoint_ = remembered;
        }
        done(e);
      });
}

// A null node or another kind of scene gives ERR_UNAVAILABLE here, where prepare() gives
// ERR_INVALID_DATA.
Error VillageProfile::save(engine::Node* game) {
  auto* scene = dynamic_cast<VillageGame*>(game);
  return scene != nullptr ? save(*scene) : Error::ERR_UNAVAILABLE;
}

void VillageProfile::save_confirmed(engine::Node* game, Done done) {
  auto* scene = dynamic_cast<VillageGame*>(game);
  if (scene == nullptr) return done(Error::ERR_UNAVAILABLE);
  save_confirmed(*scene, std::move(done));
}

// Copies that load are simply removed, but one that exists and does not load is set aside first.
// With a damaged current copy and a good backup, only the current one is quarantined. If setting
// aside fails, the removal is not attempted. A slot that is already gone counts as success.
Error VillageProfile::discard_slot() {
  for (const bool previous : {false, true}) {
    const Error e = load(previous).error;
    if (e == Error::OK || e == Error::ERR_FILE_NOT_FOUND) continue;
    if (Error q = slots_.quarantine_slot(slot, previous); q != Error::OK) return q;
  }
  const Error e = slots_.remove_slot(slot);
  return e == Error::ERR_FILE_NOT_FOUND ? Error::OK : e;
}

void VillageProfile::delete_slot(Done done) {
  // The mutation runs before `mutate_confirmed` returns; only the browser's answer comes later.
  slots_.mutate_confirmed(
      slot, [this] { return discard_slot(); }, true, std::move(done));
}

// Starts a village from a template by writing it to a slot of its own. The template is decoded and
// restored once beforehand, so a bad one never reaches the slots.
void VillageProfile::open_trial(std::string_view key, Done done) {
  const std::string path = template_path(key);
  if (path.empty()) return done(Error::ERR_INVALID_PARAMETER);
  std::string text;
  Value parsed;
  if (engine::read_resource(path, text) != Error::OK ||
      engine::parse_json(text, parsed) != Error::OK || !parsed.is_object()) {
    return done(Error::ERR_FILE_CORRUPT);
  }
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(village_section(parsed));
  Village candidate(0);
  if (decoded.error != Error::OK || !restore_sim(candidate, decoded)) {
    return done(Error::ERR_INVALID_DATA);
  }
  // Steps past a standing reservation: with villages 1 and 2 stored and "vellmar_3" reserved, the
  // trial goes to "vellmar_4".
  const std::string target = next_slot(engine::get_text(opening_record(), "slot"));
  slots_.mutate_confirmed(
      target,
      [this, target, parsed] {
        // Looked up again inside the mutation, so an existing slot is not overwritten by the
        // template.
        const std::vector<std::string> present = slots_.list_slots();
        if (std::find(present.begin(), present.end(), target) != present.end()) {
          return Error::ERR_ALREADY_EXISTS;
        }
        return slots_.commit(target, parsed);
      },
      [this, target, done = std::move(done)](Error e) {
        // The selection moves to the trial only once it is confirmed; on failure the former slot
        // stays chosen.
        if (e == Error::OK) slot = target;
        done(e);
      });
}

}  // namespace vellmar
