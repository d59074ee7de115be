// The people book: the modal through which the player deals with one resident in person. Talking
// (a line of chatter, now and then the newest village report as gossip) and the dismissal's
// confirmation speak through its own action dialogue over the world; the duty record and the gift
// page (the equipment panel with a give action) are ledger sheets. The scene owns one and reuses
// it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/data/records.hpp"

namespace engine::ui {
class ColorRect;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace framework {
class PanelMotion;
}

namespace vellmar {

class ActionDialogue;
class ItemDetailCard;
class ResidentEquipment;
class Village;

// What the people book asks of the scene that shows it.
class PeopleBookHost {
 public:
  virtual ~PeopleBookHost() = default;
  virtual Village& sim() = 0;
  // The alert line (and the toolbar tip that follows it).
  virtual void set_alert(const std::string& text) = 0;
  // The resident chosen in the scene (the side panel and the residents tab).
  virtual std::int64_t& selected_person() = 0;
  // Rebuilds the scene's open book page.
  virtual void rebuild() = 0;
  // Chooses the resident and opens the book's residents tab, where its errands are.
  virtual void open_residents_tab(std::int64_t id) = 0;
  // Sends the player to the mine's posts with the resident chosen.
  virtual void visit_mine_post(int site, std::int64_t id) = 0;
  // Opens the village register at the site on a page ("编队" muster, "详情" posts).
  virtual void open_village_book(const std::string& page, int site) = 0;
  // The scene's item card, none where there is none.
  virtual ItemDetailCard* item_card() { return nullptr; }
};

class PeopleBook : public engine::ui::Control {
 public:
  static constexpr float BACKDROP_ALPHA = 0.53f;
  static constexpr float SHEET_WIDTH = 460, GIFT_SHEET_WIDTH = 880, SHEET_MIN = 240;
  static constexpr float INJURED_BELOW = 50, HUNGRY_AT = 35;
  static constexpr double GOSSIP_CHANCE = 0.25;

  PeopleBook();
  ~PeopleBook() override;

  // Opens on "talk", "dismiss", "policy" or "gift" for the resident (the flag is not used).
  void open(PeopleBookHost& host, const std::string& on_page, std::int64_t id = -1,
            bool at_office = false);
  void close();
  void draw_page();
  void set_page(const std::string& to);
  // Greets the book's resident: a new line of chatter or, now and then, gossip.
  void greet();
  void give(const std::string& item, int piece_id);
  void take_hat();
  void dismiss_resident();
  // The newest report as gossip, told at most once in the village's life; "" for none.
  std::string latest_news();

  // The chatter lines the resident may say now (the line on show is still among them).
  static std::vector<std::string_view> chatter_pool(Village& sim, const ResidentRecord& person);
  // The sheet's width for a book of that width.
  static float sheet_width(float book_width, bool gift);

  PeopleBookHost* game = nullptr;
  std::string page;
  std::int64_t actor_id = -1;
  std::string note;
  // The draws of greeting; tests seed it.
  engine::Rng rng;

  ActionDialogue* dialogue = nullptr;
  engine::ui::ColorRect* backdrop = nullptr;
  engine::ui::PanelContainer* sheet = nullptr;
  engine::ui::VBoxContainer* sheet_column = nullptr;
  engine::ui::VBoxContainer* content = nullptr;  // the card below the sheet's header
  engine::ui::PanelContainer* trait_pill = nullptr;
  engine::ui::Label* status_label = nullptr;
  ResidentEquipment* equipment = nullptr;

 protected:
  void _ready() override;
  void _layout_children() override;

 private:
  void _build();
  bool _ledger() const { return page == "policy" || page == "gift"; }
  void _draw_sheet_header();
  void _draw_conversation();
  void _draw_duty_record();
  void _draw_equipment();
  void _fit_sheet();
  Village& _sim();
  std::shared_ptr<framework::PanelMotion> motion_;
  bool built_ = false;
};

}  // namespace vellmar
