// Font file lookup: resource folder, then the usual Linux font folders.
#include "engine/render/font_files.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/resources.hpp"

namespace engine {

// Names the file and family behind each face, and finds a font file by its exact name. Packaged
// resources win, then the user's folders under HOME, then the system ones. Results are not cached
// here; FontLibrary::file keeps the outcome.
FontSource font_source(FontFace face) {
  switch (face) {
    case FontFace::SANS:
      return {"NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"};
    case FontFace::SERIF:
      return {"NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC"};
    case FontFace::BRUSH:
      return {"LXGWWenKai-Regular.ttf", ""};
  }
  return {};
}

std::string find_font_file(std::string_view file_name) {
  // The walk below compares bare file names, so a name with a folder in it is turned away.
  if (file_name.empty() || file_name.find('/') != std::string_view::npos) return {};
  std::string packaged = resource_file(std::string("fonts/") + std::string(file_name));
  if (!packaged.empty()) return packaged;

  std::vector<std::filesystem::path> roots;
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    roots.emplace_back(std::filesystem::path(home) / ".fonts");
  }
  roots.emplace_back("/usr/local/share/fonts");
  roots.emplace_back("/usr/share/fonts");
  std::error_code ec;
  for (const auto& root : roots) {
    // Folders like /usr/share/fonts/opentype/noto: up to two levels below the root.
    auto it = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // Depth counts from 0 inside the root: opentype/noto/x.ttc is at depth 2 and is still
      // checked, but a folder at depth 2 is not entered.
      if (it.depth() >= 2) it.disable_recursion_pending();
      if (it->path().filename() == file_name && it->is_regular_file(ec)) {
        return it->path().string();
      }
    }
    // An error, such as a missing root, ends only that root's walk.
    ec.clear();
  }
  return {};
}

}  // namespace engine
