// What the menu shell needs of a game: its first scene, whether there is one to continue, and
// how to create, mount and save it. The shell knows nothing else of the game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/error.hpp"
#include "framework/frontend/scene_library.hpp"

namespace engine {
class Node;
namespace ui {
class Control;
}
}  // namespace engine

namespace framework {

class FrameworkSettings;

// The result of creating a game: an error, or OK with the game's root.
struct GameSessionRecord {
  engine::Error error = engine::Error::FAILED;
  std::unique_ptr<engine::Node> game;
};

// Optional members a running game may offer the shell.
class MenuGameHooks {
 public:
  virtual ~MenuGameHooks() = default;
  // The game shows its own book as the pause menu.
  virtual bool book_is_pause() const { return false; }
  // The control of that book (the pause page's card while book_is_pause holds).
  virtual engine::ui::Control* drawer() const { return nullptr; }
  // The game awaits something the player must not leave (a save and its answer): the shell
  // neither pauses nor saves meanwhile.
  virtual bool pause_blocked() const { return false; }
  // The game's book is open on one of its pages (in play, not as the pause book).
  virtual bool book_open() const { return false; }
  // Lends the book to the pause screen's `host` and opens it on its settings page (true when the
  // game has such a book), and takes it back; the shell calls these around its own pause.
  virtual bool open_pause_book(engine::ui::Control* host) {
    (void)host;
    return false;
  }
  virtual void close_pause_book() {}
  // Turns the book to a page ("设置" settings, "操作" controls).
  virtual void change_book_page(const std::string& page) { (void)page; }
  // The shell's answers to the book: `resume` closes the pause book and plays on; `leave` saves
  // first when asked (a failure's text goes into the game's label, through `fail`) and returns
  // to the title. The game keeps them and calls them from its own buttons.
  struct BookAnswers {
    std::function<void()> resume;
    std::function<void(bool save_first, std::function<void(const std::string&)> fail)> leave;
  };
  virtual void bind_book(BookAnswers answers) { (void)answers; }
};

class MenuGameProfile {
 public:
  using Done = std::function<void(engine::Error)>;
  virtual ~MenuGameProfile() = default;

  // The scene new game and continue load; empty disables both.
  std::string first_scene;

  // The settings module for the pickers and the settings screen; none disables game start and
  // settings in the menu.
  virtual FrameworkSettings* menu_preferences() { return nullptr; }
  // OK enables continue; ERR_FILE_NOT_FOUND disables it silently; anything else with a note.
  virtual engine::Error continue_status() { return engine::Error::ERR_FILE_NOT_FOUND; }
  // ERR_UNAVAILABLE when continuing (the base has nothing to continue), else OK.
  virtual engine::Error prepare(engine::Node* game, bool continuing);
  virtual void prepare_confirmed(engine::Node* game, bool continuing, Done done);
  // Instantiates the scene and awaits prepare_confirmed; a failure frees the instance.
  virtual void create_game(const PackedScene& packed, bool continuing,
                           std::function<void(GameSessionRecord)> done);
  // Places the game under `host`; `done` gets the game's place in the tree.
  virtual void mount(std::unique_ptr<engine::Node> game, engine::Node* host,
                     std::function<void(engine::Node*)> done);
  virtual void save_confirmed(engine::Node* game, Done done);
  virtual engine::Error save(engine::Node* game);
};

}  // namespace framework
