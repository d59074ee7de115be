// Developer log: lines with an upper-case tag, warnings and errors to stderr and the log file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

// Opens "<user data>/logs/village.log", keeping the previous run's log as "village.1.log".
void open_log_file();
void close_log_file();
// Writes one line. Warnings and errors also go to stderr; info lines only to the file.
void log_line(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) { log_line(LogLevel::INFO, text); }
inline void log_warning(std::string_view text) { log_line(LogLevel::WARNING, text); }
inline void log_error(std::string_view text) { log_line(LogLevel::ERROR, text); }

// Test seam: every line also goes to this sink while set (tests assert on log lines).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void set_log_sink(LogSink sink);
// Silences stderr (tests that provoke expected errors).
void set_log_quiet(bool quiet);

}  // namespace engine
