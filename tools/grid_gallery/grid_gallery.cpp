// Shows grid controls in the real renderer, for screenshots: a paper bag with the pad cursor
// holding a stack, a paper belt with its active slot and a one-unit drag in flight, a plain shelf
// with a selection band, the pad legend, the touch tool picker (on small touch screens) and the
// gift picker with refused pieces and a choice.
//
//   grid_gallery --offscreen --window 1280x720 --lang zh_CN|en --screenshot F.png
#include <cstdio>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/pack/gift_picker.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using engine::ui::vec2;
namespace ui = engine::ui;
using vellmar::Board;
using vellmar::Grid;

void put(vellmar::ItemGridRecord& g, const char* item, Grid::Cell cell, int amount = 1,
         Value marks = Value::object()) {
  Grid::put_at(g, item, marks, amount, cell, Grid::next_id(g));
}

class Gallery final : public engine::FrameClient {
 public:
  explicit Gallery(engine::Platform& platform) : platform_(platform) {
    // Laid out as the game lays its pages out: at its design size, scaled to the window.
    game::use_game_scaling(gui_);
    fit();
    touch_ = gui_.window_size().y < 500;
    game::Controls::state().mode = touch_ ? game::Controls::TOUCH : game::Controls::PAD;
    const int cell = 44;
    auto root = std::make_unique<ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    auto* ground =
        root->add_child(std::make_unique<ui::ColorRect>("Desk", engine::Color::rgb8(0x8FA37A)));
    ground->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    root_ = tree_.root()->add_child(std::move(root));
    auto* margin = root_->add_child(std::make_unique<ui::MarginContainer>("Margin"));
    margin->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    margin->set_margins(12, 10, 12, 10);
    auto* stack = margin->add_child(std::make_unique<ui::VBoxContainer>("Stack"));
    stack->add_theme_constant_override("separation", 8);
    auto* page = stack->add_child(std::make_unique<ui::HBoxContainer>("Page"));
    page->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
    page->add_theme_constant_override("separation", 14);
    auto* column = vellmar::SheetKit::card(page, "PACK_DEFAULT_NAME", true, {12, 8});
    column->parent_control()->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);

    // The bag: counts, stars, a can's gauge, a marked piece; the pad cursor holds its wood.
    vellmar::ItemGridRecord bag = Grid::create(8, 3);
    put(bag, "wood", {0, 0}, 24);
    put(bag, "watering_can", {1, 0}, 1, {{"water", 5}});
    put(bag, "radish", {2, 0}, 6, {{"stars", 2}});
    put(bag, "eggplant", {3, 0}, 3, {{"stars", 3}});
    put(bag, "rock", {4, 0}, 12);
    put(bag, "hoe", {5, 0});
    put(bag, "cloth", {0, 1}, 4);
    put(bag, "charcoal", {1, 1}, 9);
    put(bag, "wheat", {2, 1}, 15, {{"stars", 1}});
    auto* bag_board = Board::mount_pack_frame(
        column, std::make_unique<ui::PanelContainer>("BagFrame"), std::make_unique<Board>("Bag"));
    bag_board->set_cell_size(cell);
    bag_board->set_grid(bag);
    bag_board->marked_ids = {3};

    vellmar::ItemGridRecord belt = Grid::create(8, 1);
    put(belt, "hoe", {0, 0});
    put(belt, "wood_axe", {1, 0});
    put(belt, "seed_radish", {2, 0}, 8);
    put(belt, "watering_can", {3, 0}, 1, {{"water", 12}});
    put(belt, "fishing_rod", {4, 0}, 1, {{"rod_level", 1}});
    auto* belt_board = Board::mount_pack_frame(
        column, std::make_unique<ui::PanelContainer>("BeltFrame"), std::make_unique<Board>("Belt"));
    belt_board->set_cell_size(cell);
    belt_board->set_grid(belt);
    belt_board->active_slot = 2;

    // The plain shelf with a selection band half drawn over two of its pieces.
    vellmar::ItemGridRecord shelf = Grid::create(6, 2);
    put(shelf, "iron", {0, 0}, 5);
    put(shelf, "ore", {1, 0}, 18);
    put(shelf, "grain", {2, 0}, 30);
    put(shelf, "wool", {0, 1}, 2);
    put(shelf, "straw", {3, 1}, 7);
    shelf_ = column->add_child(std::make_unique<Board>("Shelf"));
    shelf_->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
    shelf_->set_cell_size(cell);
    shelf_->set_grid(shelf);
    for (Board* b : {bag_board, belt_board, shelf_}) {
      b->piece_dropped.connect([](Board*, int, Grid::Cell, int) {});
      b->piece_pressed.connect([](int) {});
      b->group_dropped.connect([](Board*, std::vector<int>, Grid::Cell) {});
    }
    auto* tools_row = column->add_child(std::make_unique<ui::HBoxContainer>("Tools"));
    Board::add_touch_tools(tools_row, {bag_board, belt_board, shelf_});
    pad_ = stack->add_child(std::make_unique<vellmar::ItemGridPad>());
    pad_->mount({bag_board, belt_board},
                [](Board*, int, Grid::Cell, int, Board*) { return false; });

    // The gift picker in a modal card of its own.
    village_.player["bag"] = bag;
    auto* modal = vellmar::SheetKit::card(page, "", true, {12, 8});
    auto* body = modal->add_child(std::make_unique<ui::VBoxContainer>("GiftBody"));
    body->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
    picker_ = body->add_child(std::make_unique<vellmar::BagGiftPicker>());
    auto* footer = body->add_child(std::make_unique<ui::HBoxContainer>("Footer"));
    footer->set_alignment(ui::BoxAlign::END);
    picker_->mount(village_, footer, nullptr);
    picker_->select(1);

    bag_ = bag_board;
    belt_ = belt_board;
  }

  void frame(double dt) override {
    fit();
    ++frames_;
    if (frames_ == 3) stage();
    tree_.process_frame(dt);
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    renderer.clear(engine::Color::rgb8(0x8FA37A));
    list_.clear();
    gui_.draw(list_);
    const vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
  }

 private:
  // Once laid out: the pad lifts the bag's wood and carries it two cells on; the belt's seeds
  // are dragged one at a time toward the shelf; the shelf's band is half drawn.
  void stage() {
    gui_.layout();
    const float c = float(belt_->cell_size());
    const vec2 seed = belt_->global_rect().position + vec2(2.5f * c, 0.5f * c);
    const vec2 over = shelf_->global_rect().position + vec2(4.6f * c, 0.4f * c);
    input(engine::InputEvent::mouse_motion(seed, {0, 0}), 0);
    auto press = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, seed);
    press.ctrl = true;
    input(press, 1);
    input(engine::InputEvent::mouse_motion(seed + vec2(14, 4), {14, 4}), 1);
    input(engine::InputEvent::mouse_motion(over, {0, 0}), 1);
    shelf_->selecting = true;
    shelf_->press_point = {0.3f * c, 0.3f * c};
    shelf_->update_selection({2.4f * c, 1.6f * c});
    // The pad works the bag after the pointer, which focused the belt with its press.
    if (!touch_) {
      bag_->grab_focus(false);
      pad_->handle_pad_button(engine::PAD_BUTTON_A, true);
      pad_->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
      pad_->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
      pad_->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true);
      pad_->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true);
    }
  }
  // An event at a point of the interface's canvas, given to the tree in window pixels.
  void input(engine::InputEvent e, int mask) {
    e.button_mask = mask;
    e.position = e.position * gui_.scale() + gui_.canvas_offset();
    e.relative *= gui_.scale();
    tree_.input(e);
  }
  void fit() {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }

  engine::Platform& platform_;
  engine::SceneTree tree_;
  ui::Gui gui_{tree_};
  vellmar::Village village_{1};
  ui::Control* root_ = nullptr;
  Board* bag_ = nullptr;
  Board* belt_ = nullptr;
  Board* shelf_ = nullptr;
  vellmar::ItemGridPad* pad_ = nullptr;
  vellmar::BagGiftPicker* picker_ = nullptr;
  engine::DrawList list_;
  bool touch_ = false;
  int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("grid_gallery", argc, argv, start); code >= 0) return code;
  if (!game::load_village_rules()) return 1;
  vellmar::Goods::init();
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.max_frames = start.options.frames > 0 ? start.options.frames : 20;
  int code = 0;
  {
    Gallery gallery(*start.platform);
    code = engine::run_loop(*start.platform, gallery, std::move(loop));
  }
  game::finish_program(start);
  return code;
}
