// Shortest round-trip text of a real, laid out the same on every platform.
#pragma once

#include <string>

namespace engine {

// Appends the shortest decimal that reads back as exactly `value` (finite values only), laid
// out as JavaScript prints numbers: plain digits for 1e-6 <= |value| < 1e21, otherwise
// "d.ddde+XX" / "d.ddde-XX". Identical bytes on desktop and web, since checksums depend on it.
void append_shortest_real(std::string& out, double value);
std::string shortest_real(double value);

// The same digits found by the portable method (printf at 15, 16 and 17 digits, read back with
// strtod). Used where the standard library lacks floating-point to_chars; tests compare both.
void shortest_digits_portable(double value, std::string& digits, int& exponent);
void shortest_digits_fast(double value, std::string& digits, int& exponent);

}  // namespace engine
