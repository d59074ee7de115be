// The base behaviour of game profiles.
#include "framework/frontend/menu_game_profile.hpp"

#include "engine/scene/node.hpp"

namespace framework {

using engine::Error;

Error MenuGameProfile::prepare(engine::Node*, bool continuing) {
  return continuing ? Error::ERR_UNAVAILABLE : Error::OK;
}

void MenuGameProfile::prepare_confirmed(engine::Node* game, bool continuing, Done done) {
  done(prepare(game, continuing));
}

// Done is a copyable std::function, so the move-only instance waits in a shared unique_ptr that
// each copy of the callback can reach. It therefore stays alive if prepare_confirmed answers
// later. An error frees the game before `done` hears of it; OK moves it out to the caller, so the
// answer may come only once.
void MenuGameProfile::create_game(const PackedScene& packed, bool continuing,
                                  std::function<void(GameSessionRecord)> done) {
  auto game = packed.can_instantiate() ? packed.instantiate() : nullptr;
  if (!game) {
    done({Error::ERR_INVALID_DATA, nullptr});
    return;
  }
  auto* raw = game.get();
  auto held = std::make_shared<std::unique_ptr<engine::Node>>(std::move(game));
  prepare_confirmed(raw, continuing, [held, done](Error e) {
    if (e != Error::OK) {
      held->reset();
      done({e, nullptr});
      return;
    }
    done({Error::OK, std::move(*held)});
  });
}

// Ownership goes to `host`, and `done` gets a borrowed pointer. Without a host it gets nullptr,
// and the game dies with the parameter.
void MenuGameProfile::mount(std::unique_ptr<engine::Node> game, engine::Node* host,
                            std::function<void(engine::Node*)> done) {
  engine::Node* placed = host ? host->add_child(std::move(game)) : nullptr;
  done(placed);
}

void MenuGameProfile::save_confirmed(engine::Node* game, Done done) { done(save(game)); }

Error MenuGameProfile::save(engine::Node*) { return Error::ERR_UNAVAILABLE; }

}  // namespace framework
