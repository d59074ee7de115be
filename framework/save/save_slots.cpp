// Reading, merging and committing the sections of save slots.
#include "framework/save/save_slots.hpp"

#include <nlohmann/json.hpp>

namespace framework {

using engine::Error;
using engine::Value;

namespace {
// Translates slot ids into document keys and passes the work to the DocumentStore, after _usable()
// has checked both the store and the id. Reading checks the document version and then the shape of
// its sections. commit() builds on read_slot(): it reads the stored copy, refuses to replace newer
// sections, merges and writes the whole map back. The confirmed operations report their result
// through a Completion, which may be empty.
void answer(const Completion& done, Error e) {
  if (done) done(e);
}
}  // namespace

std::string SaveSlots::key_of(std::string_view slot) {
  return std::string(KEY_PREFIX) + std::string(slot);
}

bool SaveSlots::valid_sections(const Value& sections) {
  if (!sections.is_object()) return false;
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    const Value& s = it.value();
    if (!DocumentStore::valid_key(it.key()) || !s.is_object()) return false;
    const Value* version = engine::find(s, "version");
    const Value* data = engine::find(s, "data");
    if (!version || !DocumentStore::valid_version(*version) || !data || !data->is_object())
      return false;
  }
  // An empty object passes, so a stored slot without sections still reads as sound; commit()
  // refuses an empty map separately.
  return true;
}

Error SaveSlots::start(const Services& services) {
  store_ = find_service<DocumentStore>(services, "storage");
  return store_ ? Error::OK : Error::ERR_UNCONFIGURED;
}

// The bare id is checked, not the prefixed key. Callers rely on this before they dereference
// store_.
bool SaveSlots::_usable(std::string_view slot) const {
  return store_ && DocumentStore::valid_key(slot);
}

std::vector<std::string> SaveSlots::list_slots() const {
  std::vector<std::string> out;
  if (!store_) return out;
  // The prefix is cut off again, so the key "slot_a" is listed as "a"; documents without the
  // prefix are skipped.
  for (const auto& key : store_->keys(true))
    if (key.starts_with(KEY_PREFIX)) out.push_back(key.substr(KEY_PREFIX.size()));
  return out;
}

SlotReadRecord SaveSlots::read_slot(std::string_view slot, bool previous) const {
  SlotReadRecord out;
  if (!_usable(slot)) {
    out.error = Error::ERR_INVALID_PARAMETER;
    return out;
  }
  DocumentReadRecord doc = store_->read(key_of(slot), previous);
  if (doc.error != Error::OK) {
    out.error = doc.error;
  } else if (doc.version != SLOT_VERSION) {
    out.error = Error::ERR_FILE_UNRECOGNIZED;
  } else if (!valid_sections(*doc.data)) {
    out.error = Error::ERR_FILE_CORRUPT;
  } else {
    out.error = Error::OK;
    out.sections = std::move(doc.data);
  }
  return out;
}

Error SaveSlots::commit(std::string_view slot, const Value& sections,
                        const SectionValidator& validate_previous) {
  if (!valid_sections(sections) || sections.empty()) return Error::ERR_INVALID_DATA;
  // This read also covers a missing store or an unfit slot id: both come back as
  // ERR_INVALID_PARAMETER and end the commit below, so store_ is set by the time of the write.
  SlotReadRecord stored = read_slot(slot);
  if (stored.error == Error::ERR_FILE_NOT_FOUND) stored = read_slot(slot, true);
  // A missing document and backup means a new slot. Other read errors stop here, so a damaged or
  // unrecognized document is not overwritten.
  if (stored.error != Error::OK && stored.error != Error::ERR_FILE_NOT_FOUND) return stored.error;
  const bool had_copy = stored.error == Error::OK;
  if (had_copy) {
    for (auto it = sections.begin(); it != sections.end(); ++it) {
      const Value* old = engine::find(*stored.sections, it.key());
      // Versions are compared section by section: a stored version 3 refuses an incoming 2, while
      // equal or higher incoming versions pass. One refusal rejects the whole commit before
      // anything is written.
      if (old && engine::get_int(*old, "version") > engine::get_int(it.value(), "version"))
        return Error::ERR_FILE_UNRECOGNIZED;
    }
    // Sees the sections as stored, so it must run before they are moved into the merge below. They
    // may have come from the backup.
    if (validate_previous && !validate_previous(*stored.sections)) return Error::ERR_INVALID_DATA;
  }
  // The stored copy is read for this commit only, so its sections are taken over, not copied.
  Value merge = had_copy ? std::move(*stored.sections) : Value::object();
  // A committed section replaces the stored one whole, its data is not merged member by member.
  // With a and b stored, committing only a leaves b as it was.
  for (auto it = sections.begin(); it != sections.end(); ++it) merge[it.key()] = it.value();
  return store_->write(key_of(slot), SLOT_VERSION, merge, static_cast<bool>(validate_previous));
}

Error SaveSlots::remove_slot(std::string_view slot) {
  return _usable(slot) ? store_->remove(key_of(slot)) : Error::ERR_INVALID_PARAMETER;
}

Error SaveSlots::quarantine_slot(std::string_view slot, bool previous) {
  return _usable(slot) ? store_->quarantine(key_of(slot), previous) : Error::ERR_INVALID_PARAMETER;
}

Error SaveSlots::restore_previous(std::string_view slot) {
  return _usable(slot) ? store_->restore_previous(key_of(slot)) : Error::ERR_INVALID_PARAMETER;
}

// A refusal calls done before this method returns, so callers must be ready for an immediate
// answer.
void SaveSlots::remove_slot_confirmed(std::string_view slot, Completion done) {
  if (!_usable(slot)) return answer(done, Error::ERR_INVALID_PARAMETER);
  store_->remove_confirmed(key_of(slot), std::move(done));
}

void SaveSlots::confirm_durable(std::string_view slot, Completion done) {
  if (!_usable(slot)) return answer(done, Error::ERR_INVALID_PARAMETER);
  store_->confirm_durable(key_of(slot), std::move(done));
}

void SaveSlots::mutate_confirmed(std::string_view slot, Mutation mutation, bool removed,
                                 Completion done) {
  if (!_usable(slot)) return answer(done, Error::ERR_INVALID_PARAMETER);
  store_->mutate_confirmed(key_of(slot), std::move(mutation), removed, std::move(done));
}

}  // namespace framework
