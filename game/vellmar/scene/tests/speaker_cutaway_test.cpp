// Speakers in the village: while the guide's or a guest's dialogue is open the view's cut-away
// takes that figure's character as the speaker, opened wider than others; closed, nobody speaks.
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

struct SpeakerCutaway : SceneTest {};

TEST_F(SpeakerCutaway, AGuestInDialogueIsTheCutAwaysSpeaker) {
  OffscreenGl gl;
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  engine::Renderer& renderer = gl.renderer();
  {
    SpeakerCutaway& t = *this;
    t.mount();
    VillageView* view = dynamic_cast<VillageView*>(t.scene->view3d);
    ASSERT_NE(view, nullptr);
    const MapPoint gate = Land::lot_point(t.sim().manor_site);
    t.place_player(gate.x + 1.5, gate.y + 3.0);
    t.sim().player["inside_manor"] = false;
    t.frame(1.0 / 30);
    view->render_picture(renderer);
    // A hunter stands by the player, as a guest's visit stages him.
    auto figure = std::make_unique<VillageFigure>("hunter");
    figure->view = view;
    figure->place({gate.x + 2.5, gate.y + 3.0});
    VillageFigure* guest = t.scene->figure_parent()->add_child(std::move(figure));
    t.scene->guest_hunter = guest;
    t.frame(1.0 / 30);
    ASSERT_NE(guest->actor_node(), 0u) << "the guest has its character once the view was drawn";
    // The guide's own box speaks through her figure while it shows; put away, nobody speaks.
    if (t.scene->guide && t.scene->guide->visible() && t.scene->guide_in_village()) {
      const engine::NodeId guide = t.scene->guide_in_village()->actor_node();
      ASSERT_NE(view->speaker_center, 0u);
      EXPECT_EQ(view->world3d.node(view->speaker_center)->parent, guide);
    }
    for (framework::DialogueBox* box : {t.scene->full_guide, t.scene->field_guide})
      if (box) box->hide();
    t.frame(1.0 / 30);
    EXPECT_EQ(view->speaker_center, 0u) << "nobody speaks";

    framework::DialoguePageRecord page;
    page.who = page.speaker = "hunter";
    page.text = "...";
    t.scene->hunter_dialogue->play({page});
    ASSERT_TRUE(t.scene->hunter_dialogue->visible());
    t.frame(1.0 / 30);
    ASSERT_NE(view->speaker_center, 0u);
    const engine::Node3D* centre = view->world3d.node(view->speaker_center);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->parent, guest->actor()->root()) << "the centre moves with the character";
    EXPECT_EQ(centre->name, "Torso");

    t.scene->hunter_dialogue->hide();
    t.frame(1.0 / 30);
    EXPECT_EQ(view->speaker_center, 0u);
    t.tree.root()->remove_child(t.scene->parent());
  }
}

}  // namespace
}  // namespace vellmar::testing
