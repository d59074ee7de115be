// Links between buildings that construction rewires when a building moves or goes.
#pragma once

namespace vellmar {
class Village;

// The site is the armory platform being built, or the player's hand batch or craft job runs there.
bool site_busy(Village& village, int site);
// Ground piles, seed trips, waterworks chests and batch parcels that named `from` name `to`.
void rename_site_links(Village& village, int from, int to);
// For a building that is gone: ground piles, seed trips and batch parcels name the manor instead;
// a waterworks chest link naming it is dropped and that machine starts its batch afresh.
void unlink_removed_site(Village& village, int site);

}  // namespace vellmar
