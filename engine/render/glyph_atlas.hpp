// A growing single-channel bitmap that packs glyph images on shelves.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GlyphAtlas {
 public:
  // Starts at initial x initial pixels and doubles (height, then width) up to max x max.
  explicit GlyphAtlas(int initial_size = 512, int max_size = 4096);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height coverage bytes, top row first.
  const std::uint8_t* pixels() const { return pixels_.data(); }
  // Changes whenever the pixels or the size change; a renderer re-uploads only then.
  std::uint64_t revision() const { return revision_; }
  // Changes when the atlas is cleared, which forgets every placement made before.
  std::uint64_t generation() const { return generation_; }
  // Rows [dirty_top, dirty_bottom) changed since the last mark_clean() (empty when equal), so
  // an uploader can send only that band; growth and clearing mark every row.
  int dirty_top() const { return dirty_top_; }
  int dirty_bottom() const { return dirty_bottom_; }
  void mark_clean() { dirty_top_ = dirty_bottom_ = 0; }

  // Copies a w x h coverage bitmap (rows `stride` bytes apart) into free space, growing the
  // atlas when needed, and answers its top-left corner. A 1-pixel gap is kept around every image
  // so filtering never bleeds between neighbours. False when it does not fit even at the largest
  // size; the caller may clear() and try again.
  bool insert(int w, int h, const std::uint8_t* src, int stride, int& out_x, int& out_y);
  // Empties the atlas (size kept), bumping generation and revision.
  void clear();

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  bool place(int w, int h, int& out_x, int& out_y);
  bool grow();

  int width_, height_, max_size_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  std::uint64_t revision_ = 1;
  std::uint64_t generation_ = 1;
  int dirty_top_ = 0, dirty_bottom_ = 0;
  void mark_dirty(int top, int bottom);
};

}  // namespace engine
