// The restaurant sign's glyph: the outline of "食" in the brush face, read from the font file
// (no GL needed), its curves flattened, its holes bridged and its area cut into flat triangles.
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/font_files.hpp"
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/kit/glyph_triangulation.hpp"

namespace vellmar::OccupationalModels {

namespace {

constexpr char32_t GLYPH = U'\u98DF';  // 食
constexpr float FONT_SIZE = 96.0f;     // pixels per em
constexpr float CURVE_STEP = 0.5f;     // pixels along the chord between flattened points
constexpr float FIT = 0.46f;           // the larger side of the glyph, in map units

// Parameter step of a curve: about CURVE_STEP pixels along its chord, from 2 to 100 pieces.
float _step(glm::vec2 from, glm::vec2 to) {
  return std::clamp(CURVE_STEP / std::max(1e-6f, glm::length(to - from)), 0.01f, 0.5f);
}

// The whole font file in one buffer sized up front (the face is some 16 MB: growing a buffer
// piece by piece costs more than the glyph itself).
bool _read(const std::string& path, std::vector<unsigned char>& out) {
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(std::size_t(size));
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  return ok;
}

// The glyph's contours in pixels, y up; empty when the brush face cannot be read.
std::vector<std::vector<glm::vec2>> _contours() {
  // The interface's handwriting style draws with the brush face; the sign shares it.
  const std::string path =
      engine::find_font_file(engine::font_source(engine::FontFace::BRUSH).file);
  std::vector<unsigned char> data;
  if (!_read(path, data)) {
    engine::log_error("SIGN_INK: the brush face cannot be read; the sign stays blank");
    return {};
  }
  const unsigned char* bytes = data.data();
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&info, bytes, offset)) {
    engine::log_error("SIGN_INK: the brush face is not a font; the sign stays blank");
    return {};
  }
  const int glyph = stbtt_FindGlyphIndex(&info, int(GLYPH));
  stbtt_vertex* shape = nullptr;
  const int count = glyph > 0 ? stbtt_GetGlyphShape(&info, glyph, &shape) : 0;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, FONT_SIZE);
  std::vector<std::vector<glm::vec2>> contours;
  glm::vec2 pen(0.0f);
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = shape[i];
    const glm::vec2 to(float(v.x) * scale, float(v.y) * scale);
    if (v.type == STBTT_vmove) {
      contours.emplace_back();
      contours.back().push_back(to);
    } else if (!contours.empty()) {
      std::vector<glm::vec2>& ring = contours.back();
      if (v.type == STBTT_vcurve) {
        const glm::vec2 c(float(v.cx) * scale, float(v.cy) * scale);
        const float step = _step(pen, to);
        for (float t = step; t < 1.0f; t += step) {
          const float u = 1.0f - t;
          ring.push_back(u * u * pen + 2.0f * u * t * c + t * t * to);
        }
      } else if (v.type == STBTT_vcubic) {
        const glm::vec2 c0(float(v.cx) * scale, float(v.cy) * scale);
        const glm::vec2 c1(float(v.cx1) * scale, float(v.cy1) * scale);
        const float step = _step(pen, to);
        for (float t = step; t < 1.0f; t += step) {
          const float u = 1.0f - t;
          ring.push_back(u * u * u * pen + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 +
                         t * t * t * to);
        }
      }
      ring.push_back(to);
    }
    pen = to;
  }
  if (shape) stbtt_FreeShape(&info, shape);
  return contours;
}

std::vector<glm::vec2> _ink() {
  std::vector<glm::vec2> points = triangulate_outline(_contours());
  if (points.empty()) return points;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 centre = (lo + hi) * 0.5f;
  const float scale = FIT / std::max(0.01f, std::max(hi.x - lo.x, hi.y - lo.y));
  for (glm::vec2& p : points) p = (p - centre) * scale;
  return points;
}

}  // namespace

const std::vector<glm::vec2>& sign_ink() {
  static const std::vector<glm::vec2> ink = _ink();
  return ink;
}

}  // namespace vellmar::OccupationalModels
