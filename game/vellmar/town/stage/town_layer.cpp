// The town's layer: its picture, status texts, shortcut dock, panel and story fade.
#include "game/vellmar/town/stage/town_layer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/world.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using ui::LayoutPreset;
using ui::MouseFilter;

// --- The picture ------------------------------------------------------------------------------

TownPicture::TownPicture(TownStage& town) : Control("TownMapView"), town_(&town) {
  set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  add_to_group(game::WorldPicture::GROUP);
  // The scale and sample count kept here go into the target's settings at the next render_picture.
  // The low-detail flag goes straight to the stage, and that part is skipped once forget_stage has
  // cleared town_.
  viewport_.setup([this](const game::ViewportQuality& q) {
    render_scale_ = float(q.render_scale);
    msaa_ = q.msaa_samples;
    if (town_) town_->set_low_detail(viewport_.low_detail());
  });
}

TownPicture::~TownPicture() {
  // The stored renderer is compared with the current one before it is used, so a renderer that has
  // already gone is not called. If another has taken its place, the target id means nothing to it
  // and is left alone.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

void TownPicture::_gui_input(engine::InputEvent& event) {
  // The event is accepted only when the town reports that it used it.
  if (town_ && town_->on_map_input(event)) accept_event();
}

void TownPicture::render_picture(engine::Renderer& renderer) {
  const ui::vec2 s = size();
  // Leaving here keeps target_ as it was, so _draw goes on showing the last picture rendered. The
  // size test also keeps a control that has not been laid out yet from asking for an empty target.
  if (!town_ || s.x < 2.0f || s.y < 2.0f || !town_->visible || !town_->render_always) return;
  renderer_ = &renderer;
  if (town_->paints) town_->paints->resolve(renderer);
  // The cut-aways' circles reach the GPU through the renderer that draws them: without it the
  // trees and houses before the hero never open.
  town_->foliage_cutaway.use_renderer(renderer);
  town_->occlusion.use_renderer(renderer);
  if (town_->terrain_nodes)
    for (const auto& [name, value] : town_->terrain_nodes->globals) renderer.set_global(name, value);
  engine::RenderTargetSettings settings;
  // The target has the control's own size in whole pixels, and the quality's scale travels
  // separately: a width of 1279.6 at scale 0.5 asks for 1280 with scale_3d 0.5.
  settings.width = int(std::round(s.x));
  settings.height = int(std::round(s.y));
  settings.transparent = false;
  settings.scale_3d = render_scale_;
  settings.msaa = msaa_;
  // The old target goes in (0 the first time) and the one to use comes back, so the result has to
  // replace target_ before the world is rendered into it.
  target_ = renderer.fit_render_target(target_, settings);
  renderer.render_world(town_->world, town_->lens(), target_);
  draw_calls = renderer.world_stats().color.draw_calls;
  triangles = renderer.world_stats().color.triangles;
  // Counts the pictures really rendered; a call that returned early changes neither this nor the
  // two figures above.
  ++pictures;
}

void TownPicture::_draw(ui::Canvas& c) {
  // There is no target before the first render_picture and no town after forget_stage; in both
  // cases nothing is drawn.
  if (!target_ || !renderer_ || !town_) return;
  const ui::TextureInfo picture = ui::render_target_picture(*renderer_, target_);
  const ui::Rect2 rect{{0.0f, 0.0f}, size()};
  // Until the weather paint has its shader the plain picture is drawn instead, so the street does
  // not vanish while the shader is missing. The draw list gets the rectangle moved by the canvas
  // origin, while the canvas call below takes it unmoved.
  if (town_->weather_shown && town_->street_weather && town_->street_weather->shader) {
    c.list().add_texture(rect.moved(c.origin()).to_rect(), picture.id, town_->street_weather,
                         picture.uv);
  } else {
    c.texture(rect, picture.id, picture.uv);
  }
}

// --- The layer --------------------------------------------------------------------------------

DockSizes dock_sizes(bool touch) {
  // The values are button width, button height, icon width, dock width and top offset. In touch
  // mode five 44-high buttons with four gaps of 4 need 236, inside the 340 that a top of -170
  // gives; otherwise 196 inside 300.
  return touch ? DockSizes{48, 44, 28, 58, -170} : DockSizes{38, 36, 24, 48, -150};
}

TownLayer::TownLayer(TownStage& town) : Control("TownStage"), town_(&town) {
  // 1. Over the whole parent, at the town's level.
  set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  set_z_index(LEVEL);
  set_mouse_filter(MouseFilter::IGNORE);
  // 2. The picture, and the bubble layer over it.
  map_view = add_child(std::make_unique<TownPicture>(town));
  // The picture is what stops the pointer, and its _gui_input hands the events to the town. The
  // bubble layer on top has to ignore the pointer, or it would cover the picture.
  map_view->set_mouse_filter(MouseFilter::STOP);
  intent_overlay = map_view->add_child(std::make_unique<TownIntentOverlay>());
  intent_overlay->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  intent_overlay->set_mouse_filter(MouseFilter::IGNORE);
  // 8. The vitals, the sundial at its own corner, and the status texts.
  vital_hud = add_child(std::make_unique<VitalHud>());
  vital_hud->set_anchors_preset(LayoutPreset::TOP_LEFT);
  vital_hud->set_position({18, 16});
  vital_hud->set_size({VitalHud::WIDTH, VitalHud::HEIGHT});
  vital_hud->hide();
  sundial = add_child(std::make_unique<SundialClock>());
  sundial->mount_top_right();
  sundial->hide();
  heading = add_child(std::make_unique<ui::Label>("TownHeading"));
  status_label(heading, LayoutPreset::TOP_LEFT, {258, 16}, HEADING_SIZE);
  prompt = add_child(std::make_unique<ui::Label>("TownPrompt"));
  // Offsets count from the anchored edge: the prompt's bottom lies 90 above the layer's bottom and
  // the message's 138, which leaves 48 for the prompt's line between them.
  status_label(prompt, LayoutPreset::CENTER_BOTTOM, {0, -90}, PROMPT_SIZE);
  message = add_child(std::make_unique<ui::Label>("TownMessage"));
  status_label(message, LayoutPreset::CENTER_BOTTOM, {0, -138}, MESSAGE_SIZE);
  // The panel's backdrop darkens the street; a press outside the panel closes it.
  panel_backdrop = add_child(
      std::make_unique<ui::ColorRect>("PanelBackdrop", engine::Color::rgba8(0x121a185c)));
  // Added before the panel, so that the panel is drawn over the darkening and not under it.
  panel_backdrop->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  panel_backdrop->hide();
  panel = add_child(std::make_unique<ui::PanelContainer>("TownPanel"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {22, 16}));
  panel_box = panel->add_child(std::make_unique<ui::VBoxContainer>("PanelBox"));
  panel_box->add_theme_constant_override("separation", 8);
  panel->hide();
  // The press goes through the stage because hiding the panel alone would not last: _process shows
  // it again as long as town_->panel_id is not empty.
  HudArt::bind_backdrop_dismiss(panel_backdrop, panel, [this] {
    if (town_) town_->close_panel();
  });
  // The shortcut dock at the middle of the left edge, top to bottom.
  auto dock = std::make_unique<ui::VBoxContainer>("TownShortcuts");
  shortcut_dock = add_child(std::move(dock));
  shortcut_dock->add_theme_constant_override("separation", 4);
  for (std::size_t i = 0; i < TOWN_SHORTCUTS.size(); ++i) {
    const TownShortcut& s = TOWN_SHORTCUTS[i];
    auto* b = shortcut_dock->add_child(
        std::make_unique<ui::Button>(std::string("TownShortcut") + s.page));
    // Dressed as a toggle for its frames, then a plain button: a book opens, nothing stays down.
    b->set_toggle_mode(true);
    HudArt::dress_toggle(b);
    b->set_toggle_mode(false);
    HudArt::dress_shortcut(b, s.page, s.key);
    b->set_meta("page", std::make_shared<std::string>(s.page));
    // The handler outlives this loop, so it captures its own copy of the page name.
    const std::string page = s.page;
    b->pressed.connect([this, page] {
      if (town_) town_->open_shortcut(page);
    });
    // apply_input_mode resizes the buttons through this array, which the header fixes at five, the
    // length of TOWN_SHORTCUTS. A sixth shortcut needs both to grow.
    shortcuts[i] = b;
  }
  // 11. The story fade, full screen below the dialogue.
  story_fade =
      add_child(std::make_unique<ui::ColorRect>("StoryFade", engine::Color{0.05f, 0.06f, 0.08f, 0}));
  story_fade->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  story_fade->set_mouse_filter(MouseFilter::IGNORE);
  story_fade->hide();
  // 9. The dock and texts follow the input mode.
  apply_input_mode(game::Controls::mode() == game::Controls::TOUCH);
  game::Controls::changed().connect(tracker(), [this] {
    apply_input_mode(game::Controls::mode() == game::Controls::TOUCH);
  });
  panel->visibility_changed.connect(tracker(), [this] { sync_overlay(); });
  // A panel that changes size is centred again (placing it at its size changes nothing more).
  panel->resized.connect(tracker(), [this] {
    if (panel->visible()) center_panel();
  });
  // Shown by the town's start.
  hide();
}

TownLayer::~TownLayer() {
  // Once forget_stage has run town_ is null and nothing of the stage is touched. A stage that
  // already points to another layer keeps its pets and that pointer.
  if (!town_ || town_->layer != this) return;
  // The street pets outlive their layer: the stage keeps them.
  for (StreetPet* pet : town_->pets) {
    if (pet->parent() != this) continue;
    // remove_child hands over ownership as a plain Node. It is released and taken up again as a
    // StreetPet in held_pets, so the raw pointers in town_->pets stay valid when the layer
    // destroys its remaining children.
    std::unique_ptr<engine::Node> held = remove_child(pet);
    held.release();
    town_->held_pets.emplace_back(pet);
  }
  town_->layer = nullptr;
}

void TownLayer::status_label(ui::Label* label, LayoutPreset preset, ui::vec2 offset, float size) {
  label->set_mouse_filter(MouseFilter::IGNORE);
  label->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {12, 6}));
  label->add_theme_color_override("font_color", HudArt::PEARL);
  label->set_anchors_preset(preset);
  // Both sides of an axis get the same offset, so the label starts as a point without size and its
  // text pushes it open in the grow directions set below.
  for (ui::Side side : {ui::SIDE_LEFT, ui::SIDE_RIGHT}) label->set_offset(side, offset.x);
  for (ui::Side side : {ui::SIDE_TOP, ui::SIDE_BOTTOM}) label->set_offset(side, offset.y);
  // Bottom centre grows both ways and upward, top right leftward, the rest rightward and down.
  const bool bottom_centre = preset == LayoutPreset::CENTER_BOTTOM;
  const ui::GrowDirection across = bottom_centre                   ? ui::GrowDirection::BOTH
                                   : preset == LayoutPreset::TOP_RIGHT ? ui::GrowDirection::BEGIN
                                                                       : ui::GrowDirection::END;
  label->set_grow(across, bottom_centre ? ui::GrowDirection::BEGIN : ui::GrowDirection::END);
  label->add_theme_font_size_override("font_size", size + (touch_ ? TOUCH_TEXT : 0.0f));
  label->hide();
  // The size is recorded without the touch addition, for apply_input_mode to work from. There are
  // three slots, filled by the constructor; a further label would be dressed but not follow later
  // changes of input mode.
  if (status_count_ < int(statuses_.size())) statuses_[status_count_++] = {label, size};
}

void TownLayer::apply_input_mode(bool touch) {
  touch_ = touch;
  const DockSizes d = dock_sizes(touch);
  shortcut_dock->set_anchors_preset(LayoutPreset::TOP_LEFT);
  // With both anchors at half height and offsets of opposite sign, the dock stays centred at any
  // layer height: at 720 with a top of -150 it runs from 210 to 510.
  shortcut_dock->set_anchor(ui::SIDE_TOP, 0.5f);
  shortcut_dock->set_anchor(ui::SIDE_BOTTOM, 0.5f);
  shortcut_dock->set_offset(ui::SIDE_LEFT, DOCK_LEFT);
  shortcut_dock->set_offset(ui::SIDE_RIGHT, DOCK_LEFT + d.dock_w);
  shortcut_dock->set_offset(ui::SIDE_TOP, d.top);
  shortcut_dock->set_offset(ui::SIDE_BOTTOM, -d.top);
  for (ui::Button* b : shortcuts) {
    b->set_custom_minimum_size({d.button_w, d.button_h});
    b->add_theme_constant_override("icon_max_width", d.icon);
  }
  // Sizes are worked out from the recorded base and not from the current one, so switching back
  // and forth does not add up: the prompt goes from 16 to 19 and back to 16.
  for (int i = 0; i < status_count_; ++i)
    statuses_[i].label->add_theme_font_size_override(
        "font_size", statuses_[i].size + (touch ? TOUCH_TEXT : 0.0f));
}

void TownLayer::center_panel() {
  const ui::vec2 s = size();
  const ui::vec2 p = panel->combined_minimum_size();
  panel->set_anchors_preset(LayoutPreset::TOP_LEFT);
  // A 700 by 500 panel in a 1280 by 720 layer lands at (290, 110). Rounding keeps it on whole
  // pixels when the difference is odd.
  panel->set_position(glm::round((s - p) * 0.5f));
  panel->set_size(p);
}

void TownLayer::set_showcase(bool on) {
  set_z_index(on ? SHOWCASE_LEVEL : LEVEL);
  map_view->set_mouse_filter(on ? MouseFilter::IGNORE : MouseFilter::STOP);
  for (ui::Control* c : {static_cast<ui::Control*>(heading), static_cast<ui::Control*>(prompt),
                         static_cast<ui::Control*>(message), static_cast<ui::Control*>(panel),
                         static_cast<ui::Control*>(panel_backdrop),
                         static_cast<ui::Control*>(shortcut_dock)})
    if (on) c->hide();
  if (on) {
    vital_hud->hide();
    sundial->hide();
  }
  // Only the dock comes back directly. The panel follows panel_id in _process, and the texts,
  // vitals and sundial stay hidden until something else shows them.
  if (!on) shortcut_dock->show();
  sync_overlay();
}

void TownLayer::sync_overlay() {
  if (town_) {
    town_->_sync_intent_visibility();
  } else {
    intent_overlay->hide();
  }
}

void TownLayer::stop_story_fade() {
  // The colour is cleared as well as the control hidden, so that showing it again does not start
  // from a dark screen.
  story_fade->set_color({0.05f, 0.06f, 0.08f, 0.0f});
  story_fade->hide();
}

void TownLayer::show_panel(bool on) {
  panel->set_visible(on);
  panel_backdrop->set_visible(on);
  if (on) center_panel();
}

void TownLayer::_process(double) {
  if (!town_) return;
  // The panel and its backdrop follow the town's open panel.
  const bool open = !town_->panel_id.empty();
  // The sheet builders call show_panel themselves, so this mostly catches an id that was set or
  // emptied elsewhere. A panel shown while the id is empty is hidden again here.
  if (open != panel->visible()) show_panel(open);
  // Contents that grew or shrank give the panel a new size, centred.
  if (panel->visible() && panel->combined_minimum_size() != panel->size()) center_panel();
  // Worked out anew each frame, so a direct show or hide, such as the one in set_showcase, holds
  // only until the next _process.
  shortcut_dock->set_visible(!town_->showcase_mode && town_->exploration_hud &&
                             !town_->controls_blocked());
  sync_overlay();
}

void TownLayer::_input(engine::InputEvent& event) {
  if (!town_ || !town_->handle_input(event)) return;
  if (engine::SceneTree* t = tree()) t->set_input_as_handled();
}

void TownLayer::_layout_children() {
  Control::_layout_children();
  const ui::vec2 s = size();
  if (s != last_size_) {
    // Stored before the calls below, so a layout they bring about at the same size does not frame
    // the town again. It starts at zero, which makes the first real size count as a change.
    last_size_ = s;
    if (town_) town_->frame(s.x, s.y);
    if (panel->visible()) center_panel();
  }
}

}  // namespace vellmar
