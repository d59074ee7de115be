// Developer log: tagged lines to stderr and the log file, with a test sink.
#include "engine/core/log.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/files.hpp"

namespace engine {

namespace {
// Sends each log line to as many as three places: stderr for warnings and errors unless the quiet
// flag is set, the log file while one is open, and a sink if one is installed. One shared state
// object holds the file, the sink and the flag, and its mutex guards each access to them. Lines
// logged before open_log_file or after close_log_file skip the file but can still reach the other
// two.
struct LogState {
  std::mutex m;
  std::FILE* file = nullptr;
  LogSink sink;
  bool quiet = false;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::INFO: return "INFO";
    case LogLevel::WARNING: return "WARNING";
    case LogLevel::ERROR: return "ERROR";
  }
  return "INFO";
}
}  // namespace

void open_log_file() {
  auto& s = state();
  std::lock_guard lock(s.m);
  // A second call must stop here: going on would rename the log still being written and lose its
  // open handle.
  if (s.file) return;
  std::string dir = user_path("logs");
  if (make_dirs(dir) != Error::OK) return;
  std::string path = dir + "/village.log";
  // Keep the previous run's log beside the new one.
  if (file_exists(path)) rename_file(path, dir + "/village.1.log");
  s.file = std::fopen(path.c_str(), "w");
}

void close_log_file() {
  auto& s = state();
  std::lock_guard lock(s.m);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void log_line(LogLevel level, std::string_view text) {
  auto& s = state();
  LogSink sink;
  {
    std::lock_guard lock(s.m);
    if (level != LogLevel::INFO && !s.quiet)
      std::fprintf(stderr, "%s: %.*s\n", level_name(level), int(text.size()), text.data());
    if (s.file) {
      std::fprintf(s.file, "%.3f %s: %.*s\n", micros_since_start() / 1e6, level_name(level),
                   int(text.size()), text.data());
      std::fflush(s.file);
    }
    // Copied under the lock but called after its release, so a sink that logs or replaces the sink
    // does not deadlock on the non-recursive mutex.
    sink = s.sink;
  }
  if (sink) sink(level, text);
}

void set_log_sink(LogSink sink) {
  auto& s = state();
  std::lock_guard lock(s.m);
  s.sink = std::move(sink);
}

void set_log_quiet(bool quiet) {
  auto& s = state();
  std::lock_guard lock(s.m);
  s.quiet = quiet;
}

}  // namespace engine
