// The crowd's per-person choices that need no renderer: the frame's detail tier, the clip and
// hand item of a puppet, the gesture phase of a work action, the facing from the screen, the
// row a clip position falls on, and the moment a worker's tool strikes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace vellmar {

struct Puppet;
struct CrowdBake;
struct CrowdClip;

namespace crowd_rules {

// The frame's tier from a full-size person's height in pixels: coarse (1) below 37, detailed (0)
// above 41, the last frame's tier between.
int frame_tier(double person_pixels, int last_tier);

struct ClipChoice {
  std::string clip;  // a clip name of the bake
  std::string hand;  // the held item's part key, "" for none
};
// Which clip a village person plays and what it holds. `stepping` is true while its point moved
// this frame; `walk_pause` counts the seconds it has stood since it last stepped.
ClipChoice clip_and_hand(const Puppet& puppet, bool stepping, double walk_pause,
                         std::string_view last_clip, const CrowdBake& bake);

// The position (0..1) in the clip of a work action at progress p.
double gesture_phase(std::string_view action, double p);
// "work/PickUp" without an action stops at 0.61 and eases back to the start over the rest.
double pickup_hold(double x);

// The bearing a puppet's screen facing gives (face -1, 0 or 1; rear: seen from behind).
double screen_bearing(double face, bool rear);

// The pose row of a clip at a position 0..1.
int row_at(const CrowdClip& clip, double position);

// Whether the phase went forward over `marker` (seconds) this frame, from `before` to `after`
// (both seconds, unwrapped, of a clip `length` long), without jumping a whole clip.
bool crossed(double before, double after, double marker, double length);

// The dye palette slot of a clothing colour: its place in "jade", "ochre", "plum", "blue", 0
// for any other name.
int clothing_slot(std::string_view colour);

// Work kinds whose tool strikes are told to the view, and whether a record counts as contracted.
bool strikes(std::string_view work_kind);

}  // namespace crowd_rules
}  // namespace vellmar
