// The build preview: the model of the building being placed, turned and tinted by whether it
// may stand there, and the pennant on the first bank of a bridge being laid.
#include <algorithm>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Shows the building being placed as a tinted ghost and marks where a bridge begins.
// _setup_preview makes both nodes once, hidden, and has to run before the others find anything to
// update. _sync_preview then shows, places and colours them from the world's tool state, with
// preview_key naming the model to use. _resolve_flag supplies the pennant's picture, which needs a
// renderer.
constexpr double QUARTER_TURN = std::numbers::pi / 2.0;
const engine::Color PREVIEW_OK{0.31f, 0.7f, 0.5f, 0.46f};
const engine::Color PREVIEW_BAD{0.83f, 0.31f, 0.23f, 0.46f};

}  // namespace

void VillageView::_setup_preview() {
  preview_paint = std::make_shared<engine::Material>();
  preview_paint->mode = engine::ShadingMode::UNSHADED;
  preview_paint->blend = engine::BlendMode::ALPHA;
  preview_paint->depth_write = false;
  // Ranks above the ground marks, which use 1, and below the pennant's 6.
  preview_paint->render_priority = 4;
  preview_paint->albedo = PREVIEW_OK;
  engine::Node3D p;
  p.kind = engine::Node3D::Kind::MESH;
  p.name = "BuildPreview";
  p.parent = root;
  // The override replaces the model's own materials, so changing the albedo of this one paint
  // tints the whole ghost.
  p.material_override = preview_paint;
  p.shadow = engine::ShadowCasting::OFF;
  p.layers = engine::LAYER_OVERLAYS;
  p.visible = false;
  preview = world3d.add(std::move(p));
  engine::Node3D f;
  f.kind = engine::Node3D::Kind::SPRITE;
  f.name = "BridgeFlag";
  f.parent = root;
  f.sprite.pixel_size = 0.009f;
  f.sprite.centered = false;
  f.sprite.offset = {-4.0f, 0.0f};
  f.sprite.depth_test = false;
  f.render_priority = 6;
  f.layers = engine::LAYER_OVERLAYS;
  f.shadow = engine::ShadowCasting::OFF;
  f.visible = false;
  bridge_flag = world3d.add(std::move(f));
}

void VillageView::_resolve_flag(engine::Renderer& renderer) {
  engine::Node3D* f = world3d.node(bridge_flag);
  // Textures belong to a renderer, so the picture is loaded again when another one is used. If
  // none is set yet, the next call tries again.
  if (!f || (f->sprite.texture && flag_renderer_ == &renderer)) return;
  flag_renderer_ = &renderer;
  f->sprite.texture = renderer.load_texture("assets/vellmar/hud/bridge_flag.svg");
  f->sprite.texture_width = 40;
  f->sprite.texture_height = 64;
}

// Relocating uses the name of the building being moved instead of the tool's. A bridge's length is
// part of its key, so one over three cells becomes bridge_span_3 with variant 3. `variant` may be
// null if only the key is wanted.
std::string VillageView::preview_key(const World& world, int* variant) {
  const std::string kind = world.preview_tool == "relocate" && !world.relocate_kind.empty()
                               ? world.relocate_kind
                               : world.preview_tool;
  int v = 0;
  std::string key;
  if (kind == "water_pestle" || kind == "irrigator") {
    key = kind + "_preview";
    v = -1;  // with the moving parts
  } else if (kind == "bridge" || kind == "arch") {
    v = int(world.preview_cells.size());
    key = kind + "_span_" + std::to_string(v);
  } else if (kind == "warehouse" && world.preview_granary) {
    v = VillageMesh::GRANARY_VARIANT;
    key = kind + "_1_" + std::to_string(v);
  } else {
    key = kind + "_1";
  }
  if (variant) *variant = v;
  return key;
}

void VillageView::_sync_preview() {
  engine::Node3D* p = world3d.node(preview);
  if (!p) return;
  const World& w = *world_;
  // 15. The pennant on the first bank of a bridge being laid.
  if (engine::Node3D* f = world3d.node(bridge_flag)) {
    f->visible = w.bridge_start >= 0;
    if (f->visible) {
      const Cell c = Land::cell(w.bridge_start);
      const MapPoint at{double(c.x), double(c.y)};
      world3d.set_transform(
          bridge_flag,
          engine::translation({float(at.x), float(actor_height(at) + 0.15), float(at.y)}));
    }
  }
  // The test for empty cells also protects preview_cells.front() further down.
  p->visible = w.ghost_visible && !w.preview_tool.empty() && !w.preview_cells.empty();
  if (!p->visible) return;
  const Village& v = *w.sim;
  const std::string kind =
      w.preview_tool == "relocate" && !w.relocate_kind.empty() ? w.relocate_kind : w.preview_tool;
  int variant = 0;
  const std::string key = preview_key(w, &variant);
  p->mesh = surface(key, kind, 1, variant);
  const engine::Vec3 g = grid_point({float(w.ghost_position.x), float(w.ghost_position.y)});
  double h = 0.0;
  // A farm is set just above the bed height; other kinds stay at height 0.
  if (kind == "farm" && terrain_built_) h = terrain->bed_height({g.x, g.z}) + 0.003;
  const int first = w.preview_cells.front();
  double yaw = w.preview_rotated ? QUARTER_TURN : 0.0;
  if (kind == "market") {
    // The remainder turns a quarter lot into the number of its cell and leaves a whole cell's
    // number as it is.
    yaw = v.dock_turn(first % Land::CELL_COUNT) * QUARTER_TURN;
  } else if (kind == "water_pestle" || kind == "irrigator") {
    // A negative answer from bank_turn counts as no turn.
    yaw = std::max(0, Homestead::bank_turn(v, first % Land::CELL_COUNT)) * QUARTER_TURN;
  } else if (kind == "bridge" || kind == "arch") {
    // Bridges follow the direction they are laid in and ignore the player's rotation.
    yaw = w.bridge_vertical ? QUARTER_TURN : 0.0;
  }
  // A farm on a quarter lot is drawn at half width and depth, but at full height.
  const float across = kind == "farm" && first >= Land::CELL_COUNT ? 0.5f : 1.0f;
  // Read from the inside out: the model is scaled, then turned about its own origin, then moved
  // into place. Another order would swing it away from its lot.
  world3d.set_transform(
      preview, engine::multiply(engine::translation({g.x, float(h), g.z}),
                                engine::multiply(engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f}),
                                                 engine::scaling({across, 1.0f, across}))));
  preview_paint->albedo = w.preview_ok ? PREVIEW_OK : PREVIEW_BAD;
}

}  // namespace vellmar
