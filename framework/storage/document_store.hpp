// Versioned JSON documents in one folder: atomic writes, backups, quarantine, web durability.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"
#include "framework/runtime/framework_module.hpp"
#include "framework/runtime/value_box.hpp"
#include "framework/storage/web_durability.hpp"

namespace framework {

// Largest whole number a document holds exactly: 2^53 - 1.
inline constexpr std::int64_t MAX_JSON_INTEGER = 9007199254740991LL;
// Deepest level below a document's data object (the data object is level 0).
inline constexpr int MAX_DATA_DEPTH = 64;

// Result of DocumentStore::read. On failure only `error` is meaningful.
struct DocumentReadRecord {
  engine::Error error = engine::Error::FAILED;
  std::int64_t version = 0;
  ValueBox data;  // the data object
};

// A change of one key's files; answers an error code.
using Mutation = std::function<engine::Error()>;

// The one reader and writer of the player's persistent documents. Every document "<key>" is the
// file "<key>.json" of the folder, holding {"data":{...},"version":n} in canonical JSON.
// Registered as module "storage" without dependencies.
class DocumentStore : public FrameworkModule {
 public:
  // The folder "framework" of the user data folder.
  DocumentStore();
  // Another folder (made absolute now). `durability` must outlive the store; nullptr for the
  // desktop one, which confirms at once. Both remove the staging files of the folder's documents
  // whose writing process has ended (killed in the middle of a write).
  explicit DocumentStore(std::string folder, WebDurability* durability = nullptr);
  ~DocumentStore() override;

  const std::string& folder() const { return folder_; }
  // "<folder>/<key>.json"; the backup adds ".bak".
  std::string path_of(std::string_view key) const;
  std::string backup_path_of(std::string_view key) const;

  // Keys that have a current document, in the folder's listing order; with `include_previous`
  // also keys that have only a backup.
  std::vector<std::string> keys(bool include_previous = false) const;
  // Reads "<key>.json" (or its backup when `previous`). ERR_INVALID_PARAMETER for a bad key,
  // ERR_FILE_NOT_FOUND when absent, the open error when it cannot be read (logged), and
  // ERR_FILE_CORRUPT for text that is not a document, and for a folder or anything else that is
  // not a file in its place (logged). Never falls back to the backup by itself.
  DocumentReadRecord read(std::string_view key, bool previous = false) const;
  // Writes atomically: the old or the new document is there after any failure or crash. With
  // `keep_previous` the current document first becomes the backup. ERR_INVALID_PARAMETER for a
  // bad key, version or data (see valid_data); nothing on disk changes then.
  engine::Error write(std::string_view key, std::int64_t version, const engine::Value& data,
                      bool keep_previous = false);
  // Deletes the backup, then the document. OK when only a backup existed; ERR_FILE_NOT_FOUND
  // when neither did.
  engine::Error remove(std::string_view key);
  // Renames the document (its backup when `previous`) aside as "<key>.json.invalid-<unix>[-n]"
  // (never over an earlier one). ERR_FILE_NOT_FOUND when there is no such copy.
  engine::Error quarantine(std::string_view key, bool previous = false);
  // Copies the document aside as damaged (it stays in place), then puts a copy of the backup in
  // its place. ERR_FILE_NOT_FOUND when there is no backup (after the copy aside). A folder in the
  // document's place is moved aside instead, when there is a backup.
  engine::Error restore_previous(std::string_view key);

  // Awaited operations: `done` gets the result (at once off the web, on a later frame there).
  // On the web they return only once the browser's persistent storage holds the change.
  void confirm_durable(std::string_view key, Completion done);
  // Runs `mutation`, which must change only this key's files. If the store is destroyed while
  // one is waiting, `done` still gets the confirmation's result. On the web: snapshots the document
  // and its backup, confirms both afterwards (the document expected absent when `removed`, the
  // backup whenever the mutation left none), and puts the
  // snapshot back when a confirmation fails. ERR_BUSY while another one of the key runs.
  void mutate_confirmed(std::string_view key, Mutation mutation, bool removed, Completion done);
  void mutate_confirmed(std::string_view key, Mutation mutation, Completion done) {
    mutate_confirmed(key, std::move(mutation), false, std::move(done));
  }
  // remove() under mutate_confirmed; a missing document counts as success.
  void remove_confirmed(std::string_view key, Completion done);
  bool pending(std::string_view key) const;

  // An identifier: ASCII letter or "_" first, then letters, digits or "_".
  static bool valid_key(std::string_view key);
  // An integer or whole real from 1 to MAX_JSON_INTEGER.
  static bool valid_version(const engine::Value& value);
  static bool valid_version(std::int64_t value);
  // An object of null, flags, texts, integers within +-MAX_JSON_INTEGER, finite reals, arrays and
  // objects, nothing deeper than MAX_DATA_DEPTH levels below it.
  static bool valid_data(const engine::Value& data);

 private:
  engine::Error _quarantine_name(std::string_view key, std::string& out) const;
  void _remove_stale_staging();
  WebDurability& _durability() const;

  std::string folder_;
  WebDurability* durability_ = nullptr;
  std::set<std::string, std::less<>> pending_;
  // Lets a confirmation that ends after the store is gone skip the store's bookkeeping.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace framework
