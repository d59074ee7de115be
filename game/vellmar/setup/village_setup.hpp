// The composition root of the rules: one place that knows every subject and hands the village
// their set-up and hooks, so that the village and each subject know only the layers below them.
#pragma once

namespace vellmar::VillageSetup {

// Installs every subject's tables and hooks for this program, in layer order. A program calls
// it once before the configuration is loaded or a village is made (tests: the object library
// vellmar_installed does it at start-up); calling it again installs the same set afresh.
void install();

}  // namespace vellmar::VillageSetup
