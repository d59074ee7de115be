// The consignment crate of a new village.
#include "game/vellmar/dock_consignment.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/grid.hpp"

namespace vellmar::Consignment {

ConsignmentRecord new_ledger() {
  return {{"box", Grid::create(BOX_W, BOX_H)}, {"date", 0}, {"balance", 0}, {"collection_day", 0}};
}

}  // namespace vellmar::Consignment
