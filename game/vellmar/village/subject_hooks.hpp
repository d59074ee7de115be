// What the village asks of the subjects built on it (the economy, the player's rules, the kitchen,
// the harbour, the defence, the work activities, ...), and what a subject asks of those above it.
// The village knows none of them: the composition root (setup/) fills the one set of hooks a
// program runs with. A village made before that, as in the village's own tests, has no subjects
// and none of their set-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Land;
class Village;

// A building record just made by Village::add_house.
struct HouseAdded {
  int site = -1;
  std::string_view kind;
  int turn = -1;       // the dock turn asked for, -1 for none
  bool first = false;  // it became the village's building of its kind (INN, MARKET, ...)
};

// A post outside the workplaces' contracts that a subject holds residents to (a mine's picks).
struct PostHolder {
  int (*site)(const Village&, const ResidentRecord&) = nullptr;  // the post's site, or -1
  std::string (*release)(Village&, int site, std::int64_t id) = nullptr;  // lets the resident go
  std::string_view leave_key;  // why the resident cannot sign for another post meanwhile
};

// A kind of news entry a subject writes and reads: the entry holds the key `field`.
struct NewsKind {
  std::string_view field;
  bool (*valid)(const NewsRecord&) = nullptr;
  std::string (*body)(const NewsRecord&) = nullptr;
};

// A natural resource spot that walkers and work stances keep clear of.
struct SpotObstacle {
  MapPoint point;
  double radius = 0.0;
};

struct SubjectHooks {
  // Each subject's tables, filled again whenever the configuration is (re)loaded
  // (Village::init), and put back to their defaults (Village::reset); in layer order.
  std::vector<void (*)()> load_tables;
  std::vector<void (*)()> reset_tables;
  // A new village: its subjects' records before the land and the manor are laid out, and the
  // ones that need the manor after.
  std::vector<void (*)(Village&)> founded;
  std::vector<void (*)(Village&)> settled;
  // A building record was just made; the village's own keys are set.
  std::vector<void (*)(Village&, const HouseAdded&)> house_added;
  // A resident's work ends (cancelled or released): what the subjects reserved for it goes.
  std::vector<void (*)(Village&, std::int64_t id)> work_dropped;
  // A contract at the site ended.
  std::vector<void (*)(Village&, int site)> contract_ended;
  // The workplace at the site is part of a group whose post is taken elsewhere.
  std::vector<bool (*)(const Village&, int site)> post_taken;
  std::vector<PostHolder> posts;
  // A resident leaves the village: first while still listed (before its work is cancelled),
  // then once it is gone from the people.
  std::vector<void (*)(Village&, ResidentRecord&)> resident_leaving;
  std::vector<void (*)(Village&, std::int64_t id)> resident_left;
  std::vector<NewsKind> news;
  // Answers from the one subject that knows: the turn a dock at the site takes from the shore,
  // whether a dish unit on a kitchen's shelf is held for a guest, the resource spot of a cell.
  int (*dock_turn)(const Land&, int site) = nullptr;
  bool (*dish_held)(const Village&, std::string_view guest, int site,
                    std::string_view dish) = nullptr;
  std::optional<SpotObstacle> (*spot)(const Village&, int cell) = nullptr;
};

// The hooks of this program (empty until the composition root installs them).
SubjectHooks& subject_hooks();

// The post a subject holds the resident to, if any.
const PostHolder* post_holder(const Village& village, const ResidentRecord& person, int* site);

}  // namespace vellmar
