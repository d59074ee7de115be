// The document store seen as the saved looks' store.
#pragma once

#include <nlohmann/json.hpp>

#include "framework/storage/document_store.hpp"
#include "game/vellmar/characters/presets.hpp"

namespace vellmar {

// Forwards the saved looks' reads and writes to a document store, translating the read record on
// the way. It holds a reference, so the store must outlive it.
class DocumentLooks : public LookStore {
 public:
  explicit DocumentLooks(framework::DocumentStore& store) : store_(store) {}
  Document read(std::string_view key) const override {
    framework::DocumentReadRecord r = store_.read(key);
    // The data pointer is followed only after a successful read; on an error the caller gets an
    // empty object with the error and version.
    return {r.error, r.version, r.error == engine::Error::OK ? *r.data : engine::Value::object()};
  }
  engine::Error write(std::string_view key, std::int64_t version,
                      const engine::Value& data) override {
    return store_.write(key, version, data);
  }
  void mutate_confirmed(std::string_view key, Mutation mutation, Completion done) override {
    store_.mutate_confirmed(key, std::move(mutation), std::move(done));
  }

 private:
  framework::DocumentStore& store_;
};

}  // namespace vellmar
