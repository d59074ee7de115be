// Save slots: one document "slot_<id>" of named, separately versioned sections per slot.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"
#include "framework/runtime/framework_module.hpp"
#include "framework/runtime/value_box.hpp"
#include "framework/storage/document_store.hpp"

namespace framework {

// Result of SaveSlots::read_slot. On failure only `error` is meaningful.
struct SlotReadRecord {
  engine::Error error = engine::Error::FAILED;
  // Section id -> {"version": n, "data": {...}, any further members the writer added}.
  ValueBox sections;
};

// Answers true when a stored section map is a sound copy, fit to become the backup.
using SectionValidator = std::function<bool(const engine::Value& sections)>;

// Registered as module "saves", needing "storage".
class SaveSlots : public FrameworkModule {
 public:
  static constexpr std::string_view KEY_PREFIX = "slot_";
  static constexpr std::int64_t SLOT_VERSION = 1;

  // Takes the store given as "storage"; ERR_UNCONFIGURED without one.
  engine::Error start(const Services& services) override;
  void stop() override { store_ = nullptr; }
  // Uses `store` directly (tools and tests that do not boot a registry).
  void attach(DocumentStore* store) { store_ = store; }
  DocumentStore* store() const { return store_; }

  // Ids of every slot with a current document or only a backup; empty without a store.
  std::vector<std::string> list_slots() const;
  // ERR_INVALID_PARAMETER without a store or for an id that is not an identifier; the store's
  // code; ERR_FILE_UNRECOGNIZED for a document version other than 1; ERR_FILE_CORRUPT for
  // damaged sections.
  SlotReadRecord read_slot(std::string_view slot, bool previous = false) const;
  // Merges `sections` over the stored copy (or its backup when the document is missing) and
  // writes the slot. ERR_INVALID_DATA for no or damaged sections or when `validate_previous`
  // refuses the stored copy; ERR_FILE_UNRECOGNIZED when a stored section has a higher version
  // than the one committed; any read failure but a missing slot is returned unwritten. The
  // backup is kept exactly when a validator is given.
  engine::Error commit(std::string_view slot, const engine::Value& sections,
                       const SectionValidator& validate_previous = nullptr);
  engine::Error remove_slot(std::string_view slot);
  // Sets the slot's document (its backup when `previous`) aside as the store's damaged copies.
  engine::Error quarantine_slot(std::string_view slot, bool previous = false);
  engine::Error restore_previous(std::string_view slot);
  // Awaited like the store's operations of the same names, on the slot's document.
  void remove_slot_confirmed(std::string_view slot, Completion done);
  void confirm_durable(std::string_view slot, Completion done);
  // `removed`: the mutation leaves no current document, which is then confirmed absent.
  void mutate_confirmed(std::string_view slot, Mutation mutation, bool removed, Completion done);
  void mutate_confirmed(std::string_view slot, Mutation mutation, Completion done) {
    mutate_confirmed(slot, std::move(mutation), false, std::move(done));
  }

  // The document key of a slot ("slot_" + id).
  static std::string key_of(std::string_view slot);
  // A section map fit to store: an object of identifier ids -> {"version", "data", ...}.
  static bool valid_sections(const engine::Value& sections);

 private:
  bool _usable(std::string_view slot) const;
  DocumentStore* store_ = nullptr;
};

}  // namespace framework
