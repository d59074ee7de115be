// Stand-ins for what the village scene hands the player to in the manor, each marked with the
// subsystem that will build it: the manor's workbench and indoor chest (personal pack).
#pragma once

#include <string>

namespace vellmar {

// The manor's workbench and indoor chest (stand-ins of the personal pack's): which mode the pack
// was opened in; the pack page itself is its own issue's.
struct ManorPack {
  std::string mode;  // "workbench", "indoor_chest", or empty while closed
  int opened = 0;
  void open_workbench() { mode = "workbench", ++opened; }
  void open_indoor_chest() { mode = "indoor_chest", ++opened; }
  void close() { mode.clear(); }
  bool visible() const { return !mode.empty(); }
};

}  // namespace vellmar
