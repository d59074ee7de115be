// portrait_shots --offscreen --screenshot out.png --scene=bust|full_length|player|cast: portraits
// drawn offscreen as the interface shows them, on paper at 1280 x 720: resident busts (stored
// and seeded looks, a hat, a helm, clothing colours, a child), full-length previews (idle, turned
// around, drawing a bow, slashing, taking a hit), the player's portrait of either sex, and the
// cast's standing portraits for dialogue pages (the dock merchant).
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/village/village.hpp"

using namespace engine;

namespace {

struct Shown {
  vellmar::PortraitPicture* picture;
  Rect at;
};

// One full-length resident, played `seconds` into an attack (or idling when `attack` is none).
std::unique_ptr<vellmar::ResidentPreview> full_length(const Value& resident, int turns, int attack,
                                                      float seconds) {
  auto p = std::make_unique<vellmar::ResidentPreview>();
  p->full_length = true;
  p->sync(resident, 0.0f);
  for (int i = 0; i < turns; ++i) p->turn_around();
  if (attack >= 0) p->animate(attack == 1);
  for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) p->sync(resident, 1.0f / 30.0f);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("portrait_shots");
  if (!check.parse(argc, argv)) return 2;
  const std::string scene = check.argument("--scene=", "bust");
  if (!check.start()) return 1;
  const LaunchOptions& options = check.options;
  Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));

  std::vector<std::unique_ptr<vellmar::PortraitPicture>> pictures;
  std::vector<Shown> shown;
  if (scene == "bust") {
    const Value residents[] = {
        {{"id", 11}},
        {{"id", 901}},
        {{"id", 1000}},
        {{"id", 5}, {"appearance", {{"sex", "F"}, {"hair", "Hair_F04"}}}, {"head", "straw"}},
        {{"id", 6},
         {"appearance", {{"sex", "M"}, {"hair", "Hair_M02"}}},
         {"head", "helm"},
         {"body", "armor"}},
        {{"id", 8},
         {"appearance", {{"sex", "F"}, {"outfit", "Outfit_F01"}}},
         {"clothing_color", "plum"}},
        {{"id", 8},
         {"appearance", {{"sex", "F"}, {"outfit", "Outfit_F01"}}},
         {"clothing_color", "blue"}},
        {{"id", 9}, {"appearance", {{"sex", "M"}, {"eyes", 1}}}, {"young_until", 10}},
    };
    // The first four at twice their size, the rest as they are drawn, and all eight at the size
    // the battle report shows them.
    for (std::size_t i = 0; i < std::size(residents); ++i) {
      auto p = std::make_unique<vellmar::ResidentPreview>();
      p->sync(residents[i], 0.0f, 0);
      const float f = static_cast<float>(i % 4);
      if (i < 4)
        shown.push_back({p.get(), {40.0f + f * 300.0f, 20.0f, 288.0f, 320.0f}});
      else
        shown.push_back({p.get(), {40.0f + f * 170.0f, 360.0f, 144.0f, 160.0f}});
      shown.push_back({p.get(),
                       {740.0f + static_cast<float>(i % 4) * 62.0f,
                        380.0f + static_cast<float>(i / 4) * 70.0f, 52.0f, 57.0f}});
      pictures.push_back(std::move(p));
    }
  } else if (scene == "full_length") {
    const Value archer = {{"id", 31}, {"weapon", "bow"}, {"body", "armor"}};
    const Value swordsman = {
        {"id", 32}, {"appearance", {{"sex", "M"}, {"hair", "Hair_M04"}}}, {"weapon", "sword"}};
    const Value woman = {{"id", 33}, {"appearance", {{"sex", "F"}, {"hair", "Hair_F02"}}}};
    pictures.push_back(full_length(woman, 0, -1, 0.5f));
    pictures.push_back(full_length(woman, 1, -1, 0.5f));
    pictures.push_back(full_length(archer, 0, 0, 0.35f));
    pictures.push_back(full_length(swordsman, 0, 0, 0.2f));
    pictures.push_back(full_length(swordsman, 0, 1, 0.12f));
    pictures.push_back(full_length(archer, 2, -1, 1.0f));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const float x = 20.0f + static_cast<float>(i % 3) * 420.0f;
      const float y = 10.0f + static_cast<float>(i / 3) * 355.0f;
      shown.push_back({pictures[i].get(), {x, y, 400.0f, 345.0f}});
    }
  } else if (scene == "player") {
    const Value players[] = {
        {{"appearance", {{"sex", "M"}, {"hair", "Hair_M01"}}}},
        {{"appearance", {{"sex", "F"}, {"hair", "Hair_F03"}, {"palette", 2}}}},
        {{"appearance", {{"sex", "M"}, {"hair", "Hair_M05"}}}, {"head", "cap"}, {"body", "armor"}},
        {{"appearance", {{"sex", "F"}, {"hair", "Hair_F05"}}}, {"head", "straw"}},
    };
    for (std::size_t i = 0; i < std::size(players); ++i) {
      auto p = std::make_unique<vellmar::PlayerPortrait>();
      p->set_animated(i % 2 == 0);
      p->set_size({300.0f, 520.0f});
      p->show_player(players[i]);
      if (p->animated())
        for (int f = 0; f < 20; ++f) p->figure()->pose(1.0f / 30.0f);
      shown.push_back({p.get(), {20.0f + static_cast<float>(i) * 315.0f, 100.0f, 300.0f, 520.0f}});
      pictures.push_back(std::move(p));
    }
  } else if (scene == "cast") {
    // The dock merchant's standing portrait in the look she has at the dock, then the same
    // picture at the size of a compact page's bust.
    auto p = std::make_unique<vellmar::CastPortrait>("liu",
                                                     vellmar::Village::wharf_merchant_appearance());
    shown.push_back({p.get(), {40.0f, 40.0f, 400.0f, 600.0f}});
    shown.push_back({p.get(), {480.0f, 40.0f, 126.0f, 189.0f}});
    pictures.push_back(std::move(p));
  } else {
    return check.fail("unknown scene " + scene, 2);
  }

  for (auto& p : pictures) p->render_picture(r);
  r.begin_frame(1280, 720);
  r.clear(Color::rgb8(0xEFE6D2));  // the book's paper
  DrawList list;
  for (const Shown& s : shown) {
    list.add_rect(s.at, Color::rgb8(0xE2D6BC));
    const ui::TextureInfo t = ui::render_target_picture(r, s.picture->target());
    list.add_texture(s.at, t.id, t.uv);
  }
  r.draw(list);
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  // A blank picture means no figure was drawn.
  const Image picture = r.read_pixels();
  int differing = 0;
  for (std::size_t i = 4; i < picture.rgba.size(); i += 4 * 97)
    if (picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1]) ++differing;
  if (differing < 200) {
    std::printf("FAIL %s: no figure drawn\n", scene.c_str());
    return 1;
  }
  return 0;
}
