// RGBA8 images in memory and PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/error.hpp"

namespace engine {

// Pixels row by row, top row first, 4 bytes (R, G, B, A) each.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Writes a PNG, creating the parent folders; replaces the file atomically so a reader never sees
// half a picture. ERR_INVALID_PARAMETER for an empty image, ERR_FILE_CANT_WRITE on failure.
Error save_png(const std::string& path, const Image& image);
// Reads a PNG as RGBA8. ERR_FILE_NOT_FOUND, ERR_FILE_CORRUPT when it does not decode.
Error load_png(const std::string& path, Image& out);

}  // namespace engine
