// Loading, validating and writing the player's settings document.
#include "framework/settings/framework_settings.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "framework/storage/document_store.hpp"

namespace framework {

using engine::Error;
using engine::Value;

namespace {

// Loads the preferences document over typed defaults and writes changes back as a whole document.
// values_ holds only what was stored or changed, and lookups fall back to defaults_. Both ways of
// changing settings go through _write(), which checks and persists, and then _apply(), which
// updates values_ and signals. An unusable document is noted by _set_aside() at start and
// quarantined by the first valid write; confirming_ keeps a second change out while a confirmed
// one runs.
enum class Kind { NONE, FLAG, INTEGER, REAL, TEXT };

// Null, arrays and objects give NONE, which start() refuses as a default.
Kind kind_of(const Value& v) {
  if (v.is_boolean()) return Kind::FLAG;
  if (v.is_number_integer()) return Kind::INTEGER;
  if (v.is_number_float()) return Kind::REAL;
  if (v.is_string()) return Kind::TEXT;
  return Kind::NONE;
}

// The stored value made to fit its default's type, or false when it cannot be.
bool normalise(const Value& stored, const Value& fallback, Value& out) {
  const Kind want = kind_of(fallback);
  const Kind have = kind_of(stored);
  if (want == Kind::INTEGER && have == Kind::REAL) {
    const double x = stored.get<double>();
    // Whole reals become integers: 3.0 is stored as 3, while 3.5 is refused. The finite and range
    // tests come before the cast, which is undefined for values that do not fit.
    if (!std::isfinite(x) || std::trunc(x) != x || std::fabs(x) > double(engine::MAX_SAFE_INTEGER))
      return false;
    out = static_cast<std::int64_t>(x);
    return true;
  }
  // No other conversion is made, so an integer stored where the default is a real does not fit.
  if (want != have) return false;
  out = stored;
  return true;
}

}  // namespace

FrameworkSettings::FrameworkSettings(const Value& defaults)
    : defaults_(std::make_unique<Value>(defaults)),
      values_(std::make_unique<Value>(Value::object())) {}

FrameworkSettings::~FrameworkSettings() = default;

Error FrameworkSettings::start(const Services& services) {
  if (!defaults_->is_object()) return Error::ERR_INVALID_DATA;
  for (const auto& [key, fallback] : defaults_->items())
    if (kind_of(fallback) == Kind::NONE) return Error::ERR_INVALID_DATA;
  store_ = find_service<DocumentStore>(services, "storage");
  if (!store_) return Error::ERR_UNCONFIGURED;
  recovery_error_ = Error::OK;
  preserve_before_write_ = false;
  *values_ = Value::object();

  const DocumentReadRecord record = store_->read(DOCUMENT);
  if (record.error == Error::ERR_FILE_NOT_FOUND) return Error::OK;
  if (record.error != Error::OK) {
    _set_aside(record.error);
    // Answering OK lets the program boot on defaults; the cause stays in recovery_error_.
    return Error::OK;
  }
  if (record.version != DOCUMENT_VERSION) {
    _set_aside(Error::ERR_FILE_UNRECOGNIZED);
    return Error::OK;
  }
  Value loaded = *record.data;
  for (const auto& [key, fallback] : defaults_->items()) {
    auto it = loaded.find(key);
    // Stored keys without a default are neither checked nor dropped, so they survive later writes.
    if (it == loaded.end()) continue;
    Value fitted;
    if (!normalise(*it, fallback, fitted)) {
      // One value that does not fit discards the whole document, including values already fitted,
      // because values_ is assigned only after the loop.
      _set_aside(Error::ERR_INVALID_DATA);
      return Error::OK;
    }
    *it = std::move(fitted);
  }
  *values_ = std::move(loaded);
  return Error::OK;
}

void FrameworkSettings::stop() {
  *values_ = Value::object();
  store_ = nullptr;
}

void FrameworkSettings::_set_aside(Error code) {
  recovery_error_ = code;
  *values_ = Value::object();
  // The file itself is left alone here; _write() moves it away when there is something to replace
  // it.
  preserve_before_write_ = true;
}

Value FrameworkSettings::value(std::string_view key) const {
  const std::string k(key);
  if (auto it = values_->find(k); it != values_->end()) return *it;
  if (auto it = defaults_->find(k); it != defaults_->end()) return *it;
  return Value();
}

Value FrameworkSettings::effective() const {
  Value all = *defaults_;
  for (const auto& [key, v] : values_->items()) all[key] = v;
  return all;
}

Error FrameworkSettings::set_value(std::string_view key, const Value& value) {
  return set_values({{std::string(key), value}});
}

Error FrameworkSettings::_write(const SettingsChanges& changes) {
  if (!store_) return Error::ERR_UNCONFIGURED;
  // Works on a copy, so a refused change or failed write leaves values_ as it was.
  Value next = *values_;
  for (const auto& [key, v] : changes) {
    auto it = defaults_->find(key);
    // The kinds must match exactly: unlike loading, 3.0 is refused for an integer setting.
    if (it == defaults_->end() || kind_of(v) != kind_of(*it)) return Error::ERR_INVALID_PARAMETER;
    next[key] = v;
  }
  // Comes after the checks, so an invalid change does not move the damaged document.
  if (preserve_before_write_) {
    const Error moved = store_->quarantine(DOCUMENT);
    if (moved != Error::OK && moved != Error::ERR_FILE_NOT_FOUND) return moved;
    // Cleared once the move is done, so a retry after a failed write does not quarantine again.
    preserve_before_write_ = false;
  }
  return store_->write(DOCUMENT, DOCUMENT_VERSION, next, false);
}

void FrameworkSettings::_apply(const SettingsChanges& changes) {
  for (const auto& [key, v] : changes) (*values_)[key] = v;
  // Signals go out in a second loop, so a listener that reads other settings finds the whole batch
  // already applied.
  for (const auto& [key, v] : changes) changed.emit(key, v);
}

Error FrameworkSettings::set_values(const SettingsChanges& changes) {
  if (confirming_) return Error::ERR_BUSY;
  const Error result = _write(changes);
  if (result == Error::OK) _apply(changes);
  return result;
}

void FrameworkSettings::set_values_confirmed(const SettingsChanges& changes,
                                             std::function<void(Error)> done) {
  auto finish = [&done](Error e) {
    if (done) done(e);
  };
  if (!store_) return finish(Error::ERR_UNCONFIGURED);
  if (confirming_) return finish(Error::ERR_BUSY);
  // Set before the store is called, because the completion may run during that call and clears the
  // flag.
  confirming_ = true;
  // The completion can outlive this object. It tests the token before it touches any member, and
  // gives up without calling done if the settings are gone.
  std::weak_ptr<void> alive = tracker_.token();
  store_->mutate_confirmed(
      DOCUMENT, [this, changes] { return _write(changes); },
      [this, alive, changes, done = std::move(done)](Error result) {
        if (alive.expired()) return;
        confirming_ = false;
        if (result == Error::OK) _apply(changes);
        if (done) done(result);
      });
}

}  // namespace framework
