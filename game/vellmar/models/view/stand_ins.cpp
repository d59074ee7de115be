// Stand-ins of the model views for parts other work will write.
#include "game/vellmar/models/view/foliage_cutaway.hpp"

namespace vellmar::view {

// Stand-in for the cut-away of buildings and foliage: it remembers the batches bound to it and
// turns nothing see-through yet.
void FoliageCutaway::bind(engine::NodeId batch) { batches_.push_back(batch); }

}  // namespace vellmar::view
