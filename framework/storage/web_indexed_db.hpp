// The browser's side of the durability check: IDBFS's indexed database, read through JavaScript.
#pragma once

#include <functional>
#include <memory>

#include "framework/storage/browser_storage.hpp"

namespace framework {

#if defined(__EMSCRIPTEN__)
class IndexedDbStorage final : public BrowserStorage {
 public:
  // `persistent`: the per-user folder was loaded from a working indexed database. `sync` starts
  // copying the folder's changes to it (the platform's IDBFS synchronisation).
  IndexedDbStorage(bool persistent, std::function<void()> sync)
      : persistent_(persistent), sync_(std::move(sync)) {}

  bool on_web() const override { return true; }
  bool persistent() const override { return persistent_; }
  bool has_indexed_db() const override;
  void request_sync() override {
    if (sync_) sync_();
  }
  std::shared_ptr<BrowserDatabase> open_database(std::string_view name) override;

 private:
  bool persistent_;
  std::function<void()> sync_;
};

// Whether a request of the durability check (a database opening or a lookup) still waits for the
// browser's answer. The browser answers only between the page's animation frames.
bool indexed_db_request_pending();
#endif

}  // namespace framework
