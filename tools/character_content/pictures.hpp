// The figure's pictures: the face's four mouth frames, the default iris, the three iris
// patterns (as SVG text the build rasterises) and the print on the hood's back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace character_content {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Four frames side by side (rest, smile, speak, surprise) over the face's skin and cheeks.
Picture mouth_atlas();
// The authored eye: sclera, a warm brown iris, pupil and a catch light.
Picture default_iris();
Picture hood_back_print();
// iris 1..3: "ripple", "ring", "star".
std::string iris_svg(int pattern);

}  // namespace character_content
