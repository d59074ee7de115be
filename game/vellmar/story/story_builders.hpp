// The catalogue's builders, one per story, and the context readers they share; reached only
// through SystemStories::build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/story/system_stories.hpp"

namespace vellmar::SystemStories {

// Context values converted to the type a builder reads; a missing key or a null gives the
// fallback, as does a value that cannot be converted.
// A truth value: a number other than 0, a text other than "", "0" and "false", a non-empty list.
bool read_flag(const engine::Value& ctx, std::string_view key, bool fallback);
// A text: numbers and truth values written out.
std::string read_text(const engine::Value& ctx, std::string_view key, std::string_view fallback);
// A whole number: reals cut toward zero, texts that hold a number read, truth values 1 and 0.
std::int64_t read_whole(const engine::Value& ctx, std::string_view key, std::int64_t fallback);
// A look: a dictionary as it is, an empty one otherwise.
engine::Value read_look(const engine::Value& ctx, std::string_view key);
// The village's day, 1 without a village.
std::int64_t day_of(const Village* sim);

// The context's resident as the `villager` cast entry: its name (the fallback when none), its
// sex, and in the first-resident stories its look.
engine::Value villager(const engine::Value& ctx, std::string_view fallback_name, bool with_look);

engine::Value _s01();
engine::Value _s02();
engine::Value _s03(const engine::Value& ctx);
engine::Value _s04();
engine::Value _s05(const engine::Value& ctx);
engine::Value _s06(const engine::Value& ctx);
engine::Value _s07(const engine::Value& ctx);
engine::Value _s08(const engine::Value& ctx);
engine::Value _s09();
engine::Value _s10(const engine::Value& ctx);
engine::Value _s11(const engine::Value& ctx);
engine::Value _s12(const engine::Value& ctx);
engine::Value _s13(const engine::Value& ctx);
engine::Value _s14(const Village* sim, const engine::Value& ctx);
engine::Value _s15();
engine::Value _s16(const Village* sim, const engine::Value& ctx);
engine::Value _s17();
engine::Value _s18(const engine::Value& ctx);
engine::Value _s19();
engine::Value _s20();
engine::Value _s21();
engine::Value _s22();
engine::Value _s23();
engine::Value _s24();
engine::Value _s25(const engine::Value& ctx);
engine::Value _s26();
engine::Value _s27(const engine::Value& ctx);
engine::Value _s28();
engine::Value _s29();
engine::Value _s30();
engine::Value _s31();
engine::Value _s32();
engine::Value _turnback_town();
engine::Value _turnback_coast();
engine::Value _board_intro();

}  // namespace vellmar::SystemStories
