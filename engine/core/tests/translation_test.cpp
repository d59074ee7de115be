// Translation lookup per locale, fallback to the key, and tables loaded from content folders.
#include <gtest/gtest.h>

#include "engine/core/files.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "test_dir.hpp"

// Covers lookup by locale, loading of JSON tables from i18n folders under a content root, and
// refusal of resource paths. Tables, current locale and roots are shared by the whole process, so
// the tests clear the tables before filling them, and the loading test puts the roots back.
TEST(Translation, LooksUpPerLocaleAndFallsBackToTheKey) {
  engine::clear_translations();
  engine::add_translation("zh_CN", "SAVE_FAILED", "保存失败：%s");
  engine::add_translation("en", "SAVE_FAILED", "Save failed: %s");
  int changes = 0;
  engine::ScopedConnection c = engine::locale_changed().connect([&] { ++changes; });
  // The count of 2 below comes from en and fr alone, so zh_CN must already be current here;
  // otherwise it would be 3.
  engine::set_locale("zh_CN");
  EXPECT_EQ(engine::tr("SAVE_FAILED"), "保存失败：%s");
  engine::set_locale("en");
  EXPECT_EQ(engine::tr("SAVE_FAILED"), "Save failed: %s");
  EXPECT_EQ(engine::tr("NO_SUCH_KEY"), "NO_SUCH_KEY");
  engine::set_locale("fr");
  EXPECT_EQ(engine::tr("SAVE_FAILED"), "SAVE_FAILED") << "unknown locale falls back to the key";
  engine::set_locale("fr");
  EXPECT_EQ(changes, 2) << "setting the same locale again is no change";
  engine::set_locale("zh_CN");
}

TEST(Translation, LoadsEveryTableOfEachLocaleFolder) {
  TempDir dir;
  engine::write_file_atomic(dir.path + "/i18n/zh_CN/a.json", R"({"K1":"甲","K2":"乙"})");
  engine::write_file_atomic(dir.path + "/i18n/zh_CN/b.json", R"({"K3":"丙"})");
  engine::write_file_atomic(dir.path + "/i18n/en/a.json", R"({"K1":"A","BAD":5})");
  engine::write_file_atomic(dir.path + "/i18n/en/broken.json", R"({"K2":)");
  auto roots = engine::resource_roots();
  engine::set_resource_roots({dir.path});
  engine::clear_translations();
  engine::set_log_quiet(true);
  // K1, K2 and K3 for zh_CN plus K1 for en make 4; the table that does not parse adds nothing and
  // does not stop the others.
  EXPECT_EQ(engine::load_translations(), 4);
  engine::set_log_quiet(false);
  engine::set_resource_roots(roots);
  EXPECT_EQ(engine::tr_in("zh_CN", "K3"), "丙");
  EXPECT_EQ(engine::tr_in("en", "K1"), "A");
  EXPECT_EQ(engine::tr_in("en", "BAD"), "BAD") << "a non-text entry is skipped";
  EXPECT_EQ(engine::translation_locales(), (std::vector<std::string>{"en", "zh_CN"}));
}

TEST(Resources, RefusesPathsThatClimbOut) {
  // a/../../b goes down one folder and up two, so it ends above the root.
  for (const char* bad : {"../secret", "a/../../b", "/etc/passwd", "a\\b", ""})
    EXPECT_EQ(engine::resource_file(bad), "") << bad;
}
