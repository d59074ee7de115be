// The floor's sky: the village's daylight studio and moon over a fresh environment, and a new
// rain-and-snow field, made on every floor entry (the clock and the weather then drive them).
#include "engine/render/material.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

void RangeExpedition::_set_up_sky() {
  if (!viewport3 || !paints) return;
  engine::World& w = viewport3->world;
  w.environment = engine::Environment{};
  w.lights.assign(2, engine::DirectionalLight{});
  VillageLighting::studio(w.environment, sun());
  VillageLighting::add_moon(moon(), sun());
  if (!shafts) shafts = paints->post("sun_shafts");
  if (!rain.paint) {
    rain.paint = paints->program("rain");
    rain.paint->blend = engine::BlendMode::ALPHA;
    rain.paint->depth_write = false;
    rain.paint->cull = engine::CullMode::NONE;
  }
  // The old field went with the old floor's root; a dry one stands under the new root.
  rain.visible = false;
  rain.drawn = 0;
  rain.build(w, world, rain.paint);
  rain_time = 0.0;
}

}  // namespace vellmar
