// The dialogue box's slide in and out: the interface kit's panel motion, behind a small face so
// the box depends on nothing more than enter, leave and stop.
#pragma once

#include <memory>

namespace engine::ui {
class Control;
}

namespace framework {

class BoxMotion {
 public:
  BoxMotion();
  ~BoxMotion();
  BoxMotion(const BoxMotion&) = delete;
  BoxMotion& operator=(const BoxMotion&) = delete;

  // Shows `host` and brings `body` home: from the nearest screen edge when the host was hidden,
  // else from wherever the body is now (a leave in progress turns back).
  void enter(engine::ui::Control* host, engine::ui::Control* body);
  // Slides `body` toward the nearest edge while fading `host` out; the host hides at the end.
  void leave(engine::ui::Control* host, engine::ui::Control* body);
  // Stops any motion at once and puts the body home, fully opaque.
  void stop(engine::ui::Control* host, engine::ui::Control* body);
  bool running() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace framework
