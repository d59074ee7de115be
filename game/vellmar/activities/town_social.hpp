// Town residents' social calendar as the village side sees it: each resident's birthday and
// favourite gift.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellmar::TownSocial {

// The day of the year (1 to 4 seasons of days) of a town resident's birthday, from the numbers in
// its id "homeN_M": 1 + ((N - 1) x 9 + M x 31 + 4) modulo the days of a year; -1 for an id of
// another form.
std::int64_t birthday(std::string_view resident_id);
// The resident's favourite gift from the town resident table, or "" when it has none.
std::string favorite_gift(std::string_view resident_id);

}  // namespace vellmar::TownSocial
