// Residents' names: the name a newcomer is given, one no resident bears yet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellmar {
class Village;
}

namespace vellmar::Residents {

// Surnames and given names of the generated names, 24 x 20 = 480 pairs.
inline constexpr std::array<std::string_view, 24> SURNAMES = {
    "沈", "林", "陈", "方", "周", "许", "叶", "王", "郑", "徐", "陆", "朱",
    "江", "谢", "章", "杨", "赵", "吴", "孙", "董", "黄", "钱", "刘", "任"};
inline constexpr std::array<std::string_view, 20> GIVEN = {
    "禾", "砚", "阿宁", "小满", "青",   "棠", "秋",   "朔",   "稔",   "舟",
    "冬", "春", "阿岚", "知远", "望舒", "溪", "清和", "文竹", "季安", "砺"};
inline constexpr int PAIRS = static_cast<int>(SURNAMES.size() * GIVEN.size());
// A name no resident bears, for a newcomer with this id: the local list's, else a generated
// pair, else "阿" and a number.
std::string new_name(const Village& village, std::int64_t id);

}  // namespace vellmar::Residents
