// The small drawn pictures of fishing tackle on the tackle shop's cards: a bowl of bait, the wide
// float and the steady float, painted with vector shapes on a 32-unit grid at any size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/types.hpp"
#include "engine/ui/control.hpp"

namespace vellmar {

class TackleIcon : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  // The design grid every picture is drawn on, and the least size the control asks for.
  static constexpr float GRID = 32.0f;

  // One shape of a picture, in the control's pixels: a filled disc (`points` its centre), a
  // filled polygon, a stroke through `points` (closed back to the first when `closed`), or an
  // arc about `points[0]` from `from` to `to` radians in `segments` pieces.
  struct Shape {
    enum Kind { DISC, POLYGON, STROKE, ARC } kind = DISC;
    std::vector<vec2> points;
    float radius = 0.0f, width = 0.0f;
    float from = 0.0f, to = 0.0f;
    int segments = 0;
    bool closed = false;
    engine::Color color;
  };

  // "bait", "wide" or "steady"; any other kind draws nothing.
  explicit TackleIcon(std::string kind = "bait");
  const std::string& kind() const { return kind_; }

  // The picture of `kind` for a control of `size`, in drawing order (later shapes cover earlier
  // ones): the design grid scaled by min(w, h) / 32 about the centre.
  static std::vector<Shape> shapes(std::string_view kind, vec2 size);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  std::string kind_;
};

}  // namespace vellmar
