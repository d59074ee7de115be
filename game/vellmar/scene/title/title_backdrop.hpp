// What the title screen needs of the town behind it: a showcase started on a village whose clock
// it reads, ticked while the plain title shows, drawn only while it updates.
#pragma once

#include <memory>

namespace engine::ui {
class Control;
}

namespace vellmar {

class Village;

class TitleBackdrop {
 public:
  virtual ~TitleBackdrop() = default;
  // The full-screen control the title puts behind everything (the backdrop keeps it).
  virtual std::unique_ptr<engine::ui::Control> take_control() = 0;
  // Turns the town into a backdrop over `sim`'s clock, day and weather and shows it.
  virtual void start_showcase(Village& sim) = 0;
  // Moves the clock on 18 times faster than the game's day, with light, weather and drift.
  virtual void tick_showcase(double dt) = 0;
  // Between always updating and not updating (the last picture stays on screen).
  virtual void set_updating(bool on) = 0;
  virtual bool updating() const = 0;
};

// The painted town (the still picture drifting and lit by the clock); with `still`, the picture
// alone, as the web and Android show it.
std::unique_ptr<TitleBackdrop> painted_town_backdrop(bool still);
// The town scene itself in its showcase mode, as the desktop shows it.
std::unique_ptr<TitleBackdrop> town_showcase_backdrop();

}  // namespace vellmar
