// Canonical JSON writer and the parser front end.
#include "engine/core/json.hpp"

#include "engine/core/real_text.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Strict UTF-8 check: shortest forms only, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      // A continuation byte in lead position, or a byte from 0xF8 up, starts no valid sequence.
      return false;
    }
    // Checked before the loop reads on, so a sequence cut short at the end is never read past.
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, "é".
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms: C0 80 would decode to 0, which fits in one byte.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Validates before appending, so a refused string leaves `out` untouched.
bool write_string(std::string_view s, std::string& out) {
  if (!valid_utf8(s)) return false;
  out.push_back('"');
  // `start` marks the first byte not yet copied; plain runs are appended in one go when an escape
  // or the end is reached.
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    // Bytes from 0x80 up pass through unescaped, as they are already known to be valid UTF-8.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + start, i - start);
    start = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        static const char* hex = "0123456789abcdef";
        char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(u, 6);
      }
    }
  }
  out.append(s.data() + start, s.size() - start);
  out.push_back('"');
  return true;
}

void write_int(std::int64_t v, std::string& out) {
  // The longest 64-bit integer takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

bool write_real(double d, std::string& out) {
  if (!std::isfinite(d)) return false;
  // Whole reals share the integer form, so 2.0 and 2 give the same text; -0.0 becomes "0". nan and
  // inf were refused above, having no JSON form.
  if (std::trunc(d) == d && std::fabs(d) <= double(MAX_SAFE_INTEGER)) {
    write_int(static_cast<std::int64_t>(d), out);
    return true;
  }
  std::size_t start = out.size();
  append_shortest_real(out, d);
  // A whole real beyond the safe range must read back as a real, not as an integer.
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
  return true;
}

// Walks a value recursively, appending to `out`. The first false ends the whole walk and leaves
// partial text behind.
struct Writer {
  std::string& out;
  int max_depth;

  bool value(const Value& v, int depth) {
    // The root has depth 0 and scalars count as well: with max_depth 2, [[1]] passes and [[[1]]]
    // fails.
    if (depth > max_depth) return false;
    switch (v.type()) {
      case Value::value_t::null: out += "null"; return true;
      case Value::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return true;
      case Value::value_t::string: return write_string(v.get_ref<const std::string&>(), out);
      case Value::value_t::number_integer: {
        auto n = v.get<std::int64_t>();
        // Integers outside the safe range are refused, not rounded, while a real of that size is
        // still written.
        if (n < -MAX_SAFE_INTEGER || n > MAX_SAFE_INTEGER) return false;
        write_int(n, out);
        return true;
      }
      case Value::value_t::number_unsigned: {
        auto n = v.get<std::uint64_t>();
        // Compared while still unsigned; after the cast a huge value would turn negative and slip
        // through.
        if (n > std::uint64_t(MAX_SAFE_INTEGER)) return false;
        write_int(std::int64_t(n), out);
        return true;
      }
      case Value::value_t::number_float: return write_real(v.get<double>(), out);
      case Value::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& item : v) {
          if (!first) out.push_back(',');
          first = false;
          if (!value(item, depth + 1)) return false;
        }
        out.push_back(']');
        return true;
      }
      case Value::value_t::object: {
        // Objects are std::map-backed: iteration is already in byte order of the UTF-8 keys,
        // which is code-point order.
        out.push_back('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
          if (!first) out.push_back(',');
          first = false;
          if (!write_string(it.key(), out)) return false;
          out.push_back(':');
          if (!value(it.value(), depth + 1)) return false;
        }
        out.push_back('}');
        return true;
      }
      default: return false;  // binary and discarded values are not JSON
    }
  }
};

}  // namespace

// On an error `out` holds a fragment, so callers must discard or replace it.
Error write_canonical(const Value& value, std::string& out, int max_depth) {
  out.clear();
  Writer w{out, max_depth};
  return w.value(value, 0) ? Error::OK : Error::ERR_INVALID_DATA;
}

std::string canonical(const Value& value) {
  std::string out;
  // Empty means failure without ambiguity, since even an empty string is written as two quotes.
  if (write_canonical(value, out) != Error::OK) out.clear();
  return out;
}

Error parse_json(std::string_view text, Value& out, std::string* why) {
  try {
    out = Value::parse(text.begin(), text.end());
    return Error::OK;
  } catch (const nlohmann::json::exception& e) {
    if (why) *why = e.what();
    // A failed parse leaves null in `out`, never a partial value. `why` is set only on failure and
    // may be null.
    out = Value();
    return Error::ERR_PARSE_ERROR;
  }
}

std::string dump_for_log(const Value& value) {
  // Compact and lenient: invalid UTF-8 is replaced rather than throwing, and the canonical limits
  // on depth and integer size do not apply, so this works where write_canonical refuses.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
