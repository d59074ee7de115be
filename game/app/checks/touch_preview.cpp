// A look at the touch overlay: the real input layer (through the application shell) over a plain
// field, forced into touch mode, with a chosen context and a simulated safe area. After a few
// frames one finger drags the stick and another holds the first button, then the frame is saved.
//   touch_preview --offscreen --window 844x390 --frames 20 --screenshot out.png
//                 --touch-context=build --safe-area=44,0,34,21   (insets: left,top,right,bottom)
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/theme.hpp"
#include "game/app/app.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/mobile_safe_area.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/presentation/silk_backdrop.hpp"
#include "game/presentation/touch_controls.hpp"

namespace {

// A field that offers every button the context has.
class PreviewScene final : public engine::Node, public game::SceneControls {
 public:
  // The field sits inside a SafeArea, so its green shows which part of the window the simulated
  // insets leave free. It ignores the pointer so that the simulated fingers are not taken by it.
  explicit PreviewScene(std::string context) : Node("PreviewScene"), context_(std::move(context)) {
    auto area = std::make_unique<game::SafeArea>();
    auto field = std::make_unique<engine::ui::ColorRect>("Field");
    field->set_color(engine::Color::rgb8(0x8FA36B));
    field->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    field->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    area->add_child(std::move(field));
    add_child(std::move(area));
  }
  std::optional<std::string> touch_context() const override { return context_; }
  std::optional<bool> touch_has_zoom() const override { return true; }
  std::optional<bool> touch_has_roll() const override { return true; }
  std::optional<bool> touch_has_flip() const override { return true; }
  // Only the "roam" context gets a tool caption; any other context answers nullopt.
  std::optional<std::string> touch_tool_caption() const override {
    return context_ == "roam" ? std::optional<std::string>("INPUT_EAT_MEAL") : std::nullopt;
  }
  // Zoom is offered so that its control appears, but there is no view here to zoom.
  void touch_zoom(bool) override {}

 private:
  std::string context_;
};

class Preview final : public engine::FrameClient {
 public:
  // Keeps a reference to the platform, which must outlive this client. Dispatched events reach the
  // tree through the sink, and the interface is scaled and fitted before the application shell
  // starts on the tree.
  Preview(engine::Platform& platform, std::string context) : platform_(platform) {
    engine::Input& in = engine::Input::current();
    in.set_sink([this](engine::InputEvent& e) { tree_.input(e); });
    in.set_touchscreen_available(true);
    gui_.set_scaling(engine::ui::ScaleMode::EXPAND, {1280.0f, 720.0f});
    fit();
    app_ = std::make_unique<game::App>();
    game::AppPlatform host;
    host.headless = true;  // no debug overlay in the picture
    app_->start_up(tree_, host);
    tree_.root()->add_child(std::make_unique<PreviewScene>(std::move(context)));
  }
  ~Preview() override {
    // The sink captures this object, while the input layer is shared and lives on; clearing it
    // first keeps later events from reaching a destroyed tree.
    engine::Input::current().set_sink({});
    app_.reset();
  }
  void input(engine::InputEvent& e) override { engine::Input::current().dispatch(e); }
  // Plays the script by frame number, counted from 1: touch mode at 3, the stick finger down at 5
  // and dragged at 6, the button finger down at 7. Neither finger is lifted, so both still hold
  // when the picture is saved. A run of fewer than 7 frames never presses the button.
  void frame(double dt) override {
    fit();
    ++frame_;
    game::TouchControls* touch = app_->platform_input()->controls();
    if (frame_ == 3) touch->switch_mode(game::Controls::TOUCH);
    const engine::ui::Rect2 s = touch->safe_bounds();
    // A point 110 units in from the left and bottom edges of the safe bounds. With bounds at 0,0
    // and 720 high it is 110,610, and the drag then goes to 170,590.
    const glm::vec2 stick = s.position + glm::vec2(110.0f, s.size.y - 110.0f);
    if (frame_ == 5) finger(0, true, stick);
    if (frame_ == 6) drag(0, stick + glm::vec2(60.0f, -20.0f));
    if (frame_ == 7 && !touch->buttons().empty()) finger(1, true, touch->buttons()[0].centre);
    tree_.process_frame(dt);
  }
  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    renderer.clear(engine::ui::ink::PAPER);
    // The backdrop goes over the cleared paper and under the interface, so it must come before the
    // list is drawn.
    if (const game::SilkMaterial* silk = game::SilkBackdrop::shown_in(tree_))
      game::draw_silk_backdrop(renderer, *silk);
    list_.clear();
    gui_.draw(list_);
    const auto offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
  }

 private:
  void fit() {
    const auto d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }
  // Applies the same scale and offset as draw(), so a finger lands on what is shown at that canvas
  // point. At scale 0.5 and offset 10,0 the point 110,610 becomes 65,305.
  glm::vec2 window(glm::vec2 canvas) const { return canvas * gui_.scale() + gui_.canvas_offset(); }
  void finger(int index, bool down, glm::vec2 at) {
    engine::Input::current().dispatch(engine::InputEvent::touch(index, down, window(at)));
  }
  void drag(int index, glm::vec2 at) {
    engine::Input::current().dispatch(engine::InputEvent::drag(index, window(at), {0, 0}));
  }
  engine::Platform& platform_;
  engine::SceneTree tree_;
  // Built from tree_, so it must stay declared after it.
  engine::ui::Gui gui_{tree_};
  std::unique_ptr<game::App> app_;
  engine::DrawList list_;
  int frame_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("touch_preview", argc, argv, start); code >= 0) return code;
  const engine::LaunchOptions& options = start.options;
  std::string context = "village";
  int insets[4] = {0, 0, 0, 0};
  bool inset = false;
  for (const std::string& arg : options.start_arguments) {
    if (arg.rfind("--touch-context=", 0) == 0) context = arg.substr(16);
    // Reading stops at the first value that does not parse and the remaining insets stay 0: "44"
    // alone gives 44,0,0,0.
    if (arg.rfind("--safe-area=", 0) == 0) {
      std::istringstream in(arg.substr(12));
      char comma;
      in >> insets[0] >> comma >> insets[1] >> comma >> insets[2] >> comma >> insets[3];
      inset = true;
    }
  }
  if (inset) {
    // Turns insets into a rectangle: 44,0,34,21 in an 844x390 window gives position 44,0 and size
    // 766x369. It is set before the client exists, so the first layout already has it.
    game::SafeArea::set_display_safe_area(engine::ui::Rect2{
        {float(insets[0]), float(insets[1])},
        {float(options.width - insets[0] - insets[2]), float(options.height - insets[1] - insets[3])}});
  }

  // A preview always draws a fixed number of 1/60 s frames as fast as it can.
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = options.frames > 0 ? options.frames : 20;
  int code = 0;
  {
    // The inner block destroys the client before finish_program, because the client still refers
    // to the platform.
    Preview client(*start.platform, context);
    code = engine::run_loop(*start.platform, client, std::move(loop));
  }
  game::finish_program(start);
  return code;
}
