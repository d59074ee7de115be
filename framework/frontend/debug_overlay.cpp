// Building the debug statistics overlay.
#include "framework/frontend/debug_overlay.hpp"

#include <memory>
#include <string>

#include "engine/scene/timer.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/label.hpp"

namespace framework {

// Builds a layer holding a label and a repeating timer, fills the label from the statistics at
// once and hands the layer to the parent, which owns it from then on. On each timeout the timer
// refreshes the statistics and copies their text into the label.
engine::ui::CanvasLayer* add_debug_overlay(engine::Node& parent, DebugStats& stats) {
  using namespace engine::ui;
  auto layer = std::make_unique<CanvasLayer>(std::string(DebugStats::NAME), DebugStats::LAYER);
  layer->set_process_mode(engine::ProcessMode::ALWAYS);

  auto text = std::make_unique<Label>("Stats");
  text->set_auto_translate(false);  // figures, not a translation key
  text->set_mouse_filter(MouseFilter::IGNORE);
  text->set_position({DebugStats::LABEL_X, DebugStats::LABEL_Y});
  text->add_theme_font_size_override("font_size", DebugStats::FONT_SIZE);
  text->add_theme_constant_override("outline_size", DebugStats::OUTLINE_SIZE);
  const float* o = DebugStats::OUTLINE_COLOR;
  text->add_theme_color_override("font_outline_color", {o[0], o[1], o[2], o[3]});
  // Light letters, so the dark outline reads on paper and on the night-time village alike.
  text->add_theme_color_override("font_color", engine::WHITE);
  text->set_text(stats.text());

  auto timer = std::make_unique<engine::Timer>("Refresh");
  timer->set_wait_time(DebugStats::REFRESH_SECONDS);
  timer->set_ignore_time_scale(true);
  timer->set_autostart(true);
  // The plain pointer is taken before the label is moved into the layer and stays valid because
  // only ownership moves. Connecting through the label's own tracker ties the callback to the
  // label's lifetime.
  Label* shown = text.get();
  timer->timeout.connect(shown->tracker(), [&stats, shown] {
    stats.refresh();
    shown->set_text(stats.text());
  });

  layer->add_child(std::move(text));
  layer->add_child(std::move(timer));
  return parent.add_child(std::move(layer));
}

}  // namespace framework
