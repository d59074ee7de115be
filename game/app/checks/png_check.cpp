// Checks a screenshot the program wrote: it exists, decodes, has the expected size and is not
// blank (several colours, with both light paper and dark ink present), and if asked not the same
// picture as another screenshot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/image.hpp"

int main(int argc, char** argv) {
  // At least 1 / LIGHT_SHARE of the pixels must be light and 1 / DARK_SHARE dark (4 and 200 when
  // not given; screens dimmed behind a card pass larger numbers). With UNLIKE, the picture must
  // differ from that screenshot in at least half its pixels (a screen left showing fails).
  if (argc < 4 || argc > 7) {
    std::fprintf(stderr,
                 "usage: png_check FILE WIDTH HEIGHT [LIGHT_SHARE [DARK_SHARE [UNLIKE]]]\n");
    return 2;
  }
  engine::Image img;
  if (engine::load_png(argv[1], img) != engine::Error::OK) {
    std::fprintf(stderr, "png_check: %s is missing or not a PNG\n", argv[1]);
    return 1;
  }
  if (img.width != std::atoi(argv[2]) || img.height != std::atoi(argv[3])) {
    std::fprintf(stderr, "png_check: %s is %dx%d\n", argv[1], img.width, img.height);
    return 1;
  }
  std::set<std::uint32_t> colours;
  int light = 0, dark = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      const int sum = p[0] + p[1] + p[2];
      light += sum > 600;
      dark += sum < 150;
    }
  }
  const int area = img.width * img.height;
  const int light_share = argc >= 5 ? std::max(1, std::atoi(argv[4])) : 4;
  const int dark_share = argc >= 6 ? std::max(1, std::atoi(argv[5])) : 200;
  if (colours.size() < 16 || light < area / light_share || dark < area / dark_share) {
    std::fprintf(stderr, "png_check: %s looks blank (%zu colours, %d light, %d dark pixels)\n",
                 argv[1], colours.size(), light, dark);
    return 1;
  }
  if (argc >= 7) {
    engine::Image other;
    if (engine::load_png(argv[6], other) != engine::Error::OK || other.width != img.width ||
        other.height != img.height) {
      std::fprintf(stderr, "png_check: %s is missing or not the same size\n", argv[6]);
      return 1;
    }
    int same = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* a = img.pixel(x, y);
        const std::uint8_t* b = other.pixel(x, y);
        same += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
      }
    if (same * 2 >= area) {
      std::fprintf(stderr, "png_check: %s shows the same picture as %s (%d of %d pixels)\n",
                   argv[1], argv[6], same, area);
      return 1;
    }
  }
  std::printf("png_check: %s ok (%zu colours)\n", argv[1], colours.size());
  return 0;
}
