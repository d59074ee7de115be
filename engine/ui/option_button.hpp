// A drop-down list: a button showing the selected entry that opens a list of all entries.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.hpp"

namespace engine::ui {

class PopupList;

class OptionButton : public Button {
 public:
  struct Item {
    std::string text;  // a translation key, shown translated
    int id = 0;
    std::string metadata;
    bool disabled = false;
  };

  explicit OptionButton(std::string name = {});
  ~OptionButton() override;
  std::vector<std::string_view> theme_types() const override { return {"OptionButton", "Button"}; }

  // Adds an entry; its id defaults to its index. The first entry added becomes selected.
  void add_item(std::string text, int id = -1, std::string metadata = {});
  void clear_items();
  int item_count() const { return int(items_.size()); }
  const Item& item(int index) const { return items_.at(std::size_t(index)); }
  void set_item_disabled(int index, bool disabled);
  int index_of_id(int id) const;
  // -1 when empty.
  int selected() const { return selected_; }
  int selected_id() const;
  // Selects without emitting item_selected.
  void select(int index);
  bool is_open() const;
  void show_list();
  void hide_list();

  // The player picked an entry (also when it was already selected).
  Signal<int> item_selected;

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;
  void _pressed() override;
  void _gui_input(InputEvent& event) override;

 private:
  friend class PopupList;
  void _pick(int index);
  std::vector<Item> items_;
  int selected_ = -1;
  PopupList* list_ = nullptr;
};

}  // namespace engine::ui
