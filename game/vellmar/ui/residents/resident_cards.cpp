// The resident card filler: portraits photographed one per drawn frame on a bust studio of its
// own, copied into still pictures and handed to every card still waiting for them.
#include "game/vellmar/ui/residents/resident_cards.hpp"

#include <algorithm>
#include <iterator>

#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Both limits count characters, not bytes, and the ellipsis counts as one of them.
constexpr std::size_t NAME_CHARS = 9, DUTY_CHARS = 14;

// The text cut to `most` characters, the last one an ellipsis when it was longer.
std::string shortened(const std::string& text, std::size_t most) {
  // `cut` remembers the byte where character number `most` starts, so the ellipsis can take its
  // place once one more turns up. With most = 9, "Bartholomew" sets cut to 8 at its ninth letter
  // and comes back as "Bartholo…" at the tenth; a name of exactly nine letters returns whole.
  std::size_t chars = 0, cut = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a cut does not
    // land inside one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == most - 1) cut = i;
    if (++chars > most) return text.substr(0, cut) + "…";
  }
  return text;
}

// Goes down the whole subtree, because a single label or pill that still took the mouse would keep
// presses from the card behind it.
void ignore_mouse(ui::Control* c) {
  c->set_mouse_filter(ui::MouseFilter::IGNORE);
  for (std::size_t i = 0; i < c->child_count(); ++i)
    if (auto* control = dynamic_cast<ui::Control*>(c->child(i))) ignore_mouse(control);
}

}  // namespace

ResidentCards::ResidentCards() : Control("ResidentCards") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  // Out of sight rather than hidden: a hidden control's pictures are never drawn, and the
  // studio must draw. It takes no room and shows nothing.
  set_custom_minimum_size({0, 0});
  // A non-empty copy is noted in owned_, which the destructor works through. A replacement that
  // makes textures of its own has to see to their release itself.
  copy_picture = [this](ResidentPreview& studio) -> std::optional<ui::TextureInfo> {
    engine::Renderer* renderer = game::picture_renderer();
    if (!renderer || !studio.target()) return std::nullopt;
    ui::TextureInfo copy = ui::copy_render_target_picture(*renderer, studio.target());
    if (copy) owned_.push_back(copy.id);
    return copy;
  };
  // Leaving the scene drops the waits; the loop must not stay marked as running.
  tree_exiting.connect(tracker(), [this] { stop(); });
}

ResidentCards::~ResidentCards() {
  engine::Renderer* renderer = game::picture_renderer();
  // A texture id means something only to the renderer that made it, so nothing is destroyed when
  // the current renderer is not the one noted after the last copy.
  if (renderer && renderer == renderer_)
    for (engine::TextureId id : owned_) renderer->destroy_texture(id);
}

ResidentCards* ResidentCards::mount(ui::Control* parent, Village& village) {
  auto* cards = parent->add_child(std::make_unique<ResidentCards>());
  cards->sim_ = &village;
  return cards;
}

// Asked again after each wait, because the filler can leave the tree while a frame is being drawn.
bool ResidentCards::on_stage() const { return sim_ && is_inside_tree(); }

ui::TextureRect* ResidentCards::add_portrait(ui::Control* parent, std::int64_t person,
                                             ui::vec2 pixels) {
  auto* picture = parent->add_child(std::make_unique<ui::TextureRect>("Portrait"));
  picture->set_ignore_texture_size(true);
  picture->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  picture->set_custom_minimum_size(pixels);
  picture->set_mouse_filter(ui::MouseFilter::IGNORE);
  // A finished portrait is shared: this picture shows the same texture as the others of that
  // resident and never enters the queue.
  if (auto it = portraits.find(person); it != portraits.end()) {
    picture->set_texture(it->second);
    return picture;
  }
  if (!game::has_display()) return picture;  // a display without graphics takes no pictures
  // One queue entry per resident, however many cards ask: two cards of the same person wait under
  // one entry and cost one photograph.
  auto waiting = std::find_if(portrait_queue.begin(), portrait_queue.end(),
                              [&](const auto& entry) { return entry.first == person; });
  if (waiting == portrait_queue.end()) {
    portrait_queue.emplace_back(person, std::vector<Waiting>{});
    waiting = std::prev(portrait_queue.end());
  }
  // The token expires with the picture, so a card removed before its turn is skipped rather than
  // reached through a dangling pointer.
  waiting->second.push_back({picture, picture->tracker().token()});
  if (!taking_portraits) start();
  return picture;
}

void ResidentCards::start() {
  // Outside the tree the request stays queued, and the next add_portrait() that has to wait tries
  // again.
  if (!is_inside_tree()) return;
  // Set before the deferred call runs, so that a list asking for many portraits in one go starts a
  // single loop.
  taking_portraits = true;
  tree()->call_deferred([alive = tracker().token(), this] {
    if (!alive.expired()) next();
  });
}

// Leaves portrait_queue as it is; the next request that has to wait takes it up again from the
// front.
void ResidentCards::stop() {
  taking_portraits = false;
  tasks_.clear();
}

// One turn of the loop. It hands the front resident to photograph(), which calls back here once
// the picture is copied; the loop below only passes over residents who no longer exist.
void ResidentCards::next() {
  while (true) {
    if (!on_stage()) return stop();
    if (portrait_queue.empty()) {
      taking_portraits = false;
      return;
    }
    const std::int64_t id = portrait_queue.front().first;
    if (Residents::find_resident(*sim_, id)) return photograph(id);
    // Gone before its turn: its cards stay without a picture.
    portrait_queue.erase(portrait_queue.begin());
  }
}

// Expects a resident that next() has just found, since the lookup below is dereferenced unchecked.
void ResidentCards::photograph(std::int64_t id) {
  const bool fresh = !studio_ || !studio_->figure();
  if (!studio_) {
    studio_ = add_child(std::make_unique<ResidentPreview>());
    studio_->set_custom_minimum_size({0, 0});
  }
  ++photographed;
  // The copy has to wait for a drawn frame after this; taken at once, it would not yet show this
  // resident.
  studio_->sync(*Residents::find_resident(*sim_, id), 0.0f, sim_->day);
  studio_->request_picture();
  const auto finish = [this, id] {
    if (!on_stage()) return stop();
    const std::optional<ui::TextureInfo> copy = copy_picture(*studio_);
    if (!copy) return stop();  // the queue stays as it is for a later request
    renderer_ = game::picture_renderer();
    // An empty copy hands out nothing, yet the entry is still removed below, so the loop moves on
    // instead of retrying the same resident forever.
    if (*copy) {
      portraits[id] = *copy;
      // Looked up afresh by id, because requests made while the frame was drawn may have grown the
      // queue and moved its entries.
      auto entry = std::find_if(portrait_queue.begin(), portrait_queue.end(),
                                [&](const auto& e) { return e.first == id; });
      if (entry != portrait_queue.end())
        for (const Waiting& w : entry->second)
          if (!w.alive.expired()) w.control->set_texture(*copy);
    }
    std::erase_if(portrait_queue, [&](const auto& e) { return e.first == id; });
    next();
  };
  game::when_frame_drawn(tasks_, [this, fresh, finish] {
    if (fresh && on_stage()) {
      // A stage's first frame is not yet usable: one more.
      studio_->request_picture();
      game::when_frame_drawn(tasks_, finish);
      return;
    }
    finish();
  });
}

// Only the map entry goes. The texture stays in owned_, so cards already showing it keep their
// picture.
void ResidentCards::forget(std::int64_t person) { portraits.erase(person); }

void ResidentCards::fill(ui::Control* row, const ResidentRecord& person, const std::string& status,
                         const std::string& skill, bool selected, const std::string& post,
                         bool volunteer) {
  const std::int64_t id = engine::get_int(person, "id", -1);
  auto* frame = row->add_child(std::make_unique<ui::PanelContainer>("PortraitFrame"));
  frame->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 6, {2, 2}));
  frame->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  add_portrait(frame, id, PORTRAIT_SIZE);

  auto* lines = row->add_child(std::make_unique<ui::VBoxContainer>("CardLines"));
  lines->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  lines->add_theme_constant_override("separation", 3);
  auto* first = lines->add_child(std::make_unique<ui::HBoxContainer>("NameLine"));
  first->add_theme_constant_override("separation", 6);
  const std::string name = sim_ ? Militia::label(*sim_, person) : engine::get_text(person, "name");
  ui::Label* label = SheetKit::label(first, shortened(name, NAME_CHARS), 15,
                                     selected ? SheetKit::SELECTED_INK : HudArt::INK);
  label->set_name("ResidentName");
  label->set_auto_translate(false);
  const std::string trait = Catalog::trait_name(engine::get_text(person, "trait"));
  if (!trait.empty()) SheetKit::pill(first, trait, "muted")->set_name("TraitFrame");

  auto* second = lines->add_child(std::make_unique<ui::HBoxContainer>("DutyLine"));
  second->add_theme_constant_override("separation", 6);
  if (!post.empty()) SheetKit::pill(second, post, "muted")->set_name("Workplace");
  ui::Label* duty = SheetKit::label(second, shortened(status, DUTY_CHARS), 13,
                                    selected ? SheetKit::SELECTED_INK : HudArt::MUTED);
  duty->set_name("Duty");
  duty->set_auto_translate(false);

  auto* third = lines->add_child(std::make_unique<ui::HBoxContainer>("SkillLine"));
  third->add_theme_constant_override("separation", 6);
  SheetKit::pill(third, skill, "amber")->set_name("Skill");
  if (volunteer) SheetKit::pill(third, "MILITIA_MEMBER", "jade")->set_name("Volunteer");
  ignore_mouse(row);
}

void ResidentCards::set_selected(ui::Button* card, bool chosen) {
  if (!card) return;
  SheetKit::list_button(card, chosen);
  // Found by the names fill() gives its labels; renaming them there would leave the text colour
  // unchanged here.
  if (auto* name = card->find_named<ui::Label>("ResidentName"))
    name->add_theme_color_override("font_color", chosen ? SheetKit::SELECTED_INK : HudArt::INK);
  if (auto* duty = card->find_named<ui::Label>("Duty"))
    duty->add_theme_color_override("font_color", chosen ? SheetKit::SELECTED_INK : HudArt::MUTED);
}

}  // namespace vellmar
