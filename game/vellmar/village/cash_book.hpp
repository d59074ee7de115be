// The village's cash book: every change of the copper goes through cash_change.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vellmar {
class Village;

inline constexpr std::array<std::string_view, 7> CASH_CATEGORIES = {
    "sales", "dock", "business", "wages", "build", "cost", "other"};

// Adds `amount` to the copper and books it into today's row of the category.
void cash_change(Village& village, std::string_view category, std::int64_t amount);

}  // namespace vellmar
