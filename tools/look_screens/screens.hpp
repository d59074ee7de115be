// The look screens as the check program opens them, apart from its command line and start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class Control;
}
namespace framework {
class DocumentStore;
}

struct OpenedScreen {
  engine::ui::Control* control = nullptr;
  // Sets a state up for a screenshot.
  std::function<void(const std::string&)> set_up;
};

// Adds the workshop or the creator under `parent`, keeping its looks in `store`. `confirmed` gets
// the creator's look as JSON text; `closed` runs when the player leaves.
OpenedScreen open_look_screen(engine::ui::Control* parent, framework::DocumentStore& store,
                              const std::string& screen, std::uint64_t seed,
                              std::function<void(const std::string&)> confirmed,
                              std::function<void()> closed);
