// The player's saved looks: one document of named looks, the label saved last and the
// workshop's own look, kept outside any village save; every change counts once confirmed.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>  // documents are held by value
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"

namespace vellmar {

// The document store as the presets use it (the game passes its store through an adapter).
class LookStore {
 public:
  struct Document {
    engine::Error error = engine::Error::FAILED;
    std::int64_t version = 0;
    engine::Value data;
  };
  using Mutation = std::function<engine::Error()>;
  using Completion = std::function<void(engine::Error)>;

  virtual ~LookStore() = default;
  virtual Document read(std::string_view key) const = 0;
  virtual engine::Error write(std::string_view key, std::int64_t version,
                              const engine::Value& data) = 0;
  // Runs the mutation and calls `done` once the store has confirmed the change (ERR_BUSY while
  // another confirmation of the key is pending; a failed confirmation rolls the change back).
  virtual void mutate_confirmed(std::string_view key, Mutation mutation, Completion done) = 0;
};

namespace Presets {

inline constexpr std::string_view KEY = "vellmar_appearance_presets";
// The older single-look document, read by the workshop as a fallback and never written.
inline constexpr std::string_view LEGACY_KEY = "vellmar_character";
inline constexpr std::int64_t VERSION = 3;
inline constexpr std::size_t MAX_LABEL = 24;  // code points, after trimming

// {error, and on success looks (label -> look, each through with_head), latest, workshop}.
engine::Value read(const LookStore& store);
// The first "LOOK_NUMBERED_PRESET" name (counting from 1) that is not a label of `looks`.
std::string next_name(const engine::Value& looks);
// Stores the look (normalised, bare-headed) under the trimmed label, makes it the latest and,
// with `workshop`, the workshop's look; `done` gets the error once the store has confirmed.
void save(LookStore& store, std::string_view label, const engine::Value& look, bool workshop,
          LookStore::Completion done);
inline void save(LookStore& store, std::string_view label, const engine::Value& look,
                 LookStore::Completion done) {
  save(store, label, look, false, std::move(done));
}
// Deletes a label (a label that is not there counts as done, nothing written); `latest` moves to
// the greatest remaining label, or "".
void remove(LookStore& store, std::string_view label, LookStore::Completion done);

// The label trimmed of blanks at both ends; "" when it is empty or longer than MAX_LABEL.
std::string clean_label(std::string_view label);

}  // namespace Presets
}  // namespace vellmar
