// Shelf packing: each shelf is a row as tall as its first image (plus a little slack); images go
// left to right, a new shelf opens below the last one.
#include "engine/render/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int GAP = 1;
}

GlyphAtlas::GlyphAtlas(int initial_size, int max_size)
    : width_(initial_size), height_(initial_size), max_size_(std::max(max_size, initial_size)) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  mark_dirty(0, height_);
}

void GlyphAtlas::mark_dirty(int top, int bottom) {
  if (dirty_top_ == dirty_bottom_) {
    dirty_top_ = top, dirty_bottom_ = bottom;
  } else {
    dirty_top_ = std::min(dirty_top_, top), dirty_bottom_ = std::max(dirty_bottom_, bottom);
  }
}

bool GlyphAtlas::insert(int w, int h, const std::uint8_t* src, int stride, int& out_x, int& out_y) {
  if (w < 0 || h < 0) return false;
  if (w + GAP > max_size_ || h + GAP > max_size_) return false;
  while (!place(w, h, out_x, out_y)) {
    if (!grow()) return false;
  }
  for (int row = 0; row < h; ++row) {
    std::memcpy(&pixels_[static_cast<std::size_t>(out_y + row) * width_ + out_x],
                src + static_cast<std::size_t>(row) * stride, static_cast<std::size_t>(w));
  }
  mark_dirty(out_y, out_y + h);
  ++revision_;
  return true;
}

bool GlyphAtlas::place(int w, int h, int& out_x, int& out_y) {
  const int need_w = w + GAP, need_h = h + GAP;
  // The shortest shelf that takes the image without wasting more than a third of its height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height >= need_h && s.used + need_w <= width_ && s.height * 2 <= need_h * 3 &&
        (!best || s.height < best->height)) {
      best = &s;
    }
  }
  if (!best) {
    const int top = shelves_.empty() ? GAP : shelves_.back().y + shelves_.back().height;
    // A little slack so glyphs of one size with different heights share a shelf.
    const int shelf_h = need_h + need_h / 8;
    if (top + shelf_h > height_ || need_w + GAP > width_) {
      if (top + need_h > height_ || need_w + GAP > width_) return false;
      shelves_.push_back({top, need_h, GAP});
    } else {
      shelves_.push_back({top, shelf_h, GAP});
    }
    best = &shelves_.back();
  }
  out_x = best->used;
  out_y = best->y;
  best->used += need_w;
  return true;
}

bool GlyphAtlas::grow() {
  int new_w = width_, new_h = height_;
  if (height_ < width_) {
    new_h = height_ * 2;
  } else {
    new_w = width_ * 2;
  }
  if (new_w > max_size_ || new_h > max_size_) {
    if (height_ * 2 <= max_size_) {
      new_w = width_, new_h = height_ * 2;
    } else {
      return false;
    }
  }
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(new_w) * new_h, 0);
  for (int row = 0; row < height_; ++row) {
    std::memcpy(&grown[static_cast<std::size_t>(row) * new_w],
                &pixels_[static_cast<std::size_t>(row) * width_], static_cast<std::size_t>(width_));
  }
  pixels_ = std::move(grown);
  width_ = new_w;
  height_ = new_h;
  mark_dirty(0, height_);
  ++revision_;
  return true;
}

void GlyphAtlas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelves_.clear();
  mark_dirty(0, height_);
  ++revision_;
  ++generation_;
}

}  // namespace engine
