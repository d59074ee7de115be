// choice_atlas OUT.png: draws the wardrobe's choice thumbnails from the real figure, offscreen,
// into one transparent atlas of 160 x 128 tiles (five columns), in the rows the look screens
// expect: every hair, every outfit in its first palette, each eye shape, iris and brow, the four
// eye poses and the four mouths.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/choice_previews.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

using namespace engine;
using vellmar::Stature;
namespace Previews = vellmar::Previews;

namespace {

// How a tile is framed: the point aimed at, the height seen, and how far the figure is turned.
struct Framing {
  float aim_y, size, turn;
};

// Aim heights go through Stature::head_point, so they follow the figure's head instead of being
// fixed world heights. The turn is in radians: 0.55 is about 31 degrees.
Framing head_and_shoulders() { return {Stature::head_point({0, 1.6f, 0}).y, 0.6f, 0.55f}; }
Framing whole_figure() { return {Stature::HEIGHT * 0.5f, Stature::HEIGHT * 1.04f, 0.36f}; }
Framing eyes_close() { return {Stature::head_point({0, 1.4f, 0}).y, 0.24f, 0.0f}; }
Framing iris_close() { return {Stature::head_point({0, 1.39f, 0}).y, 0.17f, 0.0f}; }
Framing brows_close() { return {Stature::head_point({0, 1.5f, 0}).y, 0.24f, 0.0f}; }
Framing face() { return {Stature::head_point({0, 1.4f, 0}).y, 0.42f, 0.1f}; }

// `group` and `value` are the key that Previews::region looks up, so they must match its names.
// `look` holds just the choices this tile shows, and main passes it through Appearance::with_head
// before applying it.
struct Tile {
  std::string group, value;
  Value look;
  Framing framing;
  std::string eye_pose = "open", mouth = "rest";
};

std::vector<Tile> tiles() {
  const auto& w = vellmar::Appearance::wardrobe();
  std::vector<Tile> out;
  const Value woman = {{"sex", "F"}};
  for (const auto& row : w.hair)
    out.push_back(
        {"hair", row.id, {{"sex", row.male ? "M" : "F"}, {"hair", row.id}}, head_and_shoulders()});
  for (const auto& row : w.outfits)
    out.push_back({"outfit",
                   row.id,
                   {{"sex", row.male ? "M" : "F"}, {"outfit", row.id}, {"palette", 0}},
                   whole_figure()});
  // The value stays a string for the atlas key but goes into the look as a number. std::stoi
  // throws on text that does not start with a number, so the eyes, iris and brows lists must hold
  // numeric strings.
  for (const std::string& v : Previews::values("eyes"))
    out.push_back({"eyes", v, {{"sex", "F"}, {"eyes", std::stoi(v)}}, eyes_close()});
  for (const std::string& v : Previews::values("iris"))
    out.push_back({"iris", v, {{"sex", "F"}, {"iris", std::stoi(v)}}, iris_close()});
  for (const std::string& v : Previews::values("brows"))
    out.push_back({"brows", v, {{"sex", "F"}, {"brows", std::stoi(v)}}, brows_close()});
  // Eye poses and mouths are expressions, not part of the look: these tiles share one look and
  // differ in what set_expression receives.
  for (const std::string& v : Previews::values("eye_pose")) {
    Tile t{"eye_pose", v, woman, face()};
    t.eye_pose = v;
    out.push_back(t);
  }
  for (const std::string& v : Previews::values("mouth")) {
    Tile t{"mouth", v, woman, face()};
    t.mouth = v;
    out.push_back(t);
  }
  return out;
}

}  // namespace

// Works in two passes: each tile is rendered to its own target, then all targets are composed into
// one frame and read back. Returns 2 for a missing argument and 1 for a failure; the PNG is
// written at the very end, so an earlier failure leaves none.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: choice_atlas OUT.png\n");
    return 2;
  }
  const int W = Previews::TILE_W * Previews::COLUMNS, H = Previews::TILE_H * Previews::ROWS;
  PlatformConfig config;
  config.backend = Backend::OFFSCREEN;
  config.width = W;
  config.height = H;
  auto platform = make_platform(config);
  std::string error;
  if (!platform->start(&error)) {
    std::fprintf(stderr, "choice_atlas: %s\n", error.c_str());
    return 1;
  }
  Renderer& r = *platform->renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));

  RenderTargetSettings settings;
  settings.width = Previews::TILE_W * 2;  // drawn at twice the size, then shrunk: softer edges
  settings.height = Previews::TILE_H * 2;
  settings.msaa = 4;
  settings.transparent = true;
  settings.update = TargetUpdate::ALWAYS;

  // Pairs a finished picture with its place in the atlas until the second pass.
  struct Drawn {
    RenderTargetId target;
    ui::Rect2 at;
  };
  std::vector<Drawn> drawn;
  for (const Tile& t : tiles()) {
    const ui::Rect2 at = Previews::region(t.group, t.value);
    // An empty region means the atlas has no place for this choice, so it is skipped without an
    // error and left out of the final count.
    if (at.size.x <= 0.0f) continue;
    if (at.position.y + at.size.y > float(H)) {
      std::fprintf(stderr, "choice_atlas: %s %s does not fit the atlas\n", t.group.c_str(),
                   t.value.c_str());
      return 1;
    }
    // A new world for each tile keeps earlier figures out of the picture. It is declared before
    // the figure built on it, so it is destroyed after it.
    World stage;
    vellmar::PortraitLighting::install(stage);
    vellmar::PortraitFigure figure(stage);
    figure.actor.apply_appearance(vellmar::Appearance::with_head(t.look));
    figure.actor.play_motion("Idle", 0.0f);
    // Every tile is taken from the same moment of the idle motion, so stances match across
    // choices.
    figure.actor.animator()->player().seek(0.12f);
    figure.actor.set_expression(t.eye_pose, t.mouth, 0.0f);
    figure.pose(0.0f);
    figure.pose(0.5f);
    Camera camera;
    camera.projection = Camera::Projection::ORTHOGRAPHIC;
    camera.ortho_height = t.framing.size;
    camera.target = {0.0f, t.framing.aim_y, 0.0f};
    // The camera swings around the figure, which itself stays put. Turn 0 looks from straight
    // along +z, 3.6 away and 0.18 above the aim; turn 0.55 moves it to about x 1.88, z 3.07. The
    // projection is orthographic, so the distance does not change the figure's size.
    camera.position =
        camera.target + Vec3{std::sin(t.framing.turn), 0.05f, std::cos(t.framing.turn)} * 3.6f;
    const RenderTargetId target = r.create_render_target(settings);
    r.render_world(stage, camera, target);
    drawn.push_back({target, at});
  }
  r.begin_frame(W, H);
  // Cells that no tile covers stay transparent in the PNG.
  r.clear(TRANSPARENT);
  DrawList list;
  for (const Drawn& d : drawn) {
    const ui::TextureInfo picture = ui::render_target_picture(r, d.target);
    list.add_texture(d.at.to_rect(), picture.id, picture.uv);
  }
  r.draw(list);
  const Image atlas = r.read_pixels();
  if (save_png(argv[1], atlas) != Error::OK) {
    std::fprintf(stderr, "choice_atlas: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("choice_atlas: %zu tiles\n", drawn.size());
  return 0;
}
