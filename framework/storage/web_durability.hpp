// Waits until a file has reached the browser's persistent storage (immediately OK off the web).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/error.hpp"

namespace framework {

class BrowserStorage;
class FrameClock;

// Receives the result of an awaited operation. Off the web it is called before the operation
// returns; on the web, on a later frame.
using Completion = std::function<void(engine::Error)>;

class WebDurability {
 public:
  static constexpr int TIMEOUT_MS = 8000;
  static constexpr double POLL_SECONDS = 0.08;

  // Both must outlive every confirmation this object starts.
  WebDurability(BrowserStorage& browser, FrameClock& clock);
  ~WebDurability();
  WebDurability(const WebDurability&) = delete;
  WebDurability& operator=(const WebDurability&) = delete;

  // Confirms that the file at `path` is in the browser's persistent store with its current bytes
  // (or absent when `removed`). OK off the web. ERR_UNAVAILABLE when the file system is not
  // persistent, there is no indexed database or `path` lies outside the mount; ERR_FILE_CANT_READ
  // when the file to confirm is missing or empty; ERR_FILE_CANT_OPEN when the database does not
  // open within TIMEOUT_MS; ERR_FILE_CANT_WRITE when the bytes do not arrive by then.
  // A confirmation still running when this object is destroyed never completes.
  void confirm(const std::string& path, bool removed, Completion done);

  BrowserStorage& browser() { return browser_; }
  FrameClock& clock() { return clock_; }

  // The process-wide instance for desktop builds: confirms at once.
  static WebDurability& desktop();

 private:
  struct Run;
  BrowserStorage& browser_;
  FrameClock& clock_;
  std::shared_ptr<bool> alive_;
};

}  // namespace framework
