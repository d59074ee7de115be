// Reading and rewriting the saved-looks document under the store's confirmed mutation.
#include "game/vellmar/characters/presets.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/characters/appearance.hpp"

namespace vellmar::Presets {
namespace {

// Parses and checks the document afresh on every read and again inside every confirmed mutation,
// so an edit builds on what the store holds when the mutation runs, not on what it held when the
// request was made. Both save and remove trim the label first, then hand the store a closure that
// parses, changes the parsed copy and writes the whole document back. A document that fails a
// check ends the closure with its error before the write. The closures hold the store by
// reference, so it must outlive them.
bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Counts the bytes that start a UTF-8 character: continuation bytes look like 10xxxxxx, so the
// mask leaves 0x80 for them. "é" is two bytes and counts as one.
std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The document's data, checked: OK with looks, latest and workshop as stored.
struct Parsed {
  engine::Error error = engine::Error::OK;
  engine::Value looks = engine::Value::object();
  std::string latest;
  engine::Value workshop = engine::Value::object();
};

Parsed parse(const LookStore& store) {
  Parsed out;
  LookStore::Document doc = store.read(KEY);
  // No document yet is a normal state: the defaults already mean OK with no looks, so the first
  // save can start from them.
  if (doc.error == engine::Error::ERR_FILE_NOT_FOUND) return out;
  if (doc.error != engine::Error::OK) {
    out.error = doc.error;
    return out;
  }
  const engine::Value* looks = engine::find(doc.data, "looks");
  // A version above VERSION is refused as well, so a newer document is not rewritten in this
  // layout.
  if (doc.version < 1 || doc.version > VERSION || !doc.data.is_object() ||
      (looks != nullptr && !looks->is_object())) {
    out.error = engine::Error::ERR_FILE_UNRECOGNIZED;
    return out;
  }
  const engine::Value* workshop = engine::find(doc.data, "workshop");
  if (workshop != nullptr && !workshop->is_object()) {
    out.error = engine::Error::ERR_INVALID_DATA;
    return out;
  }
  if (looks != nullptr) {
    // One look that is not an object rejects the whole document, because writing back only the
    // good ones would drop the rest.
    for (const auto& [label, look] : looks->items()) {
      if (!look.is_object()) {
        out.error = engine::Error::ERR_INVALID_DATA;
        return out;
      }
    }
    out.looks = *looks;
  }
  if (workshop != nullptr) out.workshop = *workshop;
  const engine::Value* latest = engine::find(doc.data, "latest");
  if (latest != nullptr && !latest->is_null())
    latest->is_string() ? out.latest = latest->get<std::string>() : out.latest = latest->dump();
  return out;
}

engine::Value document(const engine::Value& looks, const std::string& latest,
                       const engine::Value& workshop) {
  engine::Value data = engine::Value::object();
  data["looks"] = looks;
  data["latest"] = latest;
  data["workshop"] = workshop;
  return data;
}

}  // namespace

// A label that is too long is refused, not cut. The limit counts characters, so 24 Chinese
// characters pass although they take 72 bytes; blanks inside the label stay.
std::string clean_label(std::string_view label) {
  while (!label.empty() && blank(label.front())) label.remove_prefix(1);
  while (!label.empty() && blank(label.back())) label.remove_suffix(1);
  if (label.empty() || code_points(label) > MAX_LABEL) return {};
  return std::string(label);
}

engine::Value read(const LookStore& store) {
  Parsed p = parse(store);
  engine::Value out = engine::Value::object();
  out["error"] = static_cast<int>(p.error);
  if (p.error != engine::Error::OK) return out;
  engine::Value looks = engine::Value::object();
  for (const auto& [label, look] : p.looks.items()) looks[label] = Appearance::with_head(look);
  out["looks"] = std::move(looks);
  out["latest"] = p.latest;
  // An empty workshop look stays empty, so a caller can still tell that none was stored.
  out["workshop"] =
      p.workshop.empty() ? engine::Value::object() : Appearance::with_head(p.workshop);
  return out;
}

std::string next_name(const engine::Value& looks) {
  const std::string tmpl = engine::tr("LOOK_NUMBERED_PRESET");
  // Gaps are reused: with numbers 1 and 3 taken, the answer is number 2. The loop ends because
  // each n has to give a different name through the template.
  for (int n = 1;; ++n) {
    std::string name = engine::format(tmpl, {n});
    if (!looks.is_object() || !looks.contains(name)) return name;
  }
}

void save(LookStore& store, std::string_view label, const engine::Value& look, bool workshop,
          LookStore::Completion done) {
  const std::string name = clean_label(label);
  if (name.empty()) {
    done(engine::Error::ERR_INVALID_PARAMETER);
    return;
  }
  // The look is normalised once, before the store runs anything, and shared so that copies of the
  // closure use the same value.
  auto bare = std::make_shared<engine::Value>(Appearance::with_head(look));
  store.mutate_confirmed(
      KEY,
      [&store, name, bare, workshop]() {
        Parsed p = parse(store);
        if (p.error != engine::Error::OK) return p.error;
        p.looks[name] = *bare;
        return store.write(KEY, VERSION, document(p.looks, name, workshop ? *bare : p.workshop));
      },
      std::move(done));
}

void remove(LookStore& store, std::string_view label, LookStore::Completion done) {
  const std::string name = clean_label(label);
  if (name.empty()) {
    done(engine::Error::OK);  // no such label can be stored
    return;
  }
  store.mutate_confirmed(
      KEY,
      [&store, name]() {
        Parsed p = parse(store);
        if (p.error != engine::Error::OK) return p.error;
        // This error leaves the mutation before the write; the completion below turns it back into
        // OK for the caller.
        if (!p.looks.contains(name)) return engine::Error::ERR_DOES_NOT_EXIST;
        p.looks.erase(name);
        // The label is already erased here, so the last key is a remaining one: removing the
        // latest "C" from A, B and C makes "B" the latest. The empty case is split off because
        // there is no last key to read.
        if (p.latest == name) p.latest = p.looks.empty() ? std::string() : p.looks.rbegin().key();
        return store.write(KEY, VERSION, document(p.looks, p.latest, p.workshop));
      },
      [done = std::move(done)](engine::Error e) {
        done(e == engine::Error::ERR_DOES_NOT_EXIST ? engine::Error::OK : e);
      });
}

}  // namespace vellmar::Presets
