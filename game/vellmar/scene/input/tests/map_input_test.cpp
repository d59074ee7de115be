// Pointer input on the village map through the platform's path: interacting, orders, selection
// and boats, the wheel, panning, touch taps while placing, roads dragged plot by plot, and the
// states in which the map ignores the pointer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/camera.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::InputEvent;
using Log = std::vector<std::string>;
// The log ends an entry with the number of the button or key that caused it, so the expectations
// need that number as text.
const std::string RIGHT = std::to_string(engine::MOUSE_BUTTON_RIGHT);
const engine::ui::vec2 MIDDLE_OF_MAP{700, 400};

// The plots form a grid of 20 pixel squares, 100 to a row. The point 700, 400 gives 35 + 100 * 20
// = 2035. The tests compare this with the plot the scene picks, so both must use the same grid.
int lot_at(engine::ui::vec2 p) { return int(p.x) / 20 + 100 * (int(p.y) / 20); }

struct MapInput : InputTest {};

TEST_F(MapInput, ARightClickInteractsWithTheTargetInReachWhereverThePointerIs) {
  start();
  // This is what the scene finds in reach of the avatar. The two clicks are far apart and still
  // have to give the same entry.
  s->target = {{"kind", "person"}, {"id", 3}, {"point", {5.0, 6.0}}, {"text", "TALK"}};
  click(engine::MOUSE_BUTTON_RIGHT, MIDDLE_OF_MAP);
  click(engine::MOUSE_BUTTON_RIGHT, {320, 180});
  EXPECT_EQ(s->take(), (Log{"interact person " + RIGHT, "interact person " + RIGHT}));
}

TEST_F(MapInput, OnlyAPetDrawnUnderThePointerIsPickedByIt) {
  start();
  s->target = {{"kind", "person"}, {"id", 3}};
  auto* pet = s->add_child(std::make_unique<StreetPet>());
  pet->setup(true, {s->pioneer.point().x + 0.3, s->pioneer.point().y}, nullptr,
             [this](MapPoint p) { return s->view3d->actor_height(p); });
  s->village_pets = {pet};
  // The pet is projected through the camera below, so the layout and the camera have to be up to
  // date first.
  gui.layout();
  s->view3d->sync_camera();
  const MapPoint at_pet = pet->point();
  // Map y is the view's z, and the height goes in between. CENTRE_RISE lifts the point from the
  // pet's feet to the middle of its body.
  const auto drawn = s->view3d->project(
      {at_pet.x, s->view3d->actor_height(at_pet) + StreetPet::CENTRE_RISE, at_pet.y});
  ASSERT_TRUE(drawn.has_value());
  // project() answers in the view's own coordinates, while events carry positions on the whole
  // screen.
  const engine::ui::vec2 at = *drawn + s->map_frame->global_position();
  click(engine::MOUSE_BUTTON_RIGHT, at);
  // 120 pixels to the side misses the pet, so the click falls back to the person in reach.
  click(engine::MOUSE_BUTTON_RIGHT, at + engine::ui::vec2{120, 0});
  EXPECT_EQ(s->take(), (Log{"interact pet " + RIGHT, "interact person " + RIGHT}));
  // The list holds plain pointers, while the pet itself was handed to the scene as a child.
  s->village_pets.clear();
}

TEST_F(MapInput, AnOrderUnderThePointerIsTappedForItsSheetOrHeldForWork) {
  start();
  // A person is in reach as well, so the log shows that an order under the pointer goes first.
  s->target = {{"kind", "person"}, {"id", 3}};
  s->pointer_order = 44;
  mouse(engine::MOUSE_BUTTON_RIGHT, true, MIDDLE_OF_MAP, 2);
  EXPECT_EQ(s->held_work_source, engine::MOUSE_BUTTON_RIGHT);
  mouse(engine::MOUSE_BUTTON_RIGHT, false, MIDDLE_OF_MAP);
  // The right button passes true as the last argument of begin_work_hold(), which shows here as
  // "tap". The pad's left press below passes false and has no such ending.
  EXPECT_EQ(s->take(), (Log{"hold order 44 " + RIGHT + " tap", "release " + RIGHT}));
  // On the pad the virtual pointer's left press works it, without a sheet.
  pad(engine::PAD_BUTTON_A, true);  // the pad takes over
  pad(engine::PAD_BUTTON_A, false);
  s->take();
  game::Controls::state().pointer = MIDDLE_OF_MAP;
  game::Controls::state().pad_pointer_active = true;
  pad(engine::PAD_BUTTON_RIGHT_STICK, true);
  // The mode matters here: with a mouse the left button goes to the click walker and never gets as
  // far as the order.
  ASSERT_EQ(game::Controls::mode(), game::Controls::PAD);
  EXPECT_EQ(s->take(), (Log{"hold order 44 1"}));
}

TEST_F(MapInput, WithNothingToInteractARightClickSelectsOrOpensABoatsTrade) {
  start();
  click(engine::MOUSE_BUTTON_RIGHT, MIDDLE_OF_MAP);
  // With no order, pet, target or boat there, the right click runs on to the end of map_input()
  // and invests in plot 2035.
  EXPECT_EQ(s->take(), (Log{"invest " + std::to_string(lot_at(MIDDLE_OF_MAP))}));
  // A merchant boat rowing in on the river under the pointer.
  auto* view = dynamic_cast<VillageView*>(s->view3d);
  ASSERT_NE(view, nullptr);
  const engine::ui::vec2 local = MIDDLE_OF_MAP - view->global_position();
  const engine::Ray ray =
      engine::screen_ray(view->camera, {local.x, local.y}, view->size().x, view->size().y);
  // The ray's height is origin.y + t * direction.y, which is zero at t = -origin.y / direction.y.
  // From a height of 10 with a direction of -0.5 that makes t = 20.
  const engine::Vec3 at = ray.at(-ray.origin.y / ray.direction.y);  // where it meets height 0
  const MapPoint under{at.x, at.z};
  // A path of a single point at distance 0 puts the boat exactly under the pointer.
  sim().fleet = engine::Value::array(
      {engine::Value{{"site", 0},
                     {"path", engine::Value::array({engine::Value::array({under.x, under.y})})},
                     {"phase", "inbound"},
                     {"distance", 0.0},
                     {"yaw", 0.0},
                     {"delay", 0.0}}});
  // The fleet was written straight into the simulation, and clicks are tested against the view's
  // own boats, so the view has to take it over first.
  s->fleet_view->sync(true);
  click(engine::MOUSE_BUTTON_RIGHT, MIDDLE_OF_MAP);
  EXPECT_EQ(s->take(), (Log{"ship 0"}));
  // A boat still rowing in is out of the avatar's reach: the trade waits for it at the dock.
  EXPECT_FALSE(s->ship_trade->visible());
  EXPECT_EQ(s->alert_text(), engine::tr("DOCK_APPROACH_BOX"));
}

TEST_F(MapInput, TheWheelTurnsTheBeltUnlessPlacingWhenItZoomsBySteps) {
  start();
  auto wheel = [this](int b) { click(b, MIDDLE_OF_MAP); };
  wheel(engine::MOUSE_BUTTON_WHEEL_DOWN);
  EXPECT_EQ(engine::get_int(sim().player, "hotbar_slot"), 1);
  wheel(engine::MOUSE_BUTTON_WHEEL_UP);
  wheel(engine::MOUSE_BUTTON_WHEEL_UP);
  // From slot 1, two steps up lead to 0 and then to -1, which wraps to 11, the last of twelve
  // slots.
  EXPECT_EQ(engine::get_int(sim().player, "hotbar_slot"), 11) << "it wraps round";
  const double zoom = s->world->zoom;
  EXPECT_EQ(zoom, 1.45);
  s->set_tool("house");
  wheel(engine::MOUSE_BUTTON_WHEEL_UP);
  // One step is 0.15, so the zoom goes from 1.45 to 1.60, and the two steps down then bring it to
  // 1.30. The slot stays at 11 throughout.
  EXPECT_NEAR(s->world->zoom, zoom + 0.15, 1e-9);
  wheel(engine::MOUSE_BUTTON_WHEEL_DOWN);
  wheel(engine::MOUSE_BUTTON_WHEEL_DOWN);
  EXPECT_NEAR(s->world->zoom, zoom - 0.15, 1e-9);
  EXPECT_EQ(engine::get_int(sim().player, "hotbar_slot"), 11);
}

TEST_F(MapInput, AMiddleDragPansOnlyWhilePlacing) {
  start();
  const int middle = 1 << (engine::MOUSE_BUTTON_MIDDLE - 1);
  motion({710, 400}, {10, 0}, middle);
  EXPECT_EQ(s->pan, engine::ui::vec2(0.0f));
  s->set_tool("house");
  const MapPoint before = s->world->position;
  motion({720, 404}, {10, 4}, middle);
  motion({750, 404}, {30, 0}, middle);
  // Only the relative movement counts: 10, 4 and 30, 0 add up to 40, 4. The drag made before the
  // tool was set adds nothing.
  EXPECT_EQ(s->pan, engine::ui::vec2(40, 4));
  EXPECT_NEAR(s->world->position.x - before.x, 40, 1e-6);
  EXPECT_TRUE(s->take().empty());
}

TEST_F(MapInput, OnTouchATapWhilePlacingOnlyMarksThePendingPlot) {
  start();
  game::Controls::state().mode = game::Controls::TOUCH;
  // Writing the mode directly tells nobody, so the signal is sent by hand for those that follow
  // it.
  game::Controls::changed().emit();
  s->set_tool("house");
  frames(3);
  send(InputEvent::touch(0, true, MIDDLE_OF_MAP));
  frames(1);
  send(InputEvent::touch(0, false, MIDDLE_OF_MAP));
  frames(3);
  EXPECT_EQ(s->pending_build_lot, lot_at(MIDDLE_OF_MAP));
  EXPECT_EQ(s->pad_build_lot, lot_at(MIDDLE_OF_MAP));
  EXPECT_EQ(s->world->preview_anchor, lot_at(MIDDLE_OF_MAP));
  // Searching back from position 0 finds the word only at the start of an entry. The tap must
  // leave the plot pending and not invest in it.
  for (const std::string& line : s->take()) EXPECT_EQ(line.rfind("invest", 0), std::string::npos);
}

TEST_F(MapInput, AWorldModalTheTownAndTheManorMakeTheMapIgnoreThePointer) {
  start();
  s->target = {{"kind", "person"}, {"id", 3}};
  s->set_tool("house");
  InputEvent right = InputEvent::mouse_button(engine::MOUSE_BUTTON_RIGHT, true, MIDDLE_OF_MAP);
  InputEvent pan = InputEvent::mouse_motion(MIDDLE_OF_MAP, {12, 0});
  pan.button_mask = 1 << (engine::MOUSE_BUTTON_MIDDLE - 1);
  // The events go straight to map_input(), so its own checks have to stop them. With the house
  // set, a pan that got through would move the view and a right press would empty the tool.
  auto nothing_happens = [&](const char* why) {
    s->map_input(pan);
    s->map_input(right);
    EXPECT_EQ(s->tool(), "house") << why;
    EXPECT_EQ(s->pan, engine::ui::vec2(0.0f)) << why;
  };
  s->mailbox_view->show();
  nothing_happens("mailbox");
  s->mailbox_view->hide();
  s->town = std::make_unique<TownStage>();
  s->town->visible = true;
  nothing_happens("town");
  // Each state is taken away before the next one is set, so every round tests one of them alone.
  s->town.reset();
  s->setup_homestead_stage();
  s->manor_stage->show();
  nothing_happens("manor");
  s->manor_stage->hide();
  // The same press works now, which shows that it was the three states that stopped it before.
  s->map_input(right);
  EXPECT_EQ(s->tool(), "") << "free again, the right button cancels placing";
}

TEST_F(MapInput, DraggingARoadMovesItsEndPlotByPlot) {
  start();
  s->set_tool("earth");
  const int left = 1 << (engine::MOUSE_BUTTON_LEFT - 1);
  mouse(engine::MOUSE_BUTTON_LEFT, true, {700, 400}, left);
  motion({705, 404}, {5, 4}, left);  // still the same plot
  motion({725, 404}, {20, 0}, left);
  motion({745, 424}, {20, 20}, left);
  mouse(engine::MOUSE_BUTTON_LEFT, false, {745, 424});
  // With no button held the drag is over. As an end is already pending, the road is not even
  // previewed at the new plot.
  motion({800, 424}, {55, 0});  // no button: the end stays
  // The plots are 2035, 2036 and 2137. The point 705, 404 still lies in 2035, which is already
  // pending, so that move logs nothing.
  EXPECT_EQ(s->take(), (Log{"invest " + std::to_string(lot_at({700, 400})),
                            "invest " + std::to_string(lot_at({725, 404})),
                            "invest " + std::to_string(lot_at({745, 424}))}));
  EXPECT_EQ(s->pending_build_lot, lot_at({745, 424}));
}

}  // namespace
}  // namespace vellmar::testing
