// The book's "日报" page: today's date and the village's news log, newest first, a page of
// entries at a time, with buttons to the more recent and the older pages.
#pragma once

#include <string>
#include <string_view>

// The browser build's system headers define a macro of this name.
#ifdef PAGE_SIZE
#undef PAGE_SIZE
#endif

namespace vellmar {

class VillageScene;

class DailyReports {
 public:
  static constexpr int PAGE_SIZE = 24;

  // The last page index of a log of `count` entries (0 for an empty log).
  static int last_page(std::size_t count);
  // The entry's line as the page shows it: the tech-point mark the log once appended is dropped
  // wherever it stands, and the ends are trimmed.
  static std::string shown_text(std::string_view dated);
  // Builds the page into the book's page body, on the scene's `report_page` (clamped to the
  // pages there are); nothing is kept between builds.
  static void populate(VillageScene& game);
};

}  // namespace vellmar
