// The village's news log: plain lines, keyed entries and prepared records, each also a notice.
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

void Village::log_event(std::string_view message) {
  const std::string text(message);
  report_line = text;
  reports.push_back(News::day_line(day, text));
  notice.emit(text);
}

void Village::log_key(std::string_view key, engine::Value args) {
  if (!args.is_array()) args = engine::Value::array();
  log_record({{"day", day}, {"key", std::string(key)}, {"args", std::move(args)}});
}

void Village::log_record(const NewsRecord& record) {
  report_line = record;
  reports.push_back(record);
  notice.emit(News::body(record));
}

}  // namespace vellmar
