// The militia row: its line of pills and buttons, and the membership and guard-post commands. A
// post that would give up a workplace waits for a second press, with the cost spelled out.
#include "game/vellmar/ui/militia/duty_actions.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr engine::Color WARNING_INK = engine::Color::rgb8(0x8A3A2A);

// Membership is read from the defense state's roster, a list of resident ids. A roster that is not
// an array counts as empty, here and in roster_size.
bool enlisted(Village& village, std::int64_t id) {
  const engine::Value& roster = Defense::state(village)["roster"];
  if (!roster.is_array()) return false;
  return std::any_of(roster.begin(), roster.end(),
                     [id](const engine::Value& r) { return engine::to_int(r) == id; });
}

std::size_t roster_size(Village& village) {
  const engine::Value& roster = Defense::state(village)["roster"];
  return roster.is_array() ? roster.size() : 0;
}

ui::Button* row_button(ui::Control* parent, std::string title, std::string name,
                       std::function<void()> action, std::string_view tone = {}) {
  ui::Button* b = SheetKit::small_button(parent, std::move(title), std::move(action), tone);
  b->set_name(std::move(name));
  b->set_custom_minimum_size({0, DutyActions::BUTTON_HEIGHT});
  return b;
}

}  // namespace

// Rebuilds the row from nothing, so it can be called again for another resident or after a change.
// An unknown resident leaves the row empty.
void DutyActions::mount(Village& village, std::int64_t person, int site, engine::Value& state,
                        Changed on_change) {
  SheetKit::clear(this);
  sim = &village, id = person, view = &state, changed = std::move(on_change);
  initial_source = site;
  pending_post = -1;
  // The old controls have just been cleared, so pointers to them must not outlive this step; the
  // commands test these for null.
  warning = nullptr, post_button = nullptr, editor = nullptr;
  if (!view->is_object()) *view = engine::Value::object();
  const ResidentRecord* who = Residents::find_resident(village, id);
  if (!who) return;
  // 1. The armory of the row: the page's, else the guard's own, else the first.
  camp = site;
  // With -1 from the page and armories 4 and 9, a guard posted at 9 gets 9 and anyone else gets 4.
  // With no armory at all camp stays -1, which disables posting.
  if (camp == -1) {
    const std::vector<int> armories = village.sites("armory");
    if (!armories.empty())
      camp = engine::has(*who, "guard_site") ? static_cast<int>(engine::get_int(*who, "guard_site"))
                                             : armories.front();
  }
  // 2. The line.
  line = add_child(std::make_unique<ui::HFlowContainer>("DutyLine"));
  line->add_theme_constant_override("h_separation", 8);
  line->add_theme_constant_override("v_separation", 6);
  const std::string tag = std::to_string(id);
  const bool member = enlisted(village, id);
  const bool posted = engine::has(*who, "guard_site");
  const bool fit = Defense::eligible(village, *who);
  if (member) {
    SheetKit::pill(line, posted ? "MILITIA_REGULAR" : "MILITIA_MEMBER", posted ? "jade" : "amber");
    post_button = row_button(line, posted ? "MILITIA_STAND_DOWN" : "MILITIA_POST",
                             "GuardPost" + tag, [this] { press_post(); });
    // A posted guard can always stand down; a new post needs an eligible resident and an armory.
    post_button->set_disabled(!posted && (!fit || camp < 0));
  }
  if (member || camp >= 0) {
    // The limit matters only to someone joining. Members keep a working leave button even when the
    // roster is full or they are no longer eligible.
    const bool full = !member && roster_size(village) >= Defense::ROSTER_LIMIT;
    ui::Button* muster =
        row_button(line, member ? "MILITIA_LEAVE" : (full ? "MILITIA_FULL" : "MILITIA_JOIN"),
                   "Muster" + tag, [this] { press_membership(); });
    muster->set_disabled(!member && (!fit || full));
  }
  // The day itself ends childhood: with young_until 12 the resident is a child on day 11 and not
  // on day 12. The early return leaves children without gear controls, so editor stays null for
  // them.
  if (engine::get_int(*who, "young_until") > village.day) {
    SheetKit::pill(line, "RESIDENT_CHILD", "muted");
    return;
  }
  ui::Button* gear = row_button(
      line, "PEOPLE_GIVE_GEAR", "Issue" + tag, [this] { press_gear(); }, "jade");
  gear->set_disabled(!Militia::valid_recipient(village, id));
  if (engine::get_int(*who, "recover_day") > village.day)
    SheetKit::pill(line, "RESIDENT_RECOVERING", "muted");
  // 3. The gear editor, open while the page's view names this resident.
  editor = add_child(std::make_unique<ui::VBoxContainer>("GearEditor"));
  editor->add_theme_constant_override("separation", 6);
  if (engine::get_int(*view, "editor", -1) == id)
    draw_editor();
  else
    editor->hide();
}

// The page may redraw its rows in answer, so every command calls this as its last step.
void DutyActions::_report(const std::string& message) {
  if (changed) changed(message);
}

int DutyActions::_source() const {
  if (const engine::Value* source = engine::find(*view, "source"))
    return static_cast<int>(engine::to_int(*source));
  return initial_source;
}

// Joins or leaves through one toggle. The view state is reset, which closes any open gear editor,
// and the count in the message is taken after the change.
void DutyActions::press_membership() {
  ResidentRecord* who = sim ? Residents::find_resident(*sim, id) : nullptr;
  if (!who) return;
  Defense::toggle(*sim, *who);
  *view = engine::Value::object();
  _report(engine::format(engine::tr("REGISTER_DEFENSE_COUNT"),
                         {static_cast<std::int64_t>(roster_size(*sim))}));
}

// One button serves three cases: standing down, asking for confirmation and posting.
void DutyActions::press_post() {
  ResidentRecord* who = sim ? Residents::find_resident(*sim, id) : nullptr;
  if (!who) return;
  // 1. A posted guard stands down.
  if (engine::has(*who, "guard_site")) {
    Militia::release(*sim, *who);
    _report(engine::format(engine::tr("MILITIA_RELEASED"), {Militia::label(*sim, *who)}));
    return;
  }
  // 2. A workplace would be given up: ask once more and say what it costs.
  const int workplace = Militia::job(*sim, *who);
  // The workplace itself is remembered, not just that a question was asked. With job 7 the first
  // press stores 7 and warns, and the second matches and posts; if the job has become 9 in
  // between, the question is asked again.
  if (workplace >= 0 && pending_post != workplace) {
    pending_post = workplace;
    if (post_button) post_button->set_text("MILITIA_CONFIRM_POST");
    const BuildingRecord* house = sim->house(workplace);
    const std::string kind = house ? Catalog::building_name(*house) : std::string();
    const std::int64_t wage = Economy::operating(*sim, "armory");
    // The label is made once and reused when the question is repeated with another workplace or
    // wage.
    if (!warning) {
      warning = SheetKit::label(this, {}, WARNING_POINTS, WARNING_INK);
      warning->set_name("PostWarning");
      warning->set_autowrap(true);
      warning->set_auto_translate(false);
      // New children go to the end, below the gear editor; this moves the warning directly under
      // the line of buttons.
      move_child(warning, line->index() + 1);
    }
    warning->set_text(engine::format(engine::tr("MILITIA_REPLACE"), {kind, wage}));
    return;
  }
  // 3. No workplace, or the second press.
  const Result result = Militia::post(*sim, id, camp, workplace >= 0);
  // Cleared whatever the result, so a later attempt has to be confirmed afresh.
  pending_post = -1;
  _report(result.message());
}

void DutyActions::press_gear() {
  // Read before the view is reset below, since the reset erases the answer. Opening always starts
  // from the page's own source.
  const bool open = engine::get_int(*view, "editor", -1) == id;
  *view = engine::Value::object();
  if (!open) {
    (*view)["editor"] = id;
    (*view)["source"] = initial_source;
  }
  if (editor) {
    if (open)
      editor->hide();
    else
      draw_editor();
  }
  // The page redraws, so that an editor open under another row closes.
  _report({});
}

// Redraws this row's editor alone; no message goes to the page, as the choice changes only the
// view state.
void DutyActions::choose_source(int source) {
  (*view)["source"] = source;
  draw_editor();
}

void DutyActions::press_fill() {
  if (!sim) return;
  _report(Militia::fill(*sim, {id}, camp).message());
}

// Issues a piece from the source now shown in the editor, which may differ from the camp that
// press_fill draws on.
void DutyActions::issue(int piece, const std::string& item) {
  if (!sim) return;
  _report(Militia::exchange(*sim, id, _source(), piece, item).message());
}

// Uses the same exchange as issue(), with -1 for the piece and the worn slot named instead.
void DutyActions::take_off(const std::string& slot, const std::string& item) {
  if (!sim) return;
  _report(Militia::exchange(*sim, id, _source(), -1, item, slot).message());
}

}  // namespace vellmar
