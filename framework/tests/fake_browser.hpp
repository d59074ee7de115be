// A scripted browser for durability tests: syncs that land late, never, or requests that fail.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "framework/storage/browser_storage.hpp"

namespace framework::testing {

// All timing runs on the given ManualClock: syncs and database opening move on only as the test
// advances it. A test changes the script fields, runs the code and then reads the counters. Files
// go from the real directory at the mount path into persisted when a sync lands, and lookups
// answer from persisted, not from the disk.
class FakeBrowser : public BrowserStorage {
 public:
  static constexpr double NEVER = std::numeric_limits<double>::infinity();

  FakeBrowser(ManualClock& clock, std::string mount_dir)
      : clock_(clock), mount_(std::move(mount_dir)) {}

  // Script.
  bool web = true;
  bool persistent_fs = true;
  bool indexed_db = true;
  bool object_store = true;
  double sync_delay = 0.5;  // seconds until a sync reaches the database; NEVER for never
  double open_delay = 0.0;  // seconds until the database opens; NEVER for never
  bool open_fails = false;
  bool lookup_fails = false;

  // What happened.
  int syncs = 0;
  int opens = 0;
  int closes = 0;
  std::vector<std::pair<double, std::string>> lookups;  // time and path
  std::map<std::string, std::string> persisted;         // the FILE_DATA store: path -> contents

  bool on_web() const override { return web; }
  bool persistent() const override { return persistent_fs; }
  bool has_indexed_db() const override { return indexed_db; }
  std::string mount() const override { return mount_; }

  // Like the browser file system: the whole tree as it is now reaches the database later.
  void request_sync() override {
    ++syncs;
    // Infinity is handled here because this sync must never be scheduled. open_database needs no
    // such check: now plus infinity is a ready time that done() never reaches.
    if (sync_delay == NEVER) return;
    // The tree is copied at the moment of the request. With a delay of 0.5, a sync requested at
    // 1.0 lands at 1.5 with the contents of 1.0, so a file written at 1.2 needs another sync.
    // Landing replaces the whole map, which also drops files deleted before the request.
    auto tree = disk_tree();
    clock_.after(sync_delay, [this, tree] { persisted = tree; });
  }

  std::shared_ptr<BrowserDatabase> open_database(std::string_view name) override {
    ++opens;
    EXPECT_EQ(name, mount_);
    return std::make_shared<Database>(*this, clock_.now_seconds() + open_delay);
  }

 private:
  std::map<std::string, std::string> disk_tree() const {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // With a missing mount directory the error code is set and the loop is skipped, so the tree
    // comes out empty instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(mount_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string bytes;
      engine::read_file(it->path().string(), bytes);
      out[it->path().string()] = bytes;
    }
    return out;
  }

  // The answer is fixed when the lookup is created, so a sync that lands afterwards does not
  // change it.
  struct Lookup : BrowserLookup {
    bool fails;
    bool hit;
    std::string bytes;
    bool done() const override { return true; }
    bool failed() const override { return fails; }
    bool found() const override { return hit; }
    std::string contents() const override { return bytes; }
  };

  struct Database : BrowserDatabase {
    // The ready time is fixed at opening, while the failure and object store flags are read live
    // from the browser on each call.
    Database(FakeBrowser& b, double ready) : browser(b), ready_at(ready) {}
    FakeBrowser& browser;
    double ready_at;
    bool done() const override { return browser.clock_.now_seconds() >= ready_at; }
    bool failed() const override { return browser.open_fails; }
    bool has_object_store(std::string_view store) const override {
      return browser.object_store && store == FILE_STORE;
    }
    std::shared_ptr<BrowserLookup> lookup(std::string_view store, std::string_view key) override {
      EXPECT_EQ(store, FILE_STORE);
      browser.lookups.emplace_back(browser.clock_.now_seconds(), std::string(key));
      auto l = std::make_shared<Lookup>();
      l->fails = browser.lookup_fails;
      // Keys are full paths as disk_tree spells them, mount prefix included, so a lookup has to
      // use the same spelling to hit.
      auto it = browser.persisted.find(std::string(key));
      l->hit = it != browser.persisted.end();
      if (l->hit) l->bytes = it->second;
      return l;
    }
    void close() override { ++browser.closes; }
  };

  ManualClock& clock_;
  std::string mount_;
};

}  // namespace framework::testing
