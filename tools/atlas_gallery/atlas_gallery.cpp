// Shows the regional map's atlas with its ink layer over a new village, for screenshots: the
// whole region at zoom 1 or the village and the coast road at zoom 3, with a walking route, a
// quest goal and the player, optionally in pad mode; or the market town at zoom 3, its houses.
//
//   atlas_gallery --offscreen --window 1280x720 --lang zh_CN|en --zoom=1|3 [--pad] [--town]
//                 --screenshot F.png
#include <cstdio>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/map/atlas_labels.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::ui::vec2;
using vellmar::view::RegionalAtlas;

class Gallery final : public engine::FrameClient {
 public:
  Gallery(engine::Platform& platform, float zoom, bool town_view)
      : platform_(platform),
        materials_(*platform.renderer()),
        atlas_(
            materials_,
            [&platform](int w, int h, const std::vector<std::uint8_t>& rgba) {
              return platform.renderer()->create_texture(w, h, rgba.data());
            },
            [&platform](const std::string& path) {
              return platform.renderer()->load_texture(path);
            }),
        village_(1),
        zoom_(zoom),
        town_(town_view) {
    // The labels are laid out as the game lays its pages out: at its design size, scaled to the
    // window.
    game::use_game_scaling(gui_);
    platform.renderer()->set_global("village_leaf_tint",
                                    engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
    atlas_.build({&village_, village_models(), nullptr, 2});
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    auto labels = std::make_unique<vellmar::AtlasLabels>();
    labels->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    labels_ = root->add_child(std::move(labels));
    tree_.root()->add_child(std::move(root));
    host_.landmarks = atlas_.places;
    host_.location = engine::tr("PIN_VELLMAR");
    host_.zoom = zoom_;
    const engine::NodeId v = atlas_.village, c = atlas_.coast, town = atlas_.city;
    host_.player = atlas_.world_point(
        v, {float(village_.player["x"].get<double>()), float(village_.player["y"].get<double>())});
    // The route from the village to the fort gate down the coast road.
    for (const engine::Vec2 p :
         {engine::Vec2{4.0f, 9.0f}, {6.0f, 24.0f}, {4.0f, 40.0f}, {3.5f, 48.35f}})
      host_.route.push_back(atlas_.world_point(v, p));
    for (float z = -41.0f; z <= -5.0f; z += 4.0f)
      host_.route.push_back(atlas_.world_point(c, {float(vellmar::Coast::path_x(z)), z}));
    host_.goal =
        vellmar::AtlasGoal{"city", engine::tr("PIN_DONGSHAN_MINE"), {55.0f, -8.0f}, std::nullopt};
    host_.goal_point = atlas_.world_point(town, {55.0f, -8.0f});
    labels_->set_atlas(&host_);
  }

  // The buildings as the village view shows them: each kind's kit model on its lot.
  std::vector<RegionalAtlas::Model> village_models() {
    std::vector<RegionalAtlas::Model> out;
    for (const auto& [key, record] : village_.houses.items()) {
      const int site = std::stoi(key);
      const std::string kind = engine::get_text(record, "kind");
      const vellmar::Extent size = village_.lot_size(site, kind);
      vellmar::MapPoint at = vellmar::Land::lot_point(site);
      if (site < vellmar::Land::CELL_COUNT)
        at = {at.x + (size.w - 1) / 2.0, at.y + (size.h - 1) / 2.0};
      out.push_back({materials_.mesh(vellmar::VillageMesh::make(
                         kind, int(engine::get_int(record, "level", 1)))),
                     engine::translation({float(at.x), 0.0f, float(at.y)}), nullptr});
    }
    return out;
  }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    gui_.layout();
    // Zoomed in, the map centres on the village (or the town's main street); out, on the whole
    // footprint.
    engine::Camera cam = atlas_.camera;
    const engine::Vec3 focus = town_          ? atlas_.world_point(atlas_.city, {46.0f, 40.0f})
                               : zoom_ > 1.5f ? host_.player
                                              : atlas_.center;
    const engine::Vec3 offset = cam.position - cam.target;
    cam.target = focus;
    cam.position = focus + offset;
    cam.ortho_height = atlas_.fit_height({float(width), float(height)}) / zoom_;
    host_.camera = cam;
    host_.view_size = {float(width), float(height)};
    labels_->redraw();
    renderer.clear(atlas_.world.environment.background);
    renderer.render_world(atlas_.world, cam);
    list_.clear();
    gui_.draw(list_);
    const vec2 o = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {o.x, o.y}});
  }

 private:
  void fit() {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }

  engine::Platform& platform_;
  vellmar::view::ModelMaterials materials_;
  RegionalAtlas atlas_;
  vellmar::Village village_;
  float zoom_ = 1.0f;
  bool town_ = false;
  vellmar::AtlasHost host_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  vellmar::AtlasLabels* labels_ = nullptr;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("atlas_gallery", argc, argv, start); code >= 0) return code;
  float zoom = 1.0f;
  bool town = false;
  for (const std::string& a : start.options.start_arguments) {
    if (a == "--zoom=3") {
      zoom = 3.0f;
    } else if (a == "--town") {
      town = true;
    } else if (a == "--pad") {
      game::Controls::state().mode = game::Controls::PAD;
    } else if (a != "--zoom=1") {
      std::fprintf(stderr, "atlas_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!game::load_village_rules()) return 1;
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = start.options.frames > 0 ? start.options.frames : 3;
  int code = 0;
  {
    Gallery gallery(*start.platform, zoom, town);
    code = engine::run_loop(*start.platform, gallery, std::move(loop));
  }
  game::finish_program(start);
  return code;
}
