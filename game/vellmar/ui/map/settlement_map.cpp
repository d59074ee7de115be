// The map page's set-up, its opening behind the fan (the backdrop frozen, the atlas built a
// step a frame with the page's check, framed and revealed), and what it shows: the location,
// the player, the quest goal, its route and the next step.
#include "game/vellmar/ui/map/settlement_map.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/work_clock.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

namespace {

// The page's cover while the atlas builds: the fan shader at the page's openness.
class MapFan final : public engine::ui::Control {
 public:
  // Keeps a reference to the page's openness, so the reveal's tween shows here without a setter.
  // The referenced float must outlive the fan; the page owns both.
  explicit MapFan(const float& openness) : Control("MapFan"), openness_(openness) {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    // While the fan is visible it takes the mouse, so the half-built map beneath can't be dragged
    // or clicked.
    set_mouse_filter(engine::ui::MouseFilter::STOP);
  }
  vec2 preview_size{SettlementMap::UNSIZED};

 protected:
  void _draw(engine::ui::Canvas& c) override {
    // The shader finds its values by these names, so a renamed entry no longer reaches it. Two
    // entries set a wider size: the preview size with 2 numbers and the silk colour with 3.
    std::vector<engine::UiShaderParam> params(4);
    params[0].name = "preview_size";
    params[0].size = 2;
    params[0].v[0] = preview_size.x;
    params[0].v[1] = preview_size.y;
    params[1].name = "openness";
    params[1].v[0] = openness_;
    params[2].name = "reading_fan";
    params[2].v[0] = 0.0f;
    params[3].name = "silk";
    params[3].size = 3;
    const Color silk = Color::rgb8(0xE9DDBC);
    params[3].v[0] = silk.r;
    params[3].v[1] = silk.g;
    params[3].v[2] = silk.b;
    const vec2 o = c.origin(), s = size();
    // The plain colour given in place of the shader carries the openness as its alpha, so it fades
    // with the reveal too.
    Color fallback = silk;
    fallback.a = openness_;
    // The draw list is used directly, past the canvas's own helpers, so the rectangle has to
    // include the canvas origin.
    c.list().add_shader_rect({o.x, o.y, s.x, s.y}, engine::ui_shaders().get(TravelFan::SHADER),
                             std::move(params), fallback);
  }

 private:
  const float& openness_;
};

// The page's rounded frame over the pictures.
class MapFrame final : public engine::ui::Control {
 public:
  MapFrame() : Control("MapFrame") {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  }

 protected:
  void _draw(engine::ui::Canvas& c) override {
    engine::RectStyle edge;
    // With no fill, just the 2 px rounded border lies over the pictures.
    edge.fill = engine::TRANSPARENT;
    edge.corner_radius = 12.0f;
    edge.border_width = 2.0f;
    edge.border_color = Color::rgb8(0x8A7452);
    c.rect({{0.0f, 0.0f}, size()}, edge);
  }
};

// Joins the parts that have text, one to a line: a title, an empty label and a next step give two
// lines with no gap between them.
std::string lines(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!p.empty()) out += (out.empty() ? "" : "\n") + p;
  }
  return out;
}

// Reads a point as [x, y] or as {x, y}. An object without one coordinate takes just that one from
// the fallback: {x: 2} with (3.5, -5.6) gives (2, -5.6). A short or non-numeric array, or another
// kind of value, gives the whole fallback.
MapPoint point_of(const engine::Value& v, MapPoint fallback) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<double>(), v[1].get<double>()};
  if (v.is_object())
    return {engine::get_real(v, "x", fallback.x), engine::get_real(v, "y", fallback.y)};
  return fallback;
}

}  // namespace

// --- The atlas picture ---------------------------------------------------------------------

AtlasPicture::AtlasPicture() : Control("AtlasPicture") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  // The picture is not redrawn every frame; whatever changes what it shows has to ask for it, as
  // the quality callback below does.
  picture_update = Update::WHEN_ASKED;
  add_to_group(game::WorldPicture::GROUP);
  // The diorama has no bodies in motion and one mesh for each model, so there is no physics
  // step to interpolate and no level of detail to choose: of the 3D view's settings only the
  // quality applies. A new quality remakes the target's buffers, so a made picture is drawn again.
  viewport_.setup([this](const game::ViewportQuality&) {
    if (target_) request_picture();
  });
}

// The target goes back only if the renderer that made it is still the current one. A renderer that
// is gone is merely compared by address, not called.
AtlasPicture::~AtlasPicture() {
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

// Control sizes can be fractional while a target has whole pixels: 639.6 gives 640.
engine::RenderTargetSettings AtlasPicture::target_settings() const {
  engine::RenderTargetSettings settings;
  settings.width = int(std::round(size().x));
  settings.height = int(std::round(size().y));
  settings.transparent = false;
  return game::with_quality(settings, viewport_.quality());
}

void AtlasPicture::render_picture(engine::Renderer& renderer) {
  const vec2 s = size();
  // Without a model, a camera or at least 2 px each way nothing is rendered, and an earlier target
  // keeps its last picture.
  if (!atlas || !camera || s.x < 2.0f || s.y < 2.0f) return;
  // Noted together with the target: _draw and the destructor need the renderer that the id belongs
  // to.
  renderer_ = &renderer;
  const engine::RenderTargetSettings settings = target_settings();
  // The old id goes in and the returned one replaces it, since fitting to a new size or quality
  // may give another target.
  target_ = renderer.fit_render_target(target_, settings);
  // The atlas's trees take their own colours, whatever season tint the village view last set.
  renderer.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
  renderer.render_world(atlas->world, *camera, target_);
}

void AtlasPicture::_draw(engine::ui::Canvas& c) {
  // Once the atlas is dropped the old target is not shown, though it still holds the previous
  // opening's picture.
  if (!target_ || !renderer_ || !atlas) return;
  // A render target keeps its rows bottom first: drawn with the default rectangle the sea would
  // stand at the top and every label, the player's dot and the route would point at the wrong
  // ground. The target's picture rectangle reads it the right way up.
  const engine::ui::TextureInfo shot = engine::ui::render_target_picture(*renderer_, target_);
  c.texture({{0.0f, 0.0f}, size()}, shot.id, shot.uv);
}

// --- Setting up ----------------------------------------------------------------------------

SettlementMap::SettlementMap() : Control("SettlementMap") {
  set_clip_contents(true);
  set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  set_mouse_filter(engine::ui::MouseFilter::STOP);
  // Children are added from the bottom up: the picture, the names over it, the frame, then the fan
  // that covers them while the atlas builds.
  picture = add_child(std::make_unique<AtlasPicture>());
  auto l = std::make_unique<AtlasLabels>();
  l->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  l->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  labels = add_child(std::move(l));
  // The labels keep the address of shown, so filling its fields is enough to reach them; the names
  // themselves move only when the labels are laid out again.
  labels->set_atlas(&shown);
  add_child(std::make_unique<MapFrame>());
  auto f = std::make_unique<MapFan>(fan_openness);
  fan = add_child(std::move(f));
  fan->hide();

  // The quest card at the bottom right.
  auto card = std::make_unique<engine::ui::PanelContainer>("QuestCard");
  card->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(Color::rgb8(0xFBF5E6), Color::rgb8(0xC9B27F), 10, {12, 10}));
  card->set_anchors_preset(engine::ui::LayoutPreset::BOTTOM_RIGHT);
  // Top and bottom offsets are equal, so the card has no height of its own: its content makes it
  // grow upward from the corner, and a longer quest text doesn't push it off the page.
  card->set_grow(engine::ui::GrowDirection::BEGIN, engine::ui::GrowDirection::BEGIN);
  card->set_offset(engine::ui::SIDE_LEFT, -CARD_WIDTH - CARD_MARGIN);
  card->set_offset(engine::ui::SIDE_RIGHT, -CARD_MARGIN);
  card->set_offset(engine::ui::SIDE_TOP, -CARD_MARGIN);
  card->set_offset(engine::ui::SIDE_BOTTOM, -CARD_MARGIN);
  quest_card = add_child(std::move(card));
  auto* column = quest_card->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  quest_label = SheetKit::label(column, "", 14, HudArt::INK);
  quest_label->set_autowrap(true);
  // The text is put together in place_player_and_goal, where the next step has already been
  // translated.
  quest_label->set_auto_translate(false);
  focus_button = SheetKit::small_button(
      column, "PIN_MAP_FOCUS", [this] { focus_goal(); }, "jade");
  quest_card->hide();
  // The label layer keeps its goal tag clear of the card where it now stands.
  quest_card->item_rect_changed.connect(tracker(),
                                        [this] { shown.quest_card = quest_card->rect(); });

  // The zoom buttons, for touch.
  const auto zoom_button = [this](const char* text, float x, float factor) {
    auto* b = SheetKit::small_button(this, text, [this, factor] { zoom_at(factor, {0.0f, 0.0f}); });
    b->set_auto_translate(false);
    b->add_theme_font_size_override("font_size", 24.0f);
    b->set_position({x, 12.0f});
    b->set_size({ZOOM_BUTTON, ZOOM_BUTTON});
    b->set_custom_minimum_size({ZOOM_BUTTON, ZOOM_BUTTON});
    return b;
  };
  zoom_out_button = zoom_button("−", 12.0f, 1.0f / ZOOM_STEP);
  zoom_in_button = zoom_button("+", 12.0f + ZOOM_BUTTON + 8.0f, ZOOM_STEP);

  resized.connect(tracker(), [this] { frame_camera(); });
  // Also covers a parent being hidden, since the test asks for visibility through the whole tree.
  visibility_changed.connect(tracker(), [this] {
    if (!is_visible_in_tree()) thaw();
  });
}

// The tween's callbacks hold this page, so it is stopped before anything they could touch goes
// away.
SettlementMap::~SettlementMap() {
  if (fan_tween_) fan_tween_->kill();
  drop_atlas();
}

// The order matters: first the picture's bare pointer into the model, then the model, then the
// textures it used. Texture ids are given back only to the renderer that made them, as in another
// one they could name something else; the list is emptied in either case.
void SettlementMap::drop_atlas() {
  picture->atlas = nullptr;
  atlas_.reset();
  // Each opening builds its atlas anew: the pictures of the one before must not pile up.
  engine::Renderer* renderer = game::picture_renderer();
  if (renderer && renderer == textures_renderer_)
    for (engine::TextureId id : atlas_textures_) renderer->destroy_texture(id);
  atlas_textures_.clear();
  textures_renderer_ = nullptr;
}

void SettlementMap::_ready() {
  add_to_group(game::PAD_CONTEXT_GROUP);
  game::set_direct_touch(*this, [this](engine::InputEvent& e) { direct_touch(e); });
  // A change of input mode changes the buttons and the legend's text, so an open, finished map is
  // framed again; a closed or half-built one is left to its next opening.
  game::Controls::watch(*this, [this] {
    show_zoom_buttons();
    if (is_visible_in_tree() && built()) frame_camera();
  });
  show_zoom_buttons();
}

void SettlementMap::_exit_tree() {
  thaw();
  Control::_exit_tree();
}

void SettlementMap::show_zoom_buttons() {
  const bool touch = game::Controls::mode() == game::Controls::TOUCH;
  zoom_out_button->set_visible(touch);
  zoom_in_button->set_visible(touch);
}

// Runs on hiding and again on leaving the tree, so it can come twice for one freeze. Fingers still
// down are forgotten, so a later opening doesn't carry on an old gesture.
void SettlementMap::thaw() {
  backdrop.thaw();
  touches.clear();
}

// --- Mounting and building -----------------------------------------------------------------

void SettlementMap::mount(MapPageHost* host, const std::string& region, int depth) {
  host_ = host;
  region_ = region;
  depth_ = depth;
  // Each mount takes a new number. Steps still queued for an earlier one find that theirs no
  // longer matches and stop, so two openings in quick succession don't both reveal the page.
  const int mine = ++mount_token;
  // A page mounted again while open keeps the backdrop it has already frozen.
  if (!backdrop.frozen() && host_) backdrop.freeze(host_->backdrop(region));
  zoom = 1.0f;
  pan = vec2(0.0f);
  dragging = false;
  tap_origin = vec2(NO_TAP);
  quest_card->hide();
  shown.quest_card_visible = false;
  // The fan covers the page until the new diorama stands.
  if (fan_tween_) fan_tween_->kill();
  fan_tween_.reset();
  fan_openness = 1.0f;
  // Before its first layout the page has no size; UNSIZED stands in until reveal passes the real
  // one.
  fan_preview(size().x > 0.0f && size().y > 0.0f ? size() : UNSIZED);
  fan->show();
  // Without a display no drawn frame is waited for: the atlas is built and framed within this
  // call, and the fan is gone when it returns.
  if (!game::has_display()) {
    build({}, {});
    frame_camera();
    fan->hide();
    return;
  }
  const auto ok = [this, mine] {
    return mine == mount_token && is_inside_tree() && is_visible_in_tree();
  };
  // The steps in order: let a frame pass, wait until one is drawn so that the fan is on screen
  // before the heavy work, build, frame the camera, frame it again a frame later to take in any
  // change of layout, and open the fan once that is drawn. Each step first checks that the page is
  // still this mount's.
  tasks_.after_frames(1, [this, ok] {
    if (!ok()) return;
    game::when_frame_drawn(tasks_, [this, ok] {
      if (!ok()) return;
      build(ok, [this, ok] {
        frame_camera();
        tasks_.after_frames(1, [this, ok] {
          if (!ok()) return;
          frame_camera();
          game::when_frame_drawn(tasks_, [this, ok] {
            if (ok()) reveal();
          });
        });
      });
    });
  });
}

// Without still_open everything is built before the call returns, and then is not called; the
// caller goes on by itself. With it, the work is spread over queued steps and then runs after
// finish_build, unless the page closes first.
void SettlementMap::build(std::function<bool()> still_open, std::function<void()> then) {
  // 1. Drop the camera and the pins; free the previous model.
  shown.camera.reset();
  shown.landmarks.clear();
  picture->camera.reset();
  drop_atlas();
  engine::Renderer* renderer = game::picture_renderer();
  // Materials are kept between openings and made again only if they were first made with no
  // renderer and there is one now. The kit meshes came from the old materials, so they are emptied
  // along with them.
  if (!materials_ || (renderer && !materials_made_with_renderer_)) {
    if (renderer) {
      materials_ = std::make_unique<view::ModelMaterials>(*renderer);
    } else {
      // With no renderer all shader and texture ids are 0, and the model can still be built, as
      // for a run without a display.
      materials_ = std::make_unique<view::ModelMaterials>(
          [](const std::string&) { return engine::ShaderId(0); },
          [](const std::string&) { return engine::TextureId(0); });
    }
    materials_made_with_renderer_ = renderer != nullptr;
    kit_meshes_.clear();
  }
  // 2. A new model, built with the page's check.
  textures_renderer_ = renderer;
  // Notes each texture the atlas makes or loads, so that drop_atlas can give it back. Id 0 means
  // that none was made and is not noted.
  const auto kept = [this](engine::TextureId id) {
    if (id) atlas_textures_.push_back(id);
    return id;
  };
  atlas_ = std::make_unique<view::RegionalAtlas>(
      *materials_,
      [renderer, kept](int w, int h, const std::vector<std::uint8_t>& rgba) {
        return kept(renderer ? renderer->create_texture(w, h, rgba.data()) : 0);
      },
      [renderer, kept](const std::string& path) {
        return kept(renderer ? renderer->load_texture(path) : 0);
      });
  // The village's buildings as kit models: one mesh per kind and level, kept for later
  // openings; behind the fan they are made a few milliseconds' worth a frame.
  std::vector<std::pair<std::string, int>> wanted;
  if (Village* sim = host_ ? host_->sim() : nullptr) {
    for (const auto& [key, record] : sim->houses.items()) {
      const std::pair<std::string, int> mesh{engine::get_text(record, "kind"),
                                             int(engine::get_int(record, "level", 1))};
      // A mesh is made once per kind and level: ten level 1 houses of one kind ask for a single
      // mesh, and one made in an earlier opening is not asked for again.
      if (!kit_meshes_.count(mesh) && std::find(wanted.begin(), wanted.end(), mesh) == wanted.end())
        wanted.push_back(mesh);
    }
  }
  // Goes on from next, which the caller keeps between calls, and returns true once all meshes are
  // made. The clock is read before each mesh, so one slow mesh may overrun the budget; whole
  // ignores the budget.
  const auto make_meshes = [this, wanted](std::size_t& next, bool whole) {
    const std::int64_t start = engine::work_clock_us();
    const std::int64_t budget_us =
        std::chrono::duration_cast<std::chrono::microseconds>(MESH_BUDGET).count();
    for (; next < wanted.size(); ++next) {
      if (!whole && engine::work_clock_us() - start > budget_us) break;
      const auto& [kind, level] = wanted[next];
      kit_meshes_[wanted[next]] = materials_->mesh(VillageMesh::make(kind, level));
    }
    return next >= wanted.size();
  };
  if (!still_open) {
    std::size_t next = 0;
    make_meshes(next, true);
    atlas_->build(sources());
    finish_build();
    return;
  }
  // Shared, so that the progress survives from one run of the task to the next, even if the task
  // object is copied.
  auto next = std::make_shared<std::size_t>(0);
  auto started = std::make_shared<bool>(false);
  tasks_.add([this, still_open, then, make_meshes, next, started] {
    // A non-null atlas_ is not proof enough: a later mount puts its own atlas there, and
    // still_open tells that this task is no longer the current one. Returning true ends the task,
    // false has it run again.
    if (!atlas_ || !still_open()) return true;
    if (!*started) {
      // All meshes come before sources(), which looks them up and leaves out a house whose mesh is
      // not there.
      if (!make_meshes(*next, false)) return false;
      *started = true;
      atlas_->build(sources(), still_open);
      return false;
    }
    if (!atlas_->advance()) return false;
    // 3. Stop when the page was closed or mounted anew meanwhile.
    if (!still_open() || !atlas_->finished()) return true;
    // Must come before then, which frames the camera that this step takes over from the atlas.
    finish_build();
    if (then) then();
    return true;
  });
}

view::RegionalAtlas::Sources SettlementMap::sources() const {
  view::RegionalAtlas::Sources out;
  Village* sim = host_ ? host_->sim() : nullptr;
  out.village = sim;
  out.town = host_ ? host_->town_layout() : nullptr;
  // Without a village only the town's layout is passed on.
  if (!sim) return out;
  out.fort_level = int(engine::get_int(Defense::state(*sim), "fort_level", 1));
  // The village as its view draws it; the kit's models only where no view shows it.
  out.village_models = host_->village_models();
  if (!out.village_models.empty()) return out;
  for (const auto& [key, record] : sim->houses.items()) {
    // House keys are site numbers written as text; std::stoi throws on a key that doesn't begin
    // with a number.
    const int site = std::stoi(key);
    const std::string kind = engine::get_text(record, "kind");
    const auto it = kit_meshes_.find({kind, int(engine::get_int(record, "level", 1))});
    if (it == kit_meshes_.end() || !it->second) continue;
    const Extent lot = sim->lot_size(site, kind);
    MapPoint at = Land::lot_point(site);
    // For a site on the grid the lot's point is its first cell, so the model moves to the lot's
    // middle: a 3 by 2 lot at (10, 5) puts it at (11, 5.5), and a 1 by 1 lot doesn't move. Sites
    // from CELL_COUNT up use their point as it is.
    if (site < Land::CELL_COUNT) at = {at.x + (lot.w - 1) / 2.0, at.y + (lot.h - 1) / 2.0};
    out.village_models.push_back(
        {it->second, engine::translation({float(at.x), 0.0f, float(at.y)}), nullptr});
  }
  return out;
}

// Hands the finished model to the labels and the picture. The picture's own camera, emptied by
// build, is not set here, and render_picture draws nothing until it is.
void SettlementMap::finish_build() {
  if (!host_ || !atlas_) return;
  shown.landmarks = atlas_->places;
  shown.camera = atlas_->camera;
  picture->atlas = atlas_.get();
  place_player_and_goal();
}

// Turns a point on a region's own map into a place in the atlas's world. An empty name means the
// village; without an atlas the result is the origin.
engine::Vec3 SettlementMap::region_point(const std::string& region, MapPoint p) const {
  if (!atlas_) return {};
  return atlas_->world_point(atlas_->region_named(region.empty() ? "village" : region),
                             {float(p.x), float(p.y)});
}

void SettlementMap::place_player_and_goal() {
  Village* sim = host_->sim();
  if (!sim) return;
  const PlayerRecord& player = sim->player;
  const bool inside_manor = engine::get_bool(player, "inside_manor");
  const MapPoint here{engine::get_real(player, "x"), engine::get_real(player, "y")};
  // 4. Where the player is.
  shown.location = engine::tr("PIN_VELLMAR");
  // The village is the starting case, and the branches below replace it. Someone inside the manor
  // is shown at its gate.
  shown.player = region_point("village", inside_manor ? host_->manor_gate() : here);
  // The order decides: the mine counts before a visit to the town, then the coast, and the manor
  // last. The mine is drawn in the city's region, at its mouth, whatever the depth; a depth of 0
  // shows the mine's plain name instead of a section number.
  if (region_ == "mine") {
    shown.location = depth_ > 0 ? engine::format(engine::tr("PIN_MINE_SECTION"), {depth_})
                                : engine::tr("PIN_DONGSHAN_MINE");
    shown.player = region_point("city", TownLayout::MINE_MOUTH);
  } else if (host_->visiting_town()) {
    const std::string room = host_->town_room();
    shown.location = room.empty() ? engine::tr("PIN_WENZHOU") : TownLayout::plot_title(room);
    const std::optional<MapPoint> door = room.empty() ? std::nullopt : host_->plot_door(room);
    // In a room the player stands at its door; if no door is known, at the position in town.
    shown.player = region_point("city", door ? *door : host_->town_position());
  } else if (region_ == "coast") {
    shown.location = engine::tr("PIN_DIZUVEZID_FORT");
    const engine::Value* at = engine::find(player, "coast_position");
    // Without a stored coast position the point falls back to (3.5, -5.6).
    shown.player = region_point("coast", point_of(at ? *at : engine::Value(), {3.5, -5.6}));
  } else if (inside_manor) {
    shown.location = engine::tr("LOCATION_MANOR");
  }
  // 5. The quest goal, its route and the card.
  goal = host_->tracked_pin();
  // All of the last goal's traces are cleared before the early return, so a finished or dropped
  // quest leaves no ring, route or card behind.
  shown.goal.reset();
  shown.route.clear();
  next_step.clear();
  quest_text.clear();
  quest_card->hide();
  shown.quest_card_visible = false;
  if (!goal.is_object() || goal.empty()) return;
  const std::string region = engine::get_text(goal, "region", "village");
  const MapPoint p = point_of(engine::find(goal, "p") ? goal["p"] : engine::Value(), {0.0, 0.0});
  const engine::Value* mp = engine::find(goal, "map_point");
  // map_point, when given, says where the goal stands on the map, and a coordinate it lacks comes
  // from p. Both are kept in g, as the labels and the route look at map_point first.
  const MapPoint target = mp ? point_of(*mp, p) : p;
  AtlasGoal g;
  g.region = region;
  g.label = engine::get_text(goal, "label");
  g.p = {float(p.x), float(p.y)};
  if (mp) g.map_point = engine::Vec2{float(target.x), float(target.y)};
  // Set before work_out_route, which reads the goal through shown without a check.
  shown.goal = g;
  shown.goal_point = region_point(region, target);
  work_out_route();
  // Put together after the route, because work_out_route fills in next_step; empty parts take no
  // line.
  quest_text = lines(std::vector<std::string>{engine::get_text(goal, "title"), g.label, next_step});
  quest_label->set_text(quest_text);
  quest_card->show();
  shown.quest_card_visible = true;
}

// Fills shown.route and next_step for the region the player is in, and needs shown.goal to be set.
// From the mine or the coast it draws no route and also gives no message about a missing one.
void SettlementMap::work_out_route() {
  if (region_ == "mine" || region_ == "coast") return;
  Village* sim = host_->sim();
  const std::string goal_region = shown.goal ? shown.goal->region : "village";
  const MapPoint goal_at{shown.goal->map_point ? shown.goal->map_point->x : shown.goal->p.x,
                         shown.goal->map_point ? shown.goal->map_point->y : shown.goal->p.y};
  if (host_->visiting_town()) {
    const std::string room = host_->town_room();
    MapPoint start = host_->town_position();
    if (!room.empty()) {
      if (const std::optional<MapPoint> door = host_->plot_door(room)) start = *door;
      // Leaving the room is the nearest step, so it stands before the way to the gate, which is
      // named only if no step is set yet.
      next_step = engine::tr("TOWN_LEAVE_ROOM");
    }
    MapPoint target = goal_at;
    if (goal_region != "city") {
      // A goal outside the city can't be reached on the town's paths, so the route leads to the
      // way back.
      target = TownLayout::RETURN;
      if (next_step.empty()) next_step = engine::tr("PIN_ZHENHAI_GATE");
    }
    for (const MapPoint q : host_->town_walk_route(start, target))
      shown.route.push_back(region_point("city", q));
  } else {
    const PlayerRecord& player = sim->player;
    const bool inside_manor = engine::get_bool(player, "inside_manor");
    const MapPoint start =
        inside_manor ? host_->manor_gate()
                     : MapPoint{engine::get_real(player, "x"), engine::get_real(player, "y")};
    MapPoint target = goal_at;
    if (goal_region == "city") {
      // Goals in another region are reached by a road that leaves the village, so the route aims
      // for the road's end, which may lie off the grid.
      target = {-4.0, 7.5};
      next_step = engine::tr("PIN_TOWN_ROAD");
    } else if (goal_region == "coast") {
      target = {3.5, 48.0 + 0.35};
      next_step = engine::tr("PIN_COAST_ROAD");
    }
    // Replaces a road step set above, as the manor has to be left before the road can be taken.
    if (inside_manor) next_step = engine::tr("PIN_LEAVE_MANOR");
    // Rounds to the nearest cell and clamps to the grid, so an end outside still gives a valid
    // one: (-4, 7.5) has column 0, and its row rounds to 8.
    const auto cell = [](MapPoint q) {
      return Land::index({std::clamp(int(std::lround(q.x)), 0, Land::W - 1),
                          std::clamp(int(std::lround(q.y)), 0, Land::H - 1)});
    };
    for (const Cell c : sim->land.route(cell(start), cell(target), true))
      shown.route.push_back(region_point("village", {double(c.x), double(c.y)}));
    // The cells end at the grid's border; the road's true end is added so that the line runs on to
    // it. An empty route stays empty, so the test below still sees it.
    if (!shown.route.empty() && goal_region != "village")
      shown.route.push_back(region_point("village", target));
  }
  // Replaces any step set above, even the one about leaving a room or the manor.
  if (shown.route.empty()) next_step = engine::tr("PIN_MAP_NO_ROUTE");
}

// The cast holds because the constructor puts a MapFan there and nothing here replaces it.
void SettlementMap::fan_preview(vec2 page) { static_cast<MapFan*>(fan)->preview_size = page; }

// Runs the openness from 1 down to 0 and then hides the fan. The hiding is needed: a fully faded
// fan would still take the mouse and block the map. A new mount stops this tween and covers the
// page again.
void SettlementMap::reveal() {
  fan_preview(size());
  if (fan_tween_) fan_tween_->kill();
  fan_tween_ = create_tween();
  fan_tween_->set_trans(engine::TRANS_SINE).set_ease(engine::EASE_OUT);
  fan_tween_->tween_method([this](double k) { fan_openness = float(k); }, 1.0, 0.0, REVEAL_SECONDS);
  fan_tween_->tween_callback([this] { fan->hide(); });
}

}  // namespace vellmar
