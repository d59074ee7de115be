// PNG encode and decode through stb_image_write and stb_image.
#include "engine/render/image.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/files.hpp"

namespace engine {

// Converts between an Image and PNG bytes held in memory, leaving the disk to the file helpers.
// Saving encodes the whole picture before it makes a folder or file, so a failed encode leaves
// neither behind. Loading assigns to the output only once the decode has succeeded.
Error save_png(const std::string& path, const Image& image) {
  // The encoder reads width * height * 4 bytes without knowing the vector's length: a 2 x 3 image
  // must hold exactly 24.
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return Error::ERR_INVALID_PARAMETER;
  }
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    return Error::ERR_FILE_CANT_WRITE;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    if (const Error made = make_dirs(parent.string()); made != Error::OK) return made;
  }
  return write_file_atomic(path, png);
}

Error load_png(const std::string& path, Image& out) {
  std::string bytes;
  if (const Error e = read_file(path, bytes); e != Error::OK) return e;
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand grey or RGB files to four channels, whatever `channels` reports.
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return Error::ERR_FILE_CORRUPT;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return Error::OK;
}

}  // namespace engine
