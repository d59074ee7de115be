// Screenshots of the story director in the real renderer: the commons' flag raising letterboxed
// with its cast of five, the inn's opening pair, the recipe talk with the player speaking, and the
// guide's turnback on the town path and on the coast; one PNG each into the folder given.
//
//   story_director_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::VillageScene;
using vellmar::VillageStoryDirector;
using vellmar::checks::SceneShot;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Closer than the village's own zoom, so that faces and turns show.
constexpr double CLOSE = 2.6;

// Ends whatever the director plays: the lines read on, the turnback's walks stepped through.
void finish(VillageScene& s) {
  VillageStoryDirector& d = *s.story_director;
  for (int i = 0; i < 600 && d.active; ++i) {
    if (d.mode == "story" || d.mode == "turnback_talk") {
      d.cancel_or_advance();
    } else {
      d.tick(0.05);
    }
  }
}

// The first cell, in growing rings round `near`, where the player and a ring of six round the
// player stand on open dry ground, with no tree, rock or bamboo within 1.8: a clear stage.
MapPoint open_ground(VillageScene& s, MapPoint near) {
  const vellmar::Pioneer& avatar = s.pioneer;
  const auto clear = [&](MapPoint p) {
    if (!avatar._fits(p) || s.sim().land.bank_height(p) < -0.04) return false;
    for (const auto& [tile, kind] : s.world->resource_spots) {
      const vellmar::Cell c = vellmar::Land::cell(tile);
      if (std::hypot(c.x - p.x, c.y - p.y) < 1.8) return false;
    }
    for (int i = 0; i < 6; ++i) {
      const MapPoint q = VillageStoryDirector::ring_candidate(p, i);
      const MapPoint cell{std::round(q.x), std::round(q.y)};
      if (!avatar._fits(cell) || s.sim().land.bank_height(cell) < -0.04) return false;
    }
    return true;
  };
  for (int r = 0; r < 12; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const MapPoint p{near.x + dx, near.y + dy};
        if (clear(p)) return p;
      }
  return near;
}

// A story staged with the player standing at `at` (the guide at her place by the gate).
void play(VillageScene& s, const std::string& id, const engine::Value& ctx, MapPoint at) {
  finish(s);
  s.world->zoom = CLOSE;
  s.sim().player["training"] = "free";
  s.reset_duvivo_idle();
  vellmar::checks::stand_and_look(s, at, at);
  s.story_director->play_story(vellmar::SystemStories::build(id, &s.sim(), ctx));
}

// The story's lines show: the fade is over and the line on show is typed out whole.
bool lines_show(VillageScene& s) {
  VillageStoryDirector& d = *s.story_director;
  if (!d.active || d.fading || d.mode != "story" || !d.dialogue()->visible()) return false;
  d.dialogue()->finish_reveal();
  return true;
}

// A turnback of a player just past the exit's line, the guide coming from her place.
void turn_back(VillageScene& s, const std::string& exit, MapPoint at) {
  finish(s);
  s.world->zoom = CLOSE;
  s.sim().player["training"] = "guided";
  s.sim().player["guide_step"] = 2;
  s.reset_duvivo_idle();
  vellmar::checks::stand_and_look(s, at, at);
  s.trigger_turnback(exit);
}

// The guide has caught up and speaks. The village's camera stays where the walk left it, held
// over the land, which puts the pair at the screen's edge by the exits: the picture looks at them.
bool talk_shows(VillageScene& s) {
  VillageStoryDirector& d = *s.story_director;
  if (!d.active || d.mode != "turnback_talk" || !d.dialogue()->visible()) return false;
  d.dialogue()->finish_reveal();
  if (vellmar::VillageFigure* guide = d.duvivo_runner.get()) {
    const MapPoint p = s.pioneer.point();
    s.world->focus = {0.5 * (p.x + guide->point.x) + 0.36, 0.5 * (p.y + guide->point.y) + 0.36};
    s.world->fit({s.map_frame->size().x, s.map_frame->size().y});
    s.view3d->sync_camera();
  }
  return true;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "story_director_shots") {
    VillageScene& s = mount_outdoor_village();
    s.sim().player["training"] = "free";
    s.sim().player["welcome_hint_seen"] = true;
    const MapPoint gate = s.manor_gate();
    // The terrain builds over the first frames; the player waits away from the gate meanwhile.
    shots_.push_back({"",
                      [](VillageScene& v) {
                        vellmar::checks::stand_and_look(v, {6.0, 12.0}, {6.0, 12.0});
                      },
                      nullptr, nullptr, 300});
    // The commons' flag raised: five of the cast round the player, the bars drawn in.
    shots_.push_back({"s17_letterbox",
                      [gate](VillageScene& v) {
                        play(v, "S17", engine::Value::object(), open_ground(v, {9.0, 16.0}));
                      },
                      nullptr, nullptr, 90, lines_show});
    // The inn's opening: the pair on the screen's two sides.
    shots_.push_back({"s13_opening",
                      [gate](VillageScene& v) {
                        play(v, "S13", {{"kind", "inn"}}, open_ground(v, {14.0, 20.0}));
                      },
                      nullptr, nullptr, 90, lines_show});
    // The recipe talk: the guide listens while the player speaks.
    shots_.push_back({"s04_player",
                      [gate](VillageScene& v) {
                        play(v, "S04", engine::Value::object(), open_ground(v, {20.0, 24.0}));
                      },
                      nullptr, nullptr, 90,
                      [](VillageScene& v) {
                        VillageStoryDirector& d = *v.story_director;
                        if (!lines_show(v)) return false;
                        if (d.active_speaker != "player") d.cancel_or_advance();
                        return d.active_speaker == "player" && lines_show(v);
                      }});
    // The guide catches up on the town path, and on the coast (west of the track's middle, where
    // neither the pine nor the gatehouse's roof stands between the pair and the camera).
    shots_.push_back({"turnback_town",
                      [](VillageScene& v) { turn_back(v, "town", {-3.4, 7.3}); }, nullptr,
                      nullptr, 60, talk_shows});
    shots_.push_back({"turnback_coast",
                      [](VillageScene& v) { turn_back(v, "coast", {2.8, 46.9}); }, nullptr,
                      nullptr, 60, talk_shows});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "story_director_shots", argc, argv, 4000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
