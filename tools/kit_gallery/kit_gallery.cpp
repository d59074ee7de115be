// Shows the interface kit on one screen in the real renderer, for screenshots, and checks what
// only the drawn picture can tell: the header band is painted by its shader, the buttons by
// their pictures, key caps show in keyboard mode only, and no button text runs under a cap.
//
//   kit_gallery --offscreen --window 1280x720 --lang zh_CN|en --mode=keyboard|pad
//               --screenshot F.png
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"
#include "kit_gallery.hpp"

namespace {

using engine::ui::vec2;

class Gallery final : public engine::FrameClient {
 public:
  Gallery(engine::Platform& platform, bool pad) : platform_(platform), pad_(pad) {
    gui_.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
    fit();
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    auto* backdrop = root->add_child(std::make_unique<engine::ui::ColorRect>(
        "Backdrop", engine::Color::rgb8(0xD8CCB4)));
    backdrop->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    vellmar::HudArt::attach_paper_grain(root.get(), 0.6f);
    root_ = tree_.root()->add_child(std::move(root));
    shown_ = gallery::build(root_, village_, engine::locale() == "en");
    if (pad_) {
      game::Controls::state().mode = game::Controls::PAD;
      game::Controls::changed().emit();
    }
    framework::DialoguePageRecord page;
    page.id = "gallery";
    page.who = "granny_wu";
    page.speaker = engine::locale() == "en" ? "Granny Wu" : "吴婆婆";
    page.text = engine::locale() == "en"
                    ? "Rice for three more days. Cut the fields while it is dry."
                    : "仓房里的稻谷只够吃三天了，记得趁天晴去田里收割。";
    // A featured page: the speech bubble, the name plaque and a choice with its pad badge.
    page.choices = std::vector<framework::DialogueChoiceRecord>{
        {"ok", engine::locale() == "en" ? "I will see to it" : "这就去办", {}}};
    shown_.dialogue->play({page});
    shown_.dialogue->finish_reveal();
  }

  bool failed() const { return failed_; }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
    shown_.dialogue->finish_reveal();
    ++frames_;
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    renderer.clear(engine::Color::rgb8(0xD8CCB4));
    list_.clear();
    gui_.draw(list_);
    const vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    if (frames_ == 20) check(renderer.read_pixels());
  }

 private:
  void fit() {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }

  void fail(const char* what) {
    std::fprintf(stderr, "kit_gallery: %s\n", what);
    failed_ = true;
  }

  void check(const engine::Image& img) {
    const auto px = [&](vec2 canvas) {
      const vec2 p = canvas * gui_.scale() + gui_.canvas_offset();
      const int x = std::clamp(int(p.x), 0, img.width - 1), y = std::clamp(int(p.y), 0, img.height - 1);
      const std::uint8_t* c = img.pixel(x, y);
      return std::array<int, 3>{c[0], c[1], c[2]};
    };
    const auto luma = [](std::array<int, 3> c) { return (c[0] * 3 + c[1] * 6 + c[2]) / 10; };
    // The header's band is washed by its shader (a flat fill would be the same top and bottom).
    const engine::ui::Rect2 h = shown_.header->global_rect();
    const auto top = px({h.position.x + 200, h.position.y + 6});
    const auto low = px({h.position.x + 200, h.end().y - 14});
    if (std::abs(luma(top) - luma(low)) < 6) fail("the header band is not shaded by its shader");
    // The light button is its warm picture, not a missing texture.
    const engine::ui::Rect2 a = shown_.amber->global_rect();
    const auto face = px(a.position + a.size * vec2(0.5f, 0.25f));
    if (face[0] < face[2] + 30) fail("the light button does not show its amber picture");
    // The key cap of a page shortcut shows in keyboard mode only.
    const engine::ui::Rect2 s = shown_.shortcut->global_rect();
    // Left of the cap's centre, where its disc shows past the key's letter.
    int darkest = 255;
    for (float dx = 4; dx <= 7; dx += 1) darkest = std::min(darkest, luma(px(s.end() - vec2(9.0f + dx, 9.0f))));
    const bool cap = darkest < 110;
    if (cap == pad_) fail(pad_ ? "a key cap shows in pad mode" : "the key cap is missing");
    // No button text runs under its key cap.
    const float text_end = shown_.keyed->global_rect().end().x -
                           shown_.keyed->theme_stylebox("normal")->content_margin[2];
    if (text_end > shown_.badge->global_rect().position.x + 0.5f)
      fail("button text runs under its key cap");
    std::printf("kit_gallery: %s, %s mode checked\n", engine::locale().c_str(),
                pad_ ? "pad" : "keyboard");
  }

  engine::Platform& platform_;
  bool pad_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  vellmar::Village village_;
  engine::ui::Control* root_ = nullptr;
  gallery::Shown shown_;
  engine::DrawList list_;
  bool failed_ = false;
  int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("kit_gallery", argc, argv, start); code >= 0) return code;
  bool pad = false;
  for (const std::string& a : start.options.start_arguments) {
    if (a == "--mode=pad") pad = true;
    else if (a != "--mode=keyboard") {
      std::fprintf(stderr, "kit_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!game::load_village_rules()) return 1;
  // Key caps name the keys bound to the game's commands.
  game::Controls::add_game_actions(engine::Input::current().map());
  vellmar::Goods::init();
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = start.options.frames > 0 ? start.options.frames : 24;
  int code = 0;
  bool failed = false;
  {
    Gallery gallery(*start.platform, pad);
    code = engine::run_loop(*start.platform, gallery, std::move(loop));
    failed = gallery.failed();
  }
  game::finish_program(start);
  return code != 0 ? code : failed ? 1 : 0;
}
