// The look of a resident that has none stored, drawn again from its id wherever it is shown.
#include <algorithm>
#include <string>
#include <vector>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"

namespace vellmar {

AppearanceRecord Crowd::resident_look(std::int64_t id) {
  const Appearance::Wardrobe& w = Appearance::wardrobe();
  engine::Value look = Appearance::random_for_seed(id * 397 + 51, w);
  look["headwear"] = "";
  // The court's official (901) and the visitors from outside (ids from 1000) are men in the
  // second men's outfit, their hair cycling through the men's styles.
  if (id == 901 || id >= 1000) {
    std::vector<std::string> outfits, hairs;
    for (const Appearance::Wardrobe::Row& o : w.outfits)
      if (o.male && o.id != Appearance::HOODED_OUTFIT_ID) outfits.push_back(o.id);
    for (const Appearance::Wardrobe::Row& h : w.hair)
      if (h.male) hairs.push_back(h.id);
    look["sex"] = "M";
    if (!outfits.empty()) look["outfit"] = outfits[std::min<std::size_t>(1, outfits.size() - 1)];
    if (!hairs.empty()) look["hair"] = hairs[std::size_t(id % std::int64_t(hairs.size()))];
    look["palette"] = id == 901 ? 3 : 1;
  }
  return Appearance::normalize(look, w);
}

}  // namespace vellmar
