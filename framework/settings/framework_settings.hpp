// The player's settings: typed defaults, the changed values persisted in "preferences", and a
// `changed` signal the rest of the program follows.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"
#include "framework/runtime/framework_module.hpp"

namespace framework {

class DocumentStore;

// Changes to apply, in the order their `changed` signals are emitted.
using SettingsChanges = std::vector<std::pair<std::string, nlohmann::json>>;

class FrameworkSettings : public FrameworkModule {
 public:
  // The document that holds the values the player has changed.
  static constexpr std::string_view DOCUMENT = "preferences";
  static constexpr int DOCUMENT_VERSION = 1;

  // `defaults` maps each key to a flag, integer, real or text; it is copied.
  explicit FrameworkSettings(const nlohmann::json& defaults);
  ~FrameworkSettings() override;

  // Validates the defaults (ERR_INVALID_DATA), takes the store under "storage"
  // (ERR_UNCONFIGURED without one) and loads the document. A damaged document is set aside:
  // start still answers OK, every value is its default and recovery_error() tells why.
  engine::Error start(const Services& services) override;
  // Forgets the values and the store.
  void stop() override;

  // The stored value, else the default; null for a key without either.
  nlohmann::json value(std::string_view key) const;
  // Every default with the stored values over it (keys without a default included).
  nlohmann::json effective() const;

  engine::Error set_value(std::string_view key, const nlohmann::json& value);
  // Writes `changes` in one document write, then merges them and emits `changed`
  // for each key in the order given. Refused with ERR_BUSY while a confirmed change runs;
  // ERR_INVALID_PARAMETER for a key without a default or a value of another type than its
  // default's. Nothing is applied or signalled when the write fails.
  engine::Error set_values(const SettingsChanges& changes);
  // The same, written as a confirmed mutation of the document: `done` gets the result once the
  // change is durable (at once off the web). ERR_UNCONFIGURED without a store, ERR_BUSY while
  // another confirmed change runs; `done` is not called when the settings are destroyed first.
  void set_values_confirmed(const SettingsChanges& changes,
                            std::function<void(engine::Error)> done);
  bool confirming() const { return confirming_; }

  // OK, or why a damaged document was set aside at start.
  engine::Error recovery_error() const { return recovery_error_; }

  // Once per changed key after a successful write, also when the value did not differ.
  engine::Signal<const std::string&, const nlohmann::json&> changed;

 private:
  engine::Error _write(const SettingsChanges& changes);
  void _apply(const SettingsChanges& changes);
  void _set_aside(engine::Error code);

  std::unique_ptr<nlohmann::json> defaults_;
  std::unique_ptr<nlohmann::json> values_;
  DocumentStore* store_ = nullptr;
  engine::Error recovery_error_ = engine::Error::OK;
  bool preserve_before_write_ = false;
  bool confirming_ = false;
  engine::Tracker tracker_;
};

}  // namespace framework
