// VillageProfile: slots, summaries, the opening reservation, templates, starts, mounting, saving.
#include "game/vellmar/profile/village_profile.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/appearance.hpp"
#include "game/vellmar/grid.hpp"
#include "game/vellmar/player/pack.hpp"
#include "game/vellmar/village.hpp"
#include "game/vellmar/village_migration.hpp"
#include "game/vellmar/village_snapshot.hpp"

namespace vellmar {
namespace {

using engine::Error;
using engine::Value;

constexpr std::string_view PREFIX = "vellmar_";

bool fall_back(Error e) {
  return e == Error::ERR_FILE_NOT_FOUND || e == Error::ERR_FILE_CORRUPT ||
         e == Error::ERR_INVALID_DATA;
}

Value error_record(Error e) { return {{"error", static_cast<int>(e)}}; }

Value village_section(const Value& sections) {
  const Value* v = engine::find(sections, "village");
  return v != nullptr ? *v : Value::object();
}

}  // namespace

VillageProfile::VillageProfile(framework::SaveSlots& slots, Wait wait, bool web)
    : new_player_name(Pack::DEFAULT_NAME), slots_(slots), wait_(std::move(wait)), web_(web) {}

VillageProfile::~VillageProfile() = default;

std::int64_t VillageProfile::village_number(std::string_view key) {
  if (key == SLOT) return 1;
  if (!key.starts_with(PREFIX)) return 0;
  const std::string_view digits = key.substr(PREFIX.size());
  if (digits.empty() || digits.size() > 15 || digits[0] == '0') return 0;
  std::int64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 2 ? n : 0;
}

std::vector<std::string> VillageProfile::villages() const {
  std::vector<std::string> out;
  for (const std::string& id : slots_.list_slots()) {
    if (village_number(id) > 0) out.push_back(id);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return village_number(a) > village_number(b);
  });
  return out;
}

std::string VillageProfile::next_slot(std::string_view reserved) const {
  std::int64_t highest = village_number(reserved);
  for (const std::string& id : villages()) highest = std::max(highest, village_number(id));
  if (highest == 0) return std::string(SLOT);
  return std::string(PREFIX) + std::to_string(highest + 1);
}

std::string VillageProfile::template_path(std::string_view key) {
  if (std::find(TEMPLATE_IDS.begin(), TEMPLATE_IDS.end(), key) == TEMPLATE_IDS.end()) return {};
  return "game/vellmar/presets/" + std::string(key) + ".json";
}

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

bool VillageProfile::restore_sim(Village& sim, Snapshot::DecodedSectionRecord& result) const {
  return Migration::restore_sim(sim, result, slot);
}

Snapshot::DecodedSectionRecord VillageProfile::read_game(bool previous) const {
  const framework::SlotReadRecord read = slots_.read_slot(slot, previous);
  if (read.error != Error::OK) return read.error;
  return Snapshot::decode_section(village_section(*read.sections));
}

VillageStartRecord VillageProfile::load(bool previous) const {
  Snapshot::DecodedSectionRecord decoded = read_game(previous);
  if (decoded.error != Error::OK) return {decoded.error, nullptr};
  auto world = std::make_unique<Village>(0);
  if (!restore_sim(*world, decoded)) return {Error::ERR_INVALID_DATA, nullptr};
  return {Error::OK, std::move(world)};
}

bool VillageProfile::valid_previous(const Value& sections) const {
  const Value* stored = engine::find(sections, "village");
  if (stored == nullptr) return true;
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(*stored);
  if (decoded.error != Error::OK) return false;
  Village candidate(0);
  return restore_sim(candidate, decoded);
}

Value VillageProfile::read_summary(bool previous) const {
  const framework::SlotReadRecord read = slots_.read_slot(slot, previous);
  if (read.error != Error::OK) return error_record(read.error);
  const Value section = village_section(*read.sections);
  const Value* summary = engine::find(section, "summary");
  const Value* version = engine::find(section, "version");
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
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
  if (decoded.error != Error::OK) return error_record(decoded.error);
  Village candidate(0);
  if (!restore_sim(candidate, decoded)) return error_record(Error::ERR_INVALID_DATA);
  return Snapshot::summary(candidate);
}

Value VillageProfile::slot_summary() const {
  const Value current = read_summary(false);
  const Error e = static_cast<Error>(engine::get_int(current, "error"));
  if (!fall_back(e)) return current;
  const Value backup = read_summary(true);
  const Error b = static_cast<Error>(engine::get_int(backup, "error"));
  if (b == Error::OK || e == Error::ERR_FILE_NOT_FOUND) return backup;
  return current;
}

Error VillageProfile::continue_status() const {
  return static_cast<Error>(engine::get_int(slot_summary(), "error"));
}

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
  if (std::find(present.begin(), present.end(), id) != present.end()) return Value::object();
  return *data;
}

Error VillageProfile::start_opening(const Value& look) {
  const framework::SlotReadRecord read = slots_.read_slot(OPENING_SLOT);
  if (read.error == Error::OK && !opening_record().empty()) return Error::ERR_ALREADY_EXISTS;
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
  slot = next_slot();
  const framework::SlotReadRecord read = slots_.read_slot(slot);
  Error e = read.error;
  if (e == Error::ERR_FILE_NOT_FOUND) {
    e = start_opening(Appearance::with_head(*new_appearance));
  } else if (e == Error::OK) {
    e = Error::ERR_ALREADY_EXISTS;
  }
  if (e != Error::OK) slot.clear();
  return e;
}

VillageStartRecord VillageProfile::prepare_start(bool continuing, bool promote_previous) {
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
  if (!from_backup || promoted) checkpoint_ = slot;
  return current;
}

VillageStartRecord VillageProfile::attempt(bool continuing) {
  if (!continuing && slot.empty()) {
    recovered_previous = false;
    checkpoint_.clear();
    Error code = Error::FAILED;
    slots_.mutate_confirmed(
        OPENING_SLOT, [this] { return reserve_new(); }, [&code](Error e) { code = e; });
    if (code != Error::OK) slot.clear();
    return {code, nullptr};
  }
  VillageStartRecord start = prepare_start(continuing, false);
  if (start.error != Error::OK) return start;
  if (continuing && recovered_previous) {
    Error code = Error::FAILED;
    slots_.mutate_confirmed(
        slot, [this] { return slots_.restore_previous(slot); }, [&code](Error e) { code = e; });
    if (code == Error::OK) {
      checkpoint_ = slot;
    } else {
      recovered_previous = false;
      return {code, nullptr};
    }
  }
  if (!continuing && engine::get_text(opening_record(), "slot") == slot) {
    Error code = Error::FAILED;
    slots_.confirm_durable(OPENING_SLOT, [&code](Error e) { code = e; });
    start.error = code;
  }
  return start;
}

void VillageProfile::retry(bool continuing, std::size_t tries,
                           std::function<void(VillageStartRecord)> done) {
  VillageStartRecord result = attempt(continuing);
  if (web_ || result.error != Error::ERR_FILE_CANT_OPEN || tries >= RETRY_WAITS.size()) {
    done(std::move(result));
    return;
  }
  auto again = [this, continuing, tries, done = std::move(done)]() mutable {
    retry(continuing, tries + 1, std::move(done));
  };
  if (wait_) {
    wait_(RETRY_WAITS[tries], std::move(again));
  } else {
    again();
  }
}

void VillageProfile::start_confirmed(bool continuing,
                                     std::function<void(VillageStartRecord)> done) {
  retry(continuing, 0, std::move(done));
}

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
  start_confirmed(continuing, [this, &game, done = std::move(done)](VillageStartRecord start) {
    done(apply_start(game, std::move(start)));
  });
}

void VillageProfile::create_game(const std::function<std::unique_ptr<VillageGame>()>& make,
                                 bool continuing,
                                 std::function<void(Error, std::unique_ptr<VillageGame>)> done) {
  start_confirmed(continuing, [this, make, done = std::move(done)](VillageStartRecord start) {
    if (start.error != Error::OK) return done(start.error, nullptr);
    std::unique_ptr<VillageGame> game = make();
    const Error e = apply_start(*game, std::move(start));
    done(e, e == Error::OK ? std::move(game) : nullptr);
  });
}

void VillageProfile::mount(VillageGame& game, bool display_real) {
  game.opening_profile = this;
  game.play_opening_on_mount = !engine::get_bool(game.sim().player, "intro_seen");
  game.stage_initial_terrain = display_real;
  if (recovered_previous) game.alert(engine::tr("SAVE_PREVIOUS_RESTORED"));
}

bool VillageProfile::checkpoint_allowed() const { return !slot.empty() && slot == checkpoint_; }

Error VillageProfile::save(VillageGame& game) {
  const Snapshot::SceneFacts facts{game.return_choice(), game.town_trail_row()};
  Value section = Snapshot::make_section(disk_value(Snapshot::build_data(game.sim(), facts)));
  Snapshot::DecodedSectionRecord trial = Snapshot::decode_section(section);
  if (trial.error != Error::OK) return trial.error;
  Village candidate(0);
  if (!restore_sim(candidate, trial)) return Error::ERR_INVALID_DATA;
  section["summary"] = Snapshot::summary(candidate);
  const Value sections = {{"village", std::move(section)}};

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
    stored_refused = false;
    e = slots_.commit(slot, sections, validator);
    if ((e == Error::ERR_INVALID_DATA && stored_refused) || e == Error::ERR_FILE_CORRUPT) {
      // The backup is damaged too; it stays on disk as it is and the new copy is written alone.
      e = slots_.commit(slot, sections);
    }
  }
  if (e == Error::OK) checkpoint_ = slot;
  return e;
}

void VillageProfile::save_confirmed(VillageGame& game, Done done) {
  if (saving_) return done(Error::ERR_BUSY);
  saving_ = true;
  const std::string remembered = checkpoint_;
  slots_.mutate_confirmed(
      slot, [this, &game] { return save(game); },
      [this, remembered, done = std::move(done)](Error e) {
        saving_ = false;
        if (e != Error::OK) checkpoint_ = remembered;
        done(e);
      });
}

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
  const std::string target = next_slot(engine::get_text(opening_record(), "slot"));
  slots_.mutate_confirmed(
      target,
      [this, target, parsed] {
        const std::vector<std::string> present = slots_.list_slots();
        if (std::find(present.begin(), present.end(), target) != present.end()) {
          return Error::ERR_ALREADY_EXISTS;
        }
        return slots_.commit(target, parsed);
      },
      [this, target, done = std::move(done)](Error e) {
        if (e == Error::OK) slot = target;
        done(e);
      });
}

}  // namespace vellmar
