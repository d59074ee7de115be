// Containers: controls that place their children (boxes, grids, margins, centring, a panel
// behind them, scrolling).
#pragma once

#include "engine/ui/control.hpp"

namespace engine::ui {

class Container : public Control {
 public:
  explicit Container(std::string name = {});
  std::vector<std::string_view> theme_types() const override { return {"Container"}; }

 protected:
  // The visible control children a container places.
  std::vector<Control*> _placed_children() const;
  // Places `child` in `rect`, honouring its size flags (fill, or shrink to begin/centre/end).
  static void _fit_child(Control* child, const Rect2& rect);
};

enum class BoxAlign { BEGIN, CENTER, END };

class BoxContainer : public Container {
 public:
  BoxContainer(std::string name, bool vertical);
  std::vector<std::string_view> theme_types() const override {
    return {vertical_ ? "VBoxContainer" : "HBoxContainer", "BoxContainer"};
  }
  bool vertical() const { return vertical_; }
  void set_alignment(BoxAlign a) { align_ = a; }

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;

 private:
  bool vertical_;
  BoxAlign align_ = BoxAlign::BEGIN;
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = {}) : BoxContainer(std::move(name), true) {}
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = {}) : BoxContainer(std::move(name), false) {}
};

// Lays its children out left to right at their minimum sizes and starts a new row when the next
// one would pass its width; its minimum height is that of the rows at its current width. The
// constants "h_separation" (between the children of a row) and "v_separation" (between rows)
// space them, each "separation" where it is not given.
class HFlowContainer : public Container {
 public:
  explicit HFlowContainer(std::string name = {}) : Container(std::move(name)) {}
  std::vector<std::string_view> theme_types() const override {
    return {"HFlowContainer", "HBoxContainer"};
  }

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;

 private:
  // The rectangles of the children at `width`; the rows' total height in `height`.
  std::vector<Rect2> _rows(float width, float& height) const;
  float _gap(std::string_view name) const;
};

class GridContainer : public Container {
 public:
  explicit GridContainer(std::string name = {}, int columns = 2)
      : Container(std::move(name)), columns_(columns) {}
  std::vector<std::string_view> theme_types() const override { return {"GridContainer"}; }
  void set_columns(int columns);
  int columns() const { return columns_; }

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;

 private:
  void _measure(std::vector<float>& widths, std::vector<float>& heights) const;
  int columns_;
};

// Insets its children by the constants "margin_left", "margin_top", "margin_right" and
// "margin_bottom".
class MarginContainer : public Container {
 public:
  explicit MarginContainer(std::string name = {}) : Container(std::move(name)) {}
  std::vector<std::string_view> theme_types() const override { return {"MarginContainer"}; }
  void set_margins(float left, float top, float right, float bottom);

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;
};

// Centres each child at its minimum size.
class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = {}) : Container(std::move(name)) {}

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;
};

// Draws its "panel" style box and places its children inside the box's content margins.
class PanelContainer : public Container {
 public:
  explicit PanelContainer(std::string name = {});
  std::vector<std::string_view> theme_types() const override { return {"PanelContainer"}; }

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;
  void _draw(Canvas& canvas) override;
};

// Shows one child through its rectangle (inside the content margins of its "panel" style box,
// which it draws behind), scrolled by the wheel, a drag of the bar or the keys of
// its focused children.
class ScrollContainer : public Container {
 public:
  explicit ScrollContainer(std::string name = {});
  std::vector<std::string_view> theme_types() const override { return {"ScrollContainer"}; }
  float scroll_vertical() const { return scroll_.y; }
  void set_scroll_vertical(float value);
  float scroll_horizontal() const { return scroll_.x; }
  void set_scroll_horizontal(float value);
  // The largest scroll, per axis.
  vec2 max_scroll() const;
  void set_horizontal_enabled(bool on) { horizontal_ = on; }
  bool horizontal_enabled() const { return horizontal_; }
  // Off: the content is fitted to the visible height and never scrolls (it may scroll itself).
  void set_vertical_enabled(bool on);
  bool vertical_enabled() const { return vertical_; }
  // Scrolls so that `descendant` is inside the visible rectangle (on each enabled axis).
  void ensure_visible(const Control* descendant);
  // Brings `control` into view in every scroll container around it, innermost first.
  static void reveal(const Control* control);

 protected:
  vec2 _minimum_size() const override;
  void _layout_children() override;
  void _draw(Canvas& canvas) override;
  void _gui_input(InputEvent& event) override;

 private:
  Control* _content() const;
  // Where the content is shown: inside the "panel" style box's content margins.
  Rect2 _inner() const;
  vec2 scroll_{0.0f};
  bool horizontal_ = false;
  bool vertical_ = true;
  bool dragging_bar_ = false;
};

}  // namespace engine::ui
