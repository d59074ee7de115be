// Harbor: which side of a dock faces the open water.
#pragma once

namespace vellmar {
class Land;
}

namespace vellmar::Harbor {

// The facing 0 to 3 (front toward +y, +x, -y, -x) of a dock at the site: the first facing whose
// second lot cell (+x for 0 and 2, +y for 1 and 3) is dry land on the map while the dock's cell
// or that second cell fronts flowing water not under a bridge; 0 when none.
int dock_turn(const Land& land, int site);

}  // namespace vellmar::Harbor
