// Hand work and the first canteen: the marks every kind of hand work leaves on its building, and
// the letter that asks for a canteen while the village has none.
#pragma once

namespace vellmar {
class Village;
}

namespace vellmar::Economy {

// Marks the building practised and records the achievement "hand_" + its kind. Every kind of
// hand work calls it: batches, cooking, personal crafting and harvests.
void practice(Village& village, int site);

// Sends the letter "canteen_plan" while no canteen stands.
void remind_canteen(Village& village);

}  // namespace vellmar::Economy
