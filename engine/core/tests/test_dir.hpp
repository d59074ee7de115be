// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/files.hpp"

// Creates a folder named from the process id and a microsecond count, and deletes it with its
// contents on destruction.
struct TempDir {
  std::string path;
  TempDir() {
    auto base = std::filesystem::temp_directory_path() / "village-tests";
    path = (base / (std::to_string(engine::process_id()) + "-" +
                    std::to_string(engine::micros_since_start())))
               .string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // With an error code, a failed removal cannot throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
