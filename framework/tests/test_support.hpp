// Shared test helpers: a fresh user data folder per test, file peeks, fault and log capture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

namespace framework::testing {

// Points the user data folder at a new temporary folder for the test's lifetime.
class TempUserData {
 public:
  TempUserData() {
    auto base = std::filesystem::temp_directory_path() / "village-framework-tests";
    path = (base / (std::to_string(engine::process_id()) + "-" +
                    std::to_string(engine::micros_since_start())))
               .string();
    std::filesystem::create_directories(path);
    engine::set_user_data_dir(path);
  }
  ~TempUserData() {
    engine::set_file_fault(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

inline std::string slurp(const std::string& path) {
  std::string s;
  engine::read_file(path, s);
  return s;
}

// Every file of a folder with its bytes: compare before and after to prove nothing changed.
inline std::map<std::string, std::string> folder_state(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& name : engine::list_dir(dir)) out[name] = slurp(dir + "/" + name);
  return out;
}

// Fails file operations whose stage is `stage` and whose path ends with `suffix`.
inline void fail_files(std::string stage, std::string suffix,
                       engine::Error code = engine::Error::ERR_FILE_CANT_WRITE) {
  engine::set_file_fault([=](std::string_view s, const std::string& path) {
    return s == stage && path.ends_with(suffix) ? code : engine::Error::OK;
  });
}

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    engine::set_log_quiet(true);
    engine::set_log_sink(
        [this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() {
    engine::set_log_sink(nullptr);
    engine::set_log_quiet(false);
  }
  std::vector<std::string> lines;
};

}  // namespace framework::testing
