// The composition root: what every subject adds to a new village, to its buildings, to a
// resident's comings and goings and to its news, registered in layer order.
#include "game/vellmar/setup/village_setup.hpp"

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::VillageSetup {

void install() {
  SubjectHooks hooks;

  // Tables filled from the configuration.
  hooks.load_tables = {Economy::init, Economy::init_wages, Defense::init_tables, Canteen::init_menu,
                       [] { Harbor::init(); }};
  hooks.reset_tables = {Harbor::reset};

  // A new village.
  hooks.founded = {Homestead::founded, [](Village& v) { Defense::state(v); }, Consignment::founded};
  hooks.settled = {Homestead::supplies};

  // Buildings, and what the one subject that knows answers about them.
  hooks.house_added = {Homestead::house_added, Canteen::house_added, Inn::house_added,
                       Fields::house_added};
  hooks.dock_turn = Harbor::dock_turn;
  hooks.dish_held = Visits::held_for;
  hooks.spot = FieldNodes::obstacle;

  // Work and posts.
  hooks.work_dropped = {FreightDispatch::drop};
  hooks.contract_ended = {Fields::release_seeds};
  hooks.post_taken = {Fields::post_taken};
  hooks.posts = {PostHolder{Mining::site_for, Mining::release, "POST_LEAVE_MINE"}};

  // A resident leaving the village.
  hooks.resident_leaving = {Canteen::abort_dining, Fields::resident_leaving};
  hooks.resident_left = {Militia::forget, Mining::resident_left, VillageLife::resident_left};

  // News the subjects write.
  hooks.news = {NewsKind{"battle", Defense::battle_news_valid, Defense::battle_news_body}};

  subject_hooks() = std::move(hooks);
}

}  // namespace vellmar::VillageSetup
