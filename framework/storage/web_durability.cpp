// The durability check: synchronise, open the database, poll the file's record until it matches.
#include "framework/storage/web_durability.hpp"

#include "engine/core/files.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "framework/storage/browser_storage.hpp"

namespace framework {

using engine::Error;

namespace {

// A database that never opens: what a platform without one offers.
struct NoDatabase : BrowserDatabase {
  // Run::wait finds this request done and failed at its first look, so opening it ends in
  // ERR_FILE_CANT_OPEN without a frame passing.
  bool done() const override { return true; }
  bool failed() const override { return true; }
  bool has_object_store(std::string_view) const override { return false; }
  std::shared_ptr<BrowserLookup> lookup(std::string_view, std::string_view) override {
    return nullptr;
  }
  void close() override {}
};

}  // namespace

std::shared_ptr<BrowserDatabase> DesktopStorage::open_database(std::string_view) {
  return std::make_shared<NoDatabase>();
}

// One confirmation in flight; it keeps itself alive through the callbacks it schedules.
struct WebDurability::Run : std::enable_shared_from_this<Run> {
  BrowserStorage* browser;
  FrameClock* clock;
  // Expires with the WebDurability that started the run; wait and poll check it first and then
  // stop without calling done.
  std::weak_ptr<bool> owner;
  std::string path;
  bool removed;
  std::string expected;
  double deadline = 0.0;
  std::shared_ptr<BrowserDatabase> db;
  std::shared_ptr<BrowserLookup> cursor;
  Completion done;

  bool expired() const { return owner.expired(); }
  bool past_deadline() const { return clock->now_seconds() >= deadline; }

  // The database is released before done is called, because done may start the next confirmation,
  // as mutate_confirmed does for the backup file.
  void finish(Error result) {
    if (db) db->close();
    db.reset();
    cursor.reset();
    Completion d = std::move(done);
    if (d) d(result);
  }

  // Looks at the request once per frame until it is done or the deadline passes.
  void wait(const std::shared_ptr<BrowserRequest>& request, void (Run::*next)(bool ok)) {
    if (expired()) return;
    // Asked before the deadline is checked, so an answer that arrives on the last frame still
    // counts.
    if (request->done()) return (this->*next)(!request->failed());
    if (past_deadline()) return (this->*next)(false);
    auto self = shared_from_this();
    clock->next_frame([self, request, next] { self->wait(request, next); });
  }

  void opened(bool ok) {
    if (!ok) {
      // For a database that is still opening, the IndexedDB close marks the handle, so the
      // connection is shut if the browser opens it later.
      if (db) db->close();
      db.reset();
      return finish(Error::ERR_FILE_CANT_OPEN);
    }
    poll();
  }

  void poll() {
    if (expired()) return;
    // The deadline is set once in confirm, so the opening and all polls share the same 8 seconds.
    if (!db->has_object_store(BrowserStorage::FILE_STORE) || past_deadline())
      return finish(Error::ERR_FILE_CANT_WRITE);
    cursor = db->lookup(BrowserStorage::FILE_STORE, path);
    if (!cursor) return finish(Error::ERR_FILE_CANT_WRITE);
    wait(cursor, &Run::looked);
  }

  void looked(bool ok) {
    if (!ok) return finish(Error::ERR_FILE_CANT_WRITE);
    const bool found = cursor->found();
    // A record with other bytes is no error: the synchronisation may not have arrived yet, so it
    // leads to another poll 0.08 s later.
    if (removed ? !found : (found && cursor->contents() == expected)) return finish(Error::OK);
    auto self = shared_from_this();
    clock->after(POLL_SECONDS, [self] { self->poll(); });
  }
};

WebDurability::WebDurability(BrowserStorage& browser, FrameClock& clock)
    : browser_(browser), clock_(clock), alive_(std::make_shared<bool>(true)) {}

WebDurability::~WebDurability() = default;

void WebDurability::confirm(const std::string& path, bool removed, Completion done) {
  auto answer = [&](Error e) {
    if (done) done(e);
  };
  if (!browser_.on_web()) return answer(Error::OK);
  if (!browser_.persistent() || !browser_.has_indexed_db()) return answer(Error::ERR_UNAVAILABLE);
  const std::string prefix = browser_.mount() + "/";
  // With a mount of "/user" the prefix is "/user/": "/user/a.json" passes, while "/user2/a.json"
  // and "/user/" itself do not.
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
    return answer(Error::ERR_UNAVAILABLE);

  auto run = std::make_shared<Run>();
  run->browser = &browser_;
  run->clock = &clock_;
  run->owner = alive_;
  run->path = path;
  run->removed = removed;
  run->done = std::move(done);
  if (!removed) {
    // Since done now belongs to run, this error goes through finish, which copes with a database
    // not yet opened. An empty file is refused; IdbLookup::contents also returns an empty string
    // when a record has no contents, so the two could not be told apart.
    if (engine::read_file(path, run->expected) != Error::OK || run->expected.empty())
      return run->finish(Error::ERR_FILE_CANT_READ);
  }
  browser_.request_sync();
  run->deadline = clock_.now_seconds() + TIMEOUT_MS / 1000.0;
  run->db = browser_.open_database(browser_.mount());
  run->wait(run->db, &Run::opened);
}

WebDurability& WebDurability::desktop() {
  // Statics are destroyed in reverse order, so storage and clock outlive durability, which holds
  // references to both.
  static DesktopStorage storage;
  static ManualClock clock;
  static WebDurability durability(storage, clock);
  return durability;
}

}  // namespace framework
