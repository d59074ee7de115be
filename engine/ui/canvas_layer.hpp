// A drawing layer: controls below it draw (and take input) above those of lower layers.
#pragma once

#include "engine/scene/node.hpp"

namespace engine::ui {

class CanvasLayer : public Node {
 public:
  explicit CanvasLayer(std::string name = "CanvasLayer", int layer = 1)
      : Node(std::move(name)), layer_(layer) {}
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  bool visible() const { return visible_; }
  void set_visible(bool visible) { visible_ = visible; }

 private:
  int layer_;
  bool visible_ = true;
};

}  // namespace engine::ui
