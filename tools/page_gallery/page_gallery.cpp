// Shows the travel fan and the book pages of the heads-up display over a painted stand-in
// scene, for screenshots: the fan mid-open, covered and holding with its hint, and the map page
// over a village at work, its buildings as the village view draws them.
//
//   page_gallery --offscreen --window 1280x720 --lang zh_CN|en --show=fan-open|fan-covered|
//                fan-hint|calendar|hand-equip|hand-approach|hand-ready|map-zoom1|map-zoom3|
//                map-village
//                [--mode=keyboard|pad|touch] [--quality=low|medium|high] --screenshot F.png
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/calendar/season_calendar.hpp"
#include "game/vellmar/ui/hud/till_hand_guide.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::ui::vec2;

// The map's scene: a village at work with its view, the town's layout and a goal on the coast.
struct GalleryMapHost final : vellmar::MapPageHost {
  vellmar::Village* village = nullptr;
  const vellmar::IsometricView* view = nullptr;
  vellmar::TownLayout layout;
  vellmar::Village* sim() const override { return village; }
  bool visiting_town() const override { return false; }
  vellmar::MapPoint manor_gate() const override {
    const vellmar::MapPoint g = vellmar::Land::lot_point(village->manor_site);
    return {g.x + 0.5, g.y + 1.64};
  }
  std::string town_room() const override { return {}; }
  vellmar::MapPoint town_position() const override { return vellmar::TownLayout::RETURN; }
  std::optional<vellmar::MapPoint> plot_door(const std::string&) const override { return {}; }
  std::vector<vellmar::MapPoint> town_walk_route(vellmar::MapPoint a,
                                                 vellmar::MapPoint b) const override {
    return {a, b};
  }
  const vellmar::TownLayout* town_layout() const override { return &layout; }
  game::WorldPicture* backdrop(const std::string&) const override { return nullptr; }
  engine::Value tracked_pin() const override {
    return engine::Value{{"region", "coast"},
                         {"p", {3.5, -30.0}},
                         {"title", engine::tr("PIN_DIZUVEZID_FORT")},
                         {"label", engine::tr("CAL_RALLY")}};
  }
  void start_atlas_trip(const std::string&, vellmar::MapPoint, bool) override {}
  // The buildings as the game's map takes them: from the village view.
  std::vector<vellmar::view::RegionalAtlas::Model> village_models() const override {
    std::vector<vellmar::view::RegionalAtlas::Model> out;
    if (!view) return out;
    for (const vellmar::IsometricView::BuildingMesh& m : view->building_meshes())
      out.push_back({m.mesh, m.transform, m.material_override});
    return out;
  }
};

// Something to cover: a field of green with a road and a roof.
class Backdrop final : public engine::ui::Control {
 public:
  Backdrop() : Control("Backdrop") {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  }

 protected:
  void _draw(engine::ui::Canvas& c) override {
    const vec2 s = size();
    c.rect({{0, 0}, s}, engine::Color::rgb8(0x6F8F5A));
    c.polygon({{0.3f * s.x, s.y}, {0.45f * s.x, 0}, {0.52f * s.x, 0}, {0.42f * s.x, s.y}},
              engine::Color::rgb8(0xC8B28A));
    c.polygon({{0.62f * s.x, 0.95f * s.y}, {0.8f * s.x, 0.7f * s.y}, {0.98f * s.x, 0.95f * s.y}},
              engine::Color::rgb8(0x241E1A));
  }
};

class Gallery final : public engine::FrameClient {
 public:
  Gallery(engine::Platform& platform, std::string show)
      : platform_(platform), show_(std::move(show)) {
    // Laid out as the game lays it out at this window size (a phone's scales the design down).
    game::use_game_scaling(gui_);
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    if (show_.rfind("map", 0) != 0) root->add_child(std::make_unique<Backdrop>());
    if (show_ == "calendar") {
      // A busy spring: the fair on the raid's day, two birthdays, travellers at the inn.
      village_.day = 14;
      village_.houses["700"] = engine::Value{{"kind", "inn"}, {"level", 1}};
      vellmar::Defense::state(village_)["due"] = 14;
      auto sheet = std::make_unique<engine::ui::PanelContainer>("Sheet");
      sheet->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT, 16.0f);
      vellmar::HudArt::paper_card(sheet.get(), {22, 18});
      auto* page = sheet->add_child(std::make_unique<vellmar::SeasonCalendar>());
      page->mount(village_);
      root->add_child(std::move(sheet));
    }
    if (show_.rfind("hand", 0) == 0) {
      hand_ = root->add_child(std::make_unique<vellmar::TillHandGuide>());
      hand_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    }
    if (show_.rfind("map", 0) == 0) {
      // The village view stands behind the page as the game's does: the map copies its
      // buildings, and its first picture readies their materials.
      vellmar::testing::build_mid_village(village_);
      world_.setup(village_);
      view_ = root->add_child(std::make_unique<vellmar::VillageView>());
      view_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
      view_->start(world_, true);
      view_->set_z_index(0);  // under the page, as the game's book layer stands over its view
      map_host_.view = view_;
      map_host_.village = &village_;
      auto sheet = std::make_unique<engine::ui::PanelContainer>("Sheet");
      sheet->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT, 12.0f);
      vellmar::HudArt::paper_card(sheet.get(), {12, 12});
      map_ = sheet->add_child(std::make_unique<vellmar::SettlementMap>());
      root->add_child(std::move(sheet));
    }
    fan_ = root->add_child(std::make_unique<vellmar::TravelFan>());
    tree_.root()->add_child(std::move(root));
    fit();
  }

  int frames() const {
    if (show_ == "fan-open") return 18;  // 0.28 s: the couplet begins to show
    if (show_.rfind("map", 0) == 0) return 90;
    return 40;
  }

  void frame(double dt) override {
    fit();
    if (frames_ == 1) {
      if (show_ == "fan-hint")
        fan_->travel("market", [] {});
      else if (show_.rfind("fan", 0) == 0)
        fan_->cover(show_ == "fan-open" ? "river" : "home");
    }
    if (view_) {
      const vellmar::MapPoint iso =
          vellmar::Land::iso(vellmar::Land::lot_point(village_.manor_site));
      const vec2 s = view_->size();
      world_.position = {s.x / 2.0 - iso.x, s.y / 2.0 - iso.y};
      world_.display(dt);
      view_->sync(dt);
    }
    if (map_ && frames_ == 2) map_->mount(&map_host_);
    if (map_ && frames_ == 70 && show_ == "map-village") {
      // Three times closer about the manor, among the village's buildings.
      engine::Vec2 px;
      const vellmar::view::RegionalAtlas& atlas = *map_->atlas();
      const vellmar::MapPoint manor = vellmar::Land::lot_point(village_.manor_site);
      if (map_->shown.camera &&
          engine::world_to_screen(
              *map_->shown.camera,
              atlas.world_point(atlas.village, {float(manor.x), float(manor.y)}),
              map_->shown.view_size.x, map_->shown.view_size.y, px)) {
        // Zoomed about the manor, then panned to bring it to the middle of the page.
        const vec2 at = vec2{px.x, px.y} - map_->shown.view_size / 2.0f;
        map_->zoom_at(3.0f, at);
        map_->pan -= at;
        map_->frame_camera();
      }
    } else if (map_ && frames_ == 70 && show_ != "map-zoom1") {
      map_->zoom_at(3.0f, {0.0f, 0.0f});
    }
    if (hand_) {
      // The lesson's three captions, each in the wording of its input mode.
      std::string caption = "TUTORIAL_TILL_EQUIP_HOE";
      if (show_ == "hand-approach")
        caption = game::Controls::hint("TUTORIAL_TILL_APPROACH_MOUSE", "TUTORIAL_TILL_APPROACH_PAD",
                                       "TUTORIAL_TILL_APPROACH_TOUCH");
      if (show_ == "hand-ready")
        caption = game::Controls::hint("TUTORIAL_TILL_READY_MOUSE", "TUTORIAL_TILL_READY_PAD",
                                       "TUTORIAL_TILL_READY_TOUCH");
      const vec2 s = hand_->size();
      hand_->point_at({0.38f * s.x, 0.62f * s.y}, dt, caption);
    }
    tree_.process_frame(dt);
    gui_.layout();
    ++frames_;
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.set_viewport(0, 0, width, height);
    renderer.clear(engine::Color::rgb8(0x202020));
    list_.clear();
    gui_.draw(list_);
    const vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    game::note_frame_drawn();
  }

 private:
  void fit() {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }

  engine::Platform& platform_;
  std::string show_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  vellmar::Village village_{1};
  vellmar::World world_;
  vellmar::VillageView* view_ = nullptr;
  vellmar::TravelFan* fan_ = nullptr;
  vellmar::TillHandGuide* hand_ = nullptr;
  vellmar::SettlementMap* map_ = nullptr;
  GalleryMapHost map_host_;
  engine::DrawList list_;
  int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("page_gallery", argc, argv, start); code >= 0) return code;
  std::string show = "fan-hint";
  game::Controls::Mode mode = game::Controls::KEYBOARD;
  std::string quality;  // the platform's default level
  for (const std::string& a : start.options.start_arguments) {
    if (a.rfind("--show=", 0) == 0) {
      show = a.substr(7);
    } else if (a.rfind("--quality=", 0) == 0) {
      quality = a.substr(10);
    } else if (a == "--mode=pad") {
      mode = game::Controls::PAD;
    } else if (a == "--mode=touch") {
      mode = game::Controls::TOUCH;
    } else if (a != "--mode=keyboard") {
      std::fprintf(stderr, "page_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!game::load_village_rules()) return 1;
  vellmar::Goods::init();
  game::Controls::state().mode = mode;
  // The map's diorama follows these settings as the game's follows the player's.
  nlohmann::json defaults = framework::MenuSettings::defaults();
  if (!quality.empty()) defaults["graphics_quality"] = quality;
  framework::FrameworkSettings settings(defaults);
  game::set_viewport_settings(&settings);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.draw_only_saved = true;  // the picture is the last frame
  int code = 0;
  {
    Gallery gallery(*start.platform, show);
    loop.max_frames = start.options.frames > 0 ? start.options.frames : gallery.frames();
    code = engine::run_loop(*start.platform, gallery, std::move(loop));
  }
  game::set_viewport_settings(nullptr);
  game::finish_program(start);
  return code;
}
