// Stand-in for the screen the village books open at the town's mine mouth: the mountain
// expedition's book, replaced by its own subsystem.
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

// A plain book page: open passes the page and site to open_on, blocks the mouse and adds a Back
// button that closes the book through the scene, while _draw paints a dimmed ground with an empty
// card. The button's handler keeps a reference to the scene, which must therefore outlive it.
void StandInVillageBook::open(VillageScene& scene, const std::string& page_id, int at_site) {
  open_on(page_id, at_site);
  set_mouse_filter(engine::ui::MouseFilter::STOP);
  auto back = std::make_unique<engine::ui::Button>("Back");
  back->set_text(engine::tr("NAV_BACK"));
  back->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER_BOTTOM);
  // Measured from the bottom centre, the offsets give a button 120 wide and 40 high, 50 above the
  // edge.
  back->set_offset(engine::ui::SIDE_LEFT, -60);
  back->set_offset(engine::ui::SIDE_RIGHT, 60);
  back->set_offset(engine::ui::SIDE_TOP, -90);
  back->set_offset(engine::ui::SIDE_BOTTOM, -50);
  add_child(std::move(back))->pressed.connect([&scene] { scene.close_village_book(); });
  show();
}

void StandInVillageBook::_draw(engine::ui::Canvas& c) {
  const vec2 s = size();
  c.rect({{0, 0}, s}, Color::rgba8(0x1A141070));
  // Small windows shrink the card: at 700 by 500 it is 660 by 460, leaving 20 on each side.
  const vec2 card{std::min(760.0f, s.x - 40.0f), std::min(480.0f, s.y - 40.0f)};
  c.rect({0.5f * (s - card), card},
         engine::RectStyle{Color::rgb8(0xF0EAD7), 8.0f, 2.0f, Color::rgb8(0xA17744)});
}

}  // namespace vellmar
