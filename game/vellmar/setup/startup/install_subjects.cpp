// Installs every subject's set-up when the program starts, before anything loads the
// configuration or makes a village. Every program that links the rules as a whole (the game,
// its tools, benchmarks and tests) compiles this file in through vellmar_installed.
#include "game/vellmar/setup/village_setup.hpp"

namespace {

const bool installed = (vellmar::VillageSetup::install(), true);

}  // namespace
