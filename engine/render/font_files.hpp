// Where the font files are: packaged "fonts/..." resources first, then the system font folders.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/font.hpp"

namespace engine {

struct FontSource {
  std::string file;       // file name, e.g. "NotoSansCJK-Regular.ttc"
  std::string face_name;  // family inside a collection, e.g. "Noto Sans CJK SC"; empty: first
};

// The file and face each of the game's faces is drawn with.
FontSource font_source(FontFace face);

// Full path of a font file: the resource "fonts/<file_name>" when packaged, else the first match
// in the system font folders (searched one level deep). Empty when nowhere to be found.
std::string find_font_file(std::string_view file_name);

}  // namespace engine
