// Opening the workshop or the creator for the check program.
#include "tools/look_screens/screens.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "framework/storage/document_store.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"
#include "game/vellmar/characters/creator/creator.hpp"
#include "game/vellmar/characters/creator/workshop.hpp"

// Builds the requested screen under the parent and hands back its control with a closure that puts
// it into a named state. The name "creator" opens the creator; anything else opens the workshop.
// Both branches leave their screen in one Workshop pointer, so the seed and the closed callback
// are wired once for either.
OpenedScreen open_look_screen(engine::ui::Control* parent, framework::DocumentStore& store,
                              const std::string& screen, std::uint64_t seed,
                              std::function<void(const std::string&)> confirmed,
                              std::function<void()> closed) {
  // Static because the screen is built on a reference to it and lives on after this returns. A
  // second call destroys the previous looks, so the earlier screen must be gone by then.
  static std::unique_ptr<vellmar::DocumentLooks> looks;
  looks = std::make_unique<vellmar::DocumentLooks>(store);
  OpenedScreen out;
  vellmar::Workshop* w = nullptr;
  if (screen == "creator") {
    auto c = std::make_unique<vellmar::Creator>(*looks);
    vellmar::Creator* creator = c.get();
    c->confirmed.connect([creator, confirmed] { confirmed(creator->appearance().dump()); });
    w = parent->add_child(std::move(c));
    out.set_up = [creator](const std::string& show) {
      if (creator->set_up_for_check(show)) return;
      if (show == "save") creator->open_presets(true);
    };
  } else {
    w = parent->add_child(std::make_unique<vellmar::Workshop>(*looks));
    out.set_up = [w](const std::string& show) {
      if (show == "expression") w->set_tab(true);
      if (show == "save") w->open_presets(true);
      if (show == "manage") w->open_presets(false);
    };
  }
  w->rng.set_seed(seed);
  w->closed.connect(std::move(closed));
  out.control = w;
  return out;
}
