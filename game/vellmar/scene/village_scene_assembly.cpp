// The village scene's assembly when it enters the tree, the staging of the initial terrain, the
// start without a menu, the HUD's motion layers, and the hiding of HUD widgets at rest and at
// the wharf.
#include <algorithm>

#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/book/map_page_host.hpp"
#include "game/vellmar/scene/fleet_link.hpp"
#include "game/vellmar/scene/hotbar/hotbar_lesson_host.hpp"
#include "game/vellmar/scene/hotbar/pack_link.hpp"
#include "game/vellmar/scene/hud/till_guide_host.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/ui/settings/duvivo_notes.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace {

// The mailbox's view of the scene: its village, notice dots, the professions page, the waypoint
// and the sounds.
class SceneMailbox final : public MailboxHost {
 public:
  // The adapter keeps a bare reference. The scene creates it in _assemble and owns it through
  // mailbox_host, so the adapter must not be handed to anything that outlives the scene.
  explicit SceneMailbox(VillageScene& scene) : scene_(scene) {}
  Village& mail_sim() override { return scene_.sim(); }
  void refresh_notices() override { scene_.refresh_notices(); }
  // The section is written before the tab changes, so whatever change_tab builds already finds the
  // professions section chosen.
  void open_professions() override {
    scene_.journal_section = "职业传承";
    scene_.change_tab("任务");
  }
  // The mailbox host is made before quest_card in _assemble, so the card may still be null here.
  // Zeroing waypoint_time is the whole request; the card acts on it later.
  void retrack_waypoint() override {
    if (scene_.quest_card) scene_.quest_card->waypoint_time = 0.0;
  }
  void cue(const std::string& id) override { scene_.play_cue(id); }

 private:
  VillageScene& scene_;
};

}  // namespace

using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;

// The paper wash under the map, painted at build time.
inline constexpr std::string_view PAPER_WASH = "assets/vellmar/hud/map_paper_wash";

StandInScreen* VillageScene::_screen(const std::string& name, int z, engine::ui::Control* parent) {
  auto s = std::make_unique<StandInScreen>(name);
  s->set_z_index(z);
  return (parent ? parent : this)->add_child(std::move(s));
}

// The widgets are built once in the scene's life, even if it leaves the tree and is readied again.
// The flag is raised before _assemble, so a nested call returns at once.
void VillageScene::_ready() {
  if (assembled_) return;
  assembled_ = true;
  _assemble();
  _connect_notifications();
}

// Unlike _ready, this runs on every entry into the tree, so the touch layer is given its source
// again after each _exit_tree has taken it away.
void VillageScene::_enter_tree() {
  Control::_enter_tree();
  // Stands in for the title screen's forwarding (title screen): while the village runs inside
  // the menu shell, the touch layer's questions come to this scene.
  if (game::ControlsOverlay* layer = game::Controls::instance())
    layer->set_scene_source([this] { return static_cast<engine::Node*>(this); });
}

void VillageScene::_exit_tree() {
  Control::_exit_tree();
  // Callbacks still waiting for a later frame hold a bare this, such as those queued by _assemble
  // and build_initial_terrain. They are dropped here so that none runs for a scene outside the
  // tree.
  tasks.clear();
  if (game::ControlsOverlay* layer = game::Controls::instance()) layer->set_scene_source(nullptr);
}

// The order below is a chain of dependencies: the map frame, HUD, dialogues and drawer come first,
// then the simulation's notices and the first refresh, then the view and the avatar, and last the
// pieces that mount on these. Many handlers are connected before their targets exist, so a step
// moved forward may meet a null pointer.
void VillageScene::_assemble() {
  // 1. Pad context, music cue, theme, travel fan, the deferred stage set-up and menu.
  add_to_group(game::PAD_CONTEXT_GROUP);
  hand_music_cue();
  set_theme(HudArt::theme());
  travel_fan = add_child(std::make_unique<TravelFan>());
  // The stage set-up waits one frame, so it finds the whole assembly finished. A scene placed
  // directly under the root was started without a menu and gets one then; under any other parent,
  // none is attached.
  tasks.after_frames(1, [this] {
    setup_homestead_stage();
    if (tree() && parent() == tree()->root()) attach_standalone_menu();
  });
  _build_map_frame();
  _build_hud();
  till_guide = add_child(std::make_unique<TillHandGuide>());
  // The guide receives only a raw pointer to its host. The scene owns the host, which has to exist
  // before mount and stay alive as long as the guide uses it.
  till_guide_host = std::make_unique<SceneTillGuideHost>(*this);
  till_guide->mount(till_guide_host.get());
  _build_dialogues();
  _build_drawer();
  // 10. Alert, hint and the receipt toast.
  alert_label = add_child(std::make_unique<engine::ui::Label>("Alert"));
  // The alert shows finished sentences from the simulation's notices and news, so the label must
  // not look them up as translation keys.
  alert_label->set_auto_translate(false);
  alert_label->hide();
  hint = add_child(std::make_unique<engine::ui::Label>("Hint"));
  hint->hide();
  receipt = add_child(std::make_unique<engine::ui::Label>("Receipt"));
  receipt->set_auto_translate(false);
  receipt->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {14, 6}));
  receipt->add_theme_color_override("font_color", HudArt::PEARL);
  // The rectangle is an offset and a size measured from the preset's anchor: x runs from -160 to
  // -160 + 320 = 160, which centres the receipt, and its top lies 150 above the bottom edge.
  floating(receipt, LayoutPreset::CENTER_BOTTOM, {{-160, -150}, {320, 36}});
  receipt->hide();
  update_receipt(0.0);
  // 11. The simulation's notices become the alert; the latest news line starts it.
  world->setup(*sim_);
  // The connection is tied to tracker(), as are most of the scene's handlers, because the lambda
  // holds a bare this and must not be called once the scene is gone.
  sim_->notice.connect(tracker(), [this](std::string text) { set_alert(text); });
  // A report line that fails News::valid gives an empty alert instead of a broken one.
  set_alert(News::valid(sim_->report_line) ? News::body(sim_->report_line) : std::string());
  // The starting line is recorded as the last alert too, so a comparison of the two values sees no
  // change until a new notice arrives.
  last_alert = alert_;
  // 12. Map, guide, drawer and HUD, and the world layer once.
  refit();
  restore_guide();
  rebuild_drawer();
  refresh_ui();
  world->display(0.0);
  // 13. The view, the town sign and the avatar's tool results.
  auto view = make_isometric_view();
  view3d = map_frame->add_child(std::move(view));
  // The second argument is the reverse of the staging flag. When the terrain is to be staged,
  // start gets false, and build_initial_terrain does the work across frames and clears the flag.
  view3d->start(*world, !stage_initial_terrain);
  view3d->add_sign("SIGN_TOWN", {-1.1, 0.62, Land::TOWN_PATH.position.y + 0.5});
  pioneer.start(*sim_, world.get());
  // The bar of the resource the avatar works, drawn over its cell by the view's work overlay.
  view3d->set_harvest_progress([this] { return pioneer.harvest_progress(); });
  // The scene's movement source is optional. Without one the avatar gets the zero vector and has
  // no direction to walk in.
  pioneer.movement = [this] {
    const engine::ui::vec2 m = movement ? movement() : engine::ui::vec2{0.0f};
    return MapPoint{m.x, m.y};
  };
  pioneer.sprinting = [] { return game::Controls::sprinting(); };
  // Tells the avatar whether a LineEdit holds the keyboard focus, so typing can be told apart from
  // control keys. Outside a gui, or with no focus owner, the answer is false.
  pioneer.text_focused = [this] {
    const engine::ui::Gui* g = gui();
    return g && dynamic_cast<const engine::ui::LineEdit*>(g->focus_owner()) != nullptr;
  };
  // Until the view exists, or if it is missing, the walking height is 0.0 instead of a call
  // through a null pointer.
  pioneer.walk_height = [this](MapPoint p) { return view3d ? view3d->actor_height(p) : 0.0; };
  pioneer.refit = [this] { refit(); };
  pioneer.tool_resolved.connect(
      tracker(), [this](std::string message, std::string key) { on_tool_resolved(message, key); });
  // 14. Fleet, ship trade, fishing, waypoint.
  fleet_view = _screen_of<MerchantFleet>(3, map_frame);
  // The ship trade must be mounted before its visibility is connected below. That one signal
  // drives both halves of _wharf, and the pause is worked out after the HUD has been hidden or
  // restored.
  mount_fleet(*this);
  mount_ship_trade();
  ship_trade->visibility_changed.connect(tracker(), [this] {
    _wharf(ship_trade->visible());
    sync_world_pause();
  });
  mount_fishing_panel();
  waypoint = add_child(std::make_unique<QuestWaypoint>());
  // 15, 16. Pet, hunter and merchant dialogues, the item card.
  {
    auto box = std::make_unique<ActionDialogue>("PetDialogue");
    // The pet and the player stay in view behind the words.
    box->show_world = true;
    box->styles = HudArt::dialogue_styles();
    box->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    box->set_z_index(24);
    box->hide();
    pet_dialogue = add_child(std::move(box));
  }
  pet_dialogue->visibility_changed.connect(tracker(), [this] { sync_world_pause(); });
  dock_item_detail = add_child(std::make_unique<ItemDetailCard>());
  dock_item_detail->set_z_index(110);
  // 17. Motion layers.
  install_ui_motion({vital_hud, sundial_hud, nav_dock, toolbar, receipt, task_hint, selection_panel,
                     field_guide, action_label, official_bubble});
  // The welcome card moved into its motion layer in the middle of its fade, which leaving the
  // tree stopped: it enters again from there.
  if (field_guide->visible() && guide_stage == "welcome") {
    // The card is hidden and its stage cleared first, so that _show_welcome starts from nothing
    // and plays the entry afresh instead of finding "welcome" already on screen.
    field_guide->hide();
    guide_stage.clear();
    _show_welcome();
  }
  // 19. Cut-scene, story director, mailbox; the guide's notes show her portrait.
  DuvivoNotes::guide_picture = [this] { return guide_picture(); };
  cinema = add_child(std::make_unique<DockArrival>());
  cinema->setup(*this);
  story_director = add_child(std::make_unique<VillageStoryDirector>());
  story_director->setup(*this);
  {
    auto view = std::make_unique<MailboxView>();
    view->set_z_index(90);
    mailbox_view = add_child(std::move(view));
    mailbox_host = std::make_unique<SceneMailbox>(*this);
  }
  // The pause follows both opening and closing. The notice dots are refreshed on closing only,
  // when the letters may have been read or their rewards taken.
  mailbox_view->visibility_changed.connect(tracker(), [this] {
    sync_world_pause();
    if (!mailbox_view->visible()) refresh_notices();
  });
  toolbar->mount(belt_host());
  bind_item_card();  // the belt's slots exist once it is mounted
  mount_building_book();
  // 20. Lesson, hand guide, quest card, placement bar.
  hotbar_tutorial = add_child(std::make_unique<HotbarTutorialOverlay>());
  hotbar_lesson_host = std::make_unique<SceneLessonHost>(*this);
  hotbar_tutorial->mount(hotbar_lesson_host.get());
  // The card object is owned by the scene and passed to the tracked-quest widget by reference, so
  // it must be created before the mount.
  quest_card = std::make_unique<SceneQuestCard>(*this);
  tracked_quest_hud = add_child(std::make_unique<TrackedQuestHud>());
  tracked_quest_hud->mount(*quest_card);
  build_placement_bar();
  // 21. Letters present at load raise no tip. 22. The world pause.
  alerted_mail_seq = engine::get_int(Quests::state(*sim_), "mail_seq", 0);
  // The touch sizes now and on every change of the input mode; the sheet on every resize.
  _sync_touch_buttons();
  game::Controls::watch(*this, [this] { _on_input_mode_changed(); });
  resized.connect(tracker(), [this] {
    fit_management_sheet();
    fit_field_guide();
  });
  // The resize handler covers later changes only, so both are fitted once here for the present
  // size.
  fit_management_sheet();
  fit_field_guide();
  // The first full pause decision comes last, when the dialogues, the mailbox and the trade panel
  // all exist.
  sync_world_pause();
}

// Builds the frame that holds everything drawn on the map. The frame must join the scene first,
// since its children are added through the borrowed map_frame pointer.
void VillageScene::_build_map_frame() {
  // 2. The map frame with its paper wash and the click-walk controller.
  auto frame = make_map_frame(*this);
  frame->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  frame->set_clip_contents(true);
  map_frame = add_child(std::move(frame));
  auto paper = std::make_unique<engine::ui::TextureRect>("PaperWash");
  paper->set_texture(HudArt::texture(PAPER_WASH));
  paper->set_stretch_mode(engine::ui::StretchMode::COVER);
  paper->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  // The wash covers the whole frame. Ignoring the mouse lets clicks and motion reach map_frame,
  // whose gui_input feeds map_input.
  paper->set_mouse_filter(MouseFilter::IGNORE);
  wash = map_frame->add_child(std::move(paper));
  map_frame->resized.connect(tracker(), [this] { refit(); });
  map_frame->gui_input.connect(tracker(), [this](const engine::InputEvent& e) { map_input(e); });
  // Leaving the map ends whatever depended on the pointer: the tip, the targeted cell and a held
  // tool. The preview is cleared only when no lot awaits building; with pending_build_lot at 3,
  // for instance, the preview stays while the player goes to the HUD to confirm.
  map_frame->mouse_exited.connect(tracker(), [this] {
    if (village_click.tip) village_click.tip->hide();
    if (pending_build_lot < 0) world->preview(tool_, -1);
    world->tool_target = -1;
    tool_held = false;
  });
  // Click-to-act: the controller, the route it walks, its marker and tip.
  village_click.game = this;
  village_click.sim = sim_.get();
  // The controller gets its scene and simulation before it mounts. Its toolbar pointer follows in
  // _build_hud, once that widget exists.
  village_click.mount(*map_frame);
  // 3. In-map labels, hidden.
  auto label = [this](const char* name, int z) {
    auto l = std::make_unique<engine::ui::Label>(name);
    l->set_z_index(z);
    // These labels lie over the map, so they let the mouse through; otherwise a bubble would
    // swallow clicks meant for the ground beneath it.
    l->set_mouse_filter(MouseFilter::IGNORE);
    l->hide();
    return map_frame->add_child(std::move(l));
  };
  official_bubble = label("OfficialBubble", 5);
  official_bubble->add_theme_font_size_override("font_size", 12);
  official_bubble->add_theme_stylebox_override("normal", HudArt::frame(HudArt::PAPER, {8, 4}));
  mailbox_bubble = label("MailboxUnreadBubble", 6);
  mailbox_bubble->set_text("！");
  mailbox_bubble->add_theme_font_face_override("font", HudArt::HANDWRITING);
  // In-map labels draw no panel behind them: a paper outline keeps them legible over the view.
  mailbox_bubble->add_theme_font_size_override("font_size", 28);
  mailbox_bubble->add_theme_color_override("font_color", VERMILION);
  mailbox_bubble->add_theme_color_override("font_outline_color", engine::Color::rgb8(0xF0EAD7));
  mailbox_bubble->add_theme_constant_override("outline_size", 6);
  official_bubble->add_theme_color_override("font_color", VERMILION);
  official_bubble->add_theme_color_override("font_outline_color", engine::Color::rgb8(0xF0EAD7));
  official_bubble->add_theme_constant_override("outline_size", 4);
  action_label = label("InteractionPrompt", 6);
  action_label->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {10, 4}));
  action_label->add_theme_color_override("font_color", HudArt::PEARL);
  action_label->set_modulate({1, 1, 1, 0.9f});
  auto markers = std::make_unique<engine::ui::Control>("OrderCancelMarkers");
  markers->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  markers->set_mouse_filter(MouseFilter::IGNORE);
  // Depth 7 puts the cancel markers above the map labels, which use 5 and 6. The holder spans the
  // frame but ignores the mouse itself, so it does not block the map.
  markers->set_z_index(7);
  markers->hide();
  order_cancel_markers = map_frame->add_child(std::move(markers));
}

// Called once while the HUD is built and again on each opening_changed. A missing manor_stage
// counts as an empty mode, so an opening without a stage still makes room for the skip button.
void VillageScene::place_sundial() {
  if (!sundial_hud) return;
  // The shell's button over the corner is shown only to skip an opening (never the birth);
  // the rest of the time the corner is the sundial's.
  const bool skip_shown =
      opening_playing() && (manor_stage ? manor_stage->mode : std::string()) != "birth";
  // This is the gap between the clock's right edge and the screen's: 18 normally, and
  // SKIP_BUTTON_ROOM more while the skip button shows. The clock's own width is subtracted below
  // because offsets run leftwards from the right-hand anchor.
  const float in = 18.0f + (skip_shown ? SKIP_BUTTON_ROOM : 0.0f);
  floating(sundial_hud, LayoutPreset::TOP_RIGHT,
           {{-in - SundialClock::TOTAL_WIDTH, 14},
            {SundialClock::TOTAL_WIDTH, SundialClock::TOTAL_HEIGHT}});
}

void VillageScene::_build_hud() {
  // 4. Corner widgets: vital bars, sundial with the copper counter, task hint, sidebar.
  vital_hud = add_child(std::make_unique<VitalHud>());
  floating(vital_hud, LayoutPreset::TOP_LEFT, {{18, 16}, {VitalHud::WIDTH, VitalHud::HEIGHT}});
  sundial_hud = add_child(std::make_unique<SundialClock>());
  place_sundial();
  opening_changed.connect(tracker(), [this] { place_sundial(); });
  // The copper counter is drawn inside the sundial. The table only borrows the icon and label, so
  // code that goes through counters reaches them like any other resource's.
  counters["copper"] = {sundial_hud->copper_icon, sundial_hud->copper_label};
  task_hint = add_child(std::make_unique<engine::ui::Label>("TaskHint"));
  task_hint->set_autowrap(true);
  task_hint->set_mouse_filter(MouseFilter::IGNORE);
  task_hint->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {12, 6}));
  task_hint->add_theme_color_override("font_color", HudArt::PEARL);
  floating(task_hint, LayoutPreset::TOP_LEFT, {{16, 66}, {260, 0}});
  task_hint->hide();
  selection_panel = add_child(std::make_unique<HudPanel>("SelectionSidebar"));
  // Both names point to the same panel; hiding or moving one affects the other.
  sidebar = selection_panel;
  // From the right-hand anchor the panel spans -300 to -300 + 284 = -16, which leaves a margin of
  // 16 at the screen's edge.
  floating(selection_panel, LayoutPreset::TOP_RIGHT, {{-300, 110}, {284, 320}});
  auto* column = selection_panel->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  auto* title_row = column->add_child(std::make_unique<engine::ui::HBoxContainer>("TitleRow"));
  selection_title = text_line(title_row, "INSPECT_LAND", 16);
  // The button only clears the selection. It does not hide the panel itself; that is left to the
  // code that reads selected.
  button(title_row, "收起", [this] { selected = -1; });
  dossier = column->add_child(std::make_unique<engine::ui::HBoxContainer>("Dossier"));
  site_emblem = dossier->add_child(std::make_unique<engine::ui::Control>("SiteEmblem"));
  portrait = dossier->add_child(std::make_unique<engine::ui::Control>("Portrait"));
  inspect_label = text_line(dossier, "", 14);
  inventory_strip = column->add_child(std::make_unique<engine::ui::HBoxContainer>("Inventory"));
  detail_actions = column->add_child(std::make_unique<engine::ui::HBoxContainer>("Actions"));
  selection_panel->hide();
  // 6. The nav dock at the middle of the left edge.
  auto dock = std::make_unique<engine::ui::VBoxContainer>("NavDock");
  nav_dock = add_child(std::move(dock));
  floating(nav_dock, LayoutPreset::TOP_LEFT, {{14, 0}, {44, 0}});
  // With both vertical anchors at the middle and offsets of -170 and 170, the dock is 340 high and
  // stays centred. On a screen 720 high it runs from 190 to 530. These offsets replace the
  // vertical ones set by floating.
  nav_dock->set_anchor(engine::ui::SIDE_TOP, 0.5f);
  nav_dock->set_anchor(engine::ui::SIDE_BOTTOM, 0.5f);
  nav_dock->set_offset(engine::ui::SIDE_TOP, -170);
  nav_dock->set_offset(engine::ui::SIDE_BOTTOM, 170);
  for (const char* page : {"行囊", "营造", "任务", "乡民", "科技", "地图", "日报"}) {
    auto* b = nav_dock->add_child(std::make_unique<engine::ui::Button>(std::string("Nav") + page));
    b->set_toggle_mode(true);
    HudArt::dress_toggle(b);
    std::string key = "E";
    // A page without an entry in PAGE_BINDINGS keeps the label "E". The search does not stop at a
    // match, so with two bindings for one page the last is shown.
    for (const auto& [k, id] : PAGE_BINDINGS)
      if (id == page) key = k;
    HudArt::dress_shortcut(b, page, key);
    const std::string id = page;
    // The pack has its own way in, open_pack; the other pages go through change_tab. The drawer's
    // tabs make the same choice, so a new special page must be handled in both places.
    b->pressed.connect([this, id] { id == "行囊" ? open_pack() : change_tab(id); });
    nav_buttons[id] = b;
  }
  // 7. Toolbar, field removal prompt, controls guide.
  toolbar = add_child(std::make_unique<ActiveToolbar>());  // mounted once the mailbox is up
  village_click.toolbar = toolbar;
  field_removal = add_child(std::make_unique<FieldShortcut>());
  field_removal->mount(*this);
  control_guide = _screen_of<ControlGuide>(60);
  control_guide->open_changed.connect(tracker(), [this] { sync_world_pause(); });
}

void VillageScene::_build_dialogues() {
  // 5. The guide's boxes, the merchant's and the cut-scene's; the building book follows later.
  auto box = [this](const char* name, bool fill) {
    auto d = std::make_unique<framework::DialogueBox>(name);
    d->styles = HudArt::dialogue_styles();
    // A filling box covers the screen at depth 24, above the drawer's 20. The other kind is left
    // without a place, and the caller must position it, as is done for field_guide.
    if (fill) {
      d->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
      d->set_z_index(24);
    }
    d->hide();
    return add_child(std::move(d));
  };
  full_guide = box("FullGuide", true);
  field_guide = box("FieldGuide", false);
  floating(field_guide, LayoutPreset::BOTTOM_RIGHT, {{-420, -220}, {400, 200}});
  // guide names the box now in use and starts as the full one. _wharf compares against it before
  // showing a guide box again.
  guide = full_guide;
  for (framework::DialogueBox* d : {full_guide, field_guide})
    d->chosen.connect(tracker(), [this](std::string id) { on_guide_choice(id); });
  // Only the full-screen guide affects the pause here; the corner card gets no such connection.
  full_guide->visibility_changed.connect(tracker(), [this] { sync_world_pause(); });
  merchant_dialogue = box("MerchantDialogue", true);
  merchant_dialogue->show_world = true;
  // The cut-scene is created after the dialogues, so cinema is tested before use. end_greeting is
  // called both when the box hides and when the talk finishes, so one conversation can reach it
  // twice.
  merchant_dialogue->visibility_changed.connect(tracker(), [this] {
    sync_world_pause();
    if (!merchant_dialogue->visible() && cinema) cinema->end_greeting();
  });
  // The speaker's name is ignored. The handler reads the line now on show and passes an empty text
  // when there is none.
  merchant_dialogue->speaker_changed.connect(tracker(), [this](std::string) {
    if (cinema) cinema->start_greeting(merchant_dialogue->line() ? merchant_dialogue->line()->text() : "");
  });
  // A finished talk leads into trade. A negative MARKET means there is no market to trade at, so
  // nothing is recorded or opened. Otherwise the meeting is stored in that house's record, the
  // market is selected, and opening ship_trade sets off _wharf through its visibility signal.
  merchant_dialogue->finished.connect(tracker(), [this] {
    if (cinema) cinema->end_greeting();
    if (sim_->MARKET < 0) return;
    sim_->houses[std::to_string(sim_->MARKET)]["merchant_met"] = true;
    selected = sim_->MARKET;
    ship_trade->open();
  });
  hunter_dialogue = box("HunterDialogue", true);
  hunter_dialogue->show_world = true;
  hunter_dialogue->visibility_changed.connect(tracker(), [this] { sync_world_pause(); });
  hunter_dialogue->finished.connect(tracker(), [this] {
    auto* figure = dynamic_cast<VillageFigure*>(guest_hunter);
    if (!figure) return;
    // The id is taken out and the guest pointer cleared before the departure starts, so if
    // finished fires again the cast yields null and the handler returns.
    const std::string id = std::exchange(guest_hunter_id, {});
    guest_hunter = nullptr;
    // The guest walks off; one the director's hidden residents wait for goes back to them.
    std::int64_t resident = -1;
    if (auto found = story_director->hidden_resident_map.find(id);
        found != story_director->hidden_resident_map.end()) {
      // The entry is removed as its resident number is handed to depart_actor. A guest who stands
      // for no hidden resident keeps -1.
      resident = found->second;
      story_director->hidden_resident_map.erase(found);
    }
    if (story_director->depart_actor(figure, id, resident)) return;
    // No way off: the guest is taken away in the dark.
    guest_fading = true;
    // guest_fading is set before this call, so the pause is decided with the fade already counted.
    sync_world_pause();
    const HeldFigure held(figure);
    // The fade ends after this handler has returned, when the scene may be gone. The second
    // callback checks the token before touching this; the first needs no such check because it
    // uses only the held figure, which may itself have vanished.
    const std::weak_ptr<void> alive = tracker().token();
    story_director->fade_transition(
        [held] {
          if (VillageFigure* f = held.get()) f->queue_free();
        },
        [this, alive] {
          if (alive.expired()) return;
          guest_fading = false;
          sync_world_pause();
        },
        VillageStoryDirector::END_FADE_OUT, VillageStoryDirector::END_FADE_IN);
  });
}

void VillageScene::_build_drawer() {
  // 8. The backdrop and the drawer sheet; 9. its header, tabs and page column.
  auto backdrop = std::make_unique<engine::ui::ColorRect>("DrawerBackdrop");
  backdrop->set_color({0.15f, 0.1f, 0.08f, 0.35f});
  backdrop->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  // One step below the drawer's 20, so the backdrop dims the HUD but not the sheet.
  backdrop->set_z_index(19);
  backdrop->hide();
  drawer_backdrop = add_child(std::move(backdrop));
  drawer_panel = add_child(std::make_unique<HudPanel>("Drawer"));
  drawer_panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {18, 14}));
  HudArt::modal_shadow(drawer_panel);
  HudArt::attach_paper_grain(drawer_panel, 0.92f);
  drawer_panel->set_z_index(20);
  drawer_panel->origin = {0.5f, 0.5f};
  drawer_panel->set_anchors_preset(LayoutPreset::CENTER);
  fit_management_sheet();
  drawer_panel->hide();
  book_pad_context = make_book_pad_context(*this);
  // A click on the backdrop closes the book only while the panel is opened, a tab is chosen and
  // the book is not serving as the pause screen. The backdrop's visibility below uses the same
  // conditions, and the two must stay in step.
  HudArt::bind_backdrop_dismiss(
      drawer_backdrop, drawer_panel, [this] { close_page(); },
      [this] { return drawer_panel->opened && !tab.empty() && !book_is_pause_; });
  // The handler uses pack_view, which is created further down, so the panel must not change
  // visibility before then. That is why the first hide comes before this connection.
  drawer_panel->visibility_changed.connect(tracker(), [this] {
    drawer_backdrop->set_visible(drawer_panel->visible() && drawer_panel->opened && !tab.empty() &&
                                 !book_is_pause_);
    fit_field_guide();
    // The pack closes only when the book is truly shut: hidden, not opened and without a tab. A
    // panel hidden while still marked opened, as at the wharf, leaves the pack as it was.
    if (!drawer_panel->visible() && !drawer_panel->opened && tab.empty()) pack_view->close();
  });
  auto* column = drawer_panel->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  CurvedModalHeader* header = HudArt::modal_header(column, "BOOK_TITLE");
  heading = header->subtitle_label;
  drawer_close_button = button(column, "BOOK_CLOSE", [this] { close_page(); });
  auto* tabs = column->add_child(std::make_unique<engine::ui::HFlowContainer>("Tabs"));
  for (const BookPage& page : PAGES) {
    const std::string id(page.id);
    // A page missing from TAB_LABELS shows its own id as the tab's text.
    auto it = HudArt::TAB_LABELS.find(id);
    auto* b = button(tabs, it == HudArt::TAB_LABELS.end() ? id : it->second,
                     [this, id] { id == "行囊" ? open_pack() : change_tab(id); });
    page_tabs[id] = b;
  }
  auto scroll = std::make_unique<engine::ui::ScrollContainer>("PageScroll");
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  page_scroll = column->add_child(std::move(scroll));
  content = page_scroll->add_child(std::make_unique<engine::ui::VBoxContainer>("Content"));
  // The map and the pack are siblings of page_scroll in the column, not children of content, so
  // they do not scroll with the ordinary pages and are shown or hidden separately.
  map_page = column->add_child(std::make_unique<SettlementMap>());
  map_page->hide();
  map_host = std::make_unique<SceneMapHost>(*this);
  pack_view = column->add_child(std::make_unique<PersonalPack>());
  pack_view->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  pack_link = std::make_shared<ScenePackGame>(*this);
  pack_view->visibility_changed.connect(tracker(), [this] { _pack_visibility(); });
}

// Each step starts in the previous one's callback, so the ground kinds are set only after the
// terrain exists and before the props are placed. done may be empty; it is called last, after
// stage_initial_terrain has been cleared.
void VillageScene::build_initial_terrain(std::function<void()> done) {
  // Fit the camera, build the terrain across frames, take the ground kinds, the props in
  // batches, sync, one more frame, then the first frame may run.
  view3d->sync_camera();
  view3d->rebuild_initial([this, done] {
    view3d->surface_state = sim_->land.ground;
    view3d->rebuild_props(true, true, [this, done] {
      view3d->sync();
      tasks.after_frames(1, [this, done] {
        stage_initial_terrain = false;
        if (done) done();
      });
    });
  });
}

// The parent test is repeated here so that a direct call is also harmless under a menu. A
// menu_shell_factory, when set, supplies the shell and its contents; otherwise a plain shell with
// the standard menu scene is built.
void VillageScene::attach_standalone_menu() {
  if (!tree() || parent() != tree()->root()) return;
  std::unique_ptr<framework::GameMenuShell> shell;
  if (menu_shell_factory) {
    shell = menu_shell_factory();
  } else {
    shell = std::make_unique<framework::GameMenuShell>();
    shell->add_child(framework::build_menu_scene());
  }
  // The splash video is dropped before the shell joins the tree, and the running village is handed
  // over only after the shell has been placed.
  shell->splash_video = nullptr;
  framework::GameMenuShell* placed = tree()->root()->add_child(std::move(shell));
  placed->adopt_running_game(this);
}

// Gives each widget at most one motion layer and records it in rest_hud_layers, which
// set_rest_hud_hidden and _wharf both use. Null widgets and ones already recorded are skipped, so
// the call can be repeated; a widget whose mount fails stays unrecorded.
void VillageScene::install_ui_motion(const std::vector<engine::ui::Control*>& widgets) {
  for (engine::ui::Control* w : widgets) {
    if (!w || rest_hud_layers.count(w)) continue;
    if (HudMotionLayer* layer = HudMotionLayer::mount(w)) rest_hud_layers[w] = layer;
  }
}

void VillageScene::set_rest_hud_hidden(bool hidden) {
  if (hidden == rest_hud_hidden) return;
  rest_hud_hidden = hidden;
  const bool outdoor_rescue =
      hidden && manor_stage && manor_stage->mode == "rescue" && !manor_stage->indoor_rescue;
  for (auto& [widget, layer] : rest_hud_layers) {
    // The reason is named because _wharf suppresses the same layers under "wharf"; each caller
    // sets and lifts only its own.
    layer->suppress("rest", hidden);
    // During an outdoor rescue the layers directly under the scene rise one above the stage: with
    // the stage at 30 they get 31. Otherwise, and always on showing again, they return to their
    // widget's own depth. Layers under another parent are left alone.
    if (layer->parent() == this)
      layer->set_z_index(outdoor_rescue ? manor_stage->z_index() + 1 : widget->z_index());
  }
}

// Widgets with a motion layer are suppressed through it. The rest, together with selection_panel
// and field_guide, are hidden directly and remembered in wharf_hidden_, because their return
// depends on what happened during the trade.
void VillageScene::_wharf(bool shown) {
  const std::vector<engine::ui::Control*> list = {vital_hud,    nav_dock,        toolbar,
                                                  drawer_panel, receipt,         fleet_view,
                                                  field_guide,  selection_panel, task_hint};
  if (shown) {
    // A repeated call would overwrite the guide stage noted on arrival, which the return compares
    // with the current one.
    if (wharf_hiding_) return;
    wharf_hiding_ = true;
    hotbar_tutorial->cancel();
    guide_stage_at_wharf_ = guide_stage;
    for (engine::ui::Control* w : list) {
      auto it = rest_hud_layers.find(w);
      if (it != rest_hud_layers.end() && w != selection_panel && w != field_guide) {
        it->second->suppress("wharf", true);
      } else if (w->visible()) {
        w->hide();
        // Only widgets that were visible are remembered, so one already hidden on arrival is not
        // brought up on leaving.
        wharf_hidden_.push_back(w);
      }
    }
    return;
  }
  if (!wharf_hiding_) return;
  wharf_hiding_ = false;
  for (auto& [widget, layer] : rest_hud_layers) layer->suppress("wharf", false);
  for (engine::ui::Control* w : wharf_hidden_) {
    // A panel closed during the visit stays hidden; only one still marked opened returns.
    if (auto* p = dynamic_cast<HudPanel*>(w); p && !p->opened) continue;
    // A guide box returns only if it is not closing, is still the active guide, shows the current
    // stage, and that stage has not changed since arrival. If the stage was "welcome" on arrival
    // and has moved on since, the old card stays away.
    if (auto* box = dynamic_cast<framework::DialogueBox*>(w);
        box && (box->closing() || box != guide || box->current_id() != guide_stage ||
                guide_stage != guide_stage_at_wharf_))
      continue;
    w->show();
  }
  wharf_hidden_.clear();
}

}  // namespace vellmar
