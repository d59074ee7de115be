// The awaited operations of the document store: confirm, mutate with rollback, remove.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/files.hpp"
#include "framework/storage/browser_storage.hpp"
#include "framework/storage/document_store.hpp"

namespace framework {

using engine::Error;

namespace {

// The bytes of one file before a mutation, or nothing when it did not exist.
struct FileSnapshot {
  std::string path;
  std::optional<std::string> bytes;
};

Error take_snapshot(FileSnapshot& snap) {
  if (!engine::file_exists(snap.path)) return Error::OK;
  std::string bytes;
  if (Error e = engine::read_file(snap.path, bytes); e != Error::OK) return e;
  snap.bytes = std::move(bytes);
  return Error::OK;
}

// Puts both files back as they were. Each file is replaced atomically, so a crash during the
// rollback still leaves a whole copy of it.
Error roll_back(const FileSnapshot (&files)[2], BrowserStorage& browser) {
  for (const auto& f : files) {
    if (f.bytes) {
      if (Error e = engine::write_file_atomic(f.path, *f.bytes); e != Error::OK) return e;
    } else if (engine::file_exists(f.path)) {
      if (Error e = engine::remove_file(f.path); e != Error::OK) return e;
    }
  }
  browser.request_sync();
  return Error::OK;
}

}  // namespace

bool DocumentStore::pending(std::string_view key) const { return pending_.contains(key); }

void DocumentStore::confirm_durable(std::string_view key, Completion done) {
  if (!valid_key(key)) {
    if (done) done(Error::ERR_INVALID_PARAMETER);
    return;
  }
  _durability().confirm(path_of(key), false, std::move(done));
}

void DocumentStore::mutate_confirmed(std::string_view key, Mutation mutation, bool removed,
                                     Completion done) {
  auto answer = [&done](Error e) {
    if (done) done(e);
  };
  if (!valid_key(key) || !mutation) return answer(Error::ERR_INVALID_PARAMETER);
  WebDurability& durability = _durability();
  BrowserStorage& browser = durability.browser();
  if (!browser.on_web()) return answer(mutation());
  if (!browser.persistent()) return answer(Error::ERR_UNAVAILABLE);
  if (pending(key)) return answer(Error::ERR_BUSY);

  struct State {
    std::string key;
    bool removed;
    FileSnapshot files[2];
    Completion done;
  };
  auto st = std::make_shared<State>();
  st->key = std::string(key);
  st->removed = removed;
  st->files[0].path = path_of(key);
  st->files[1].path = backup_path_of(key);
  st->done = std::move(done);
  for (auto& f : st->files)
    if (Error e = take_snapshot(f); e != Error::OK) {
      if (st->done) st->done(e);
      return;
    }

  pending_.insert(st->key);
  Error result = mutation();
  std::weak_ptr<int> life = life_;
  auto finish = [this, st, life](Error e) {
    if (!life.expired()) pending_.erase(st->key);
    if (st->done) st->done(e);
  };
  if (result != Error::OK) return finish(result);

  // On a failed confirmation the change is undone; the later file is then not confirmed.
  auto on_fail = [st, &browser, finish](Error e) {
    Error rolled = roll_back(st->files, browser);
    finish(rolled != Error::OK ? rolled : e);
  };
  // A removal may keep the backup, so its presence is confirmed as the mutation left it.
  const bool backup_gone = !engine::file_exists(st->files[1].path);
  durability.confirm(
      st->files[0].path, st->removed, [st, &durability, backup_gone, on_fail, finish](Error e) {
        if (e != Error::OK) return on_fail(e);
        durability.confirm(st->files[1].path, backup_gone, [on_fail, finish](Error e2) {
          if (e2 != Error::OK) return on_fail(e2);
          finish(Error::OK);
        });
      });
}

void DocumentStore::remove_confirmed(std::string_view key, Completion done) {
  std::string k(key);
  mutate_confirmed(
      key,
      [this, k] {
        Error e = remove(k);
        return e == Error::ERR_FILE_NOT_FOUND ? Error::OK : e;
      },
      true, std::move(done));
}

}  // namespace framework
