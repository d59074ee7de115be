// Goods: icon regions in a small test atlas, frame folders, page icons, package kinds and meshes.
#include "game/vellmar/data/goods.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/generated/code/vl_building.hpp"
#include "game/vellmar/generated/code/vl_item.hpp"
#include "game/vellmar/models/goods/package_mesh.hpp"
#include "game/vellmar/testing/item_rows.hpp"

namespace vellmar {
namespace {

namespace fs = std::filesystem;
using Icon = Goods::Icon;
using testing::rows_of;

// The start of a PNG file: only its size is read when an icon is looked up.
void write_png_header(const fs::path& file, std::uint32_t w, std::uint32_t h) {
  // The parent folders are made on demand, so a caller can name a new icon folder directly and the
  // stream does not fail to open.
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // These 16 bytes are the PNG signature, the chunk length 13 and the chunk name IHDR. The size
  // must follow at once, at byte 16, because a PNG reader looks for it there.
  out.write(reinterpret_cast<const char*>(head), sizeof head);
  for (std::uint32_t v : {w, h}) {
    // PNG stores numbers with the highest byte first: a width of 48 is written as 0, 0, 0, 48 on
    // every platform.
    for (int shift : {24, 16, 8, 0}) out.put(char((v >> shift) & 0xff));
  }
  out.write("\x08\x06\x00\x00\x00\x00\x00\x00\x00", 9);  // depth, colour type, ..., CRC
}

// Each test gets its own temporary resource folder with tiny icons, and Goods is filled from
// hand-made rows instead of the shipped tables.
class GoodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the clock keep test processes that run at the same time out of each
    // other's folders.
    root_ = fs::temp_directory_path() / "village-tests" /
            ("goods-" + std::to_string(engine::process_id()) + "-" +
             std::to_string(engine::micros_since_start()));
    write_png_header(root_ / "icons/tools.png", 48, 32);  // 3 by 2 cells of 16
    write_png_header(root_ / "icons/nav.png", 32, 16);
    // There is deliberately no frameless.png here, so the item row of that name leads to a frame
    // that does not exist.
    for (const char* id : {"framed", "framed_bad", "copper", "pack_cloth"}) {
      write_png_header(root_ / "icons/goods" / (std::string(id) + ".png"), 16, 16);
    }
    // The resource roots are shared by the whole process. The old ones are kept here, before they
    // are replaced, so that TearDown can put them back.
    saved_roots_ = engine::resource_roots();
    engine::set_resource_roots({root_.string()});
    // Item and building rows reuse some ids and cells on purpose: mill is in both tables with
    // different cells, and copper has a row that its lookup must ignore.
    Goods::init(rows_of<VlTbItem>(
                    "tbItem", {{{"id", "lamp"}, {"icon_group", "tools"}, {"icon_index", 4}},
                               {{"id", "jar"}, {"icon_group", "tools"}, {"icon_index", 5}},
                               {{"id", "big"}, {"icon_group", "tools"}, {"icon_index", 6}},
                               {{"id", "neg"}, {"icon_group", "tools"}, {"icon_index", -1}},
                               {{"id", "framed"}, {"icon_group", "goods"}, {"icon_index", -1}},
                               {{"id", "framed_bad"}, {"icon_group", "goods"}, {"icon_index", 2}},
                               {{"id", "frameless"}, {"icon_group", "goods"}, {"icon_index", -1}},
                               {{"id", "lost"}, {"icon_group", "missing"}, {"icon_index", 0}},
                               {{"id", "loose"}, {"icon_group", "no_columns"}, {"icon_index", 0}},
                               {{"id", "copper"}, {"icon_group", "tools"}, {"icon_index", 0}},
                               {{"id", "pack_cloth"}, {"icon_group", "goods"}, {"icon_index", -1}},
                               {{"id", "mill"}, {"icon_group", "tools"}, {"icon_index", 1}},
                               {{"id", "rice"}, {"package_type", "sack"}, {"tint_hex", "e8e2cf"}}}),
                rows_of<VlTbBuilding>(
                    "tbBuilding", {{{"id", "mill"}, {"icon_group", "tools"}, {"icon_index", 0}},
                                   {{"id", "kiln"}, {"icon_group", "tools"}, {"icon_index", 2}}}));
    // The groups cover both sources of icons: a folder with one image per id, and a texture cut
    // into cells counted row by row. A group without columns cannot place a cell and yields no
    // icon.
    Goods::set_atlas_description(
        {{"cell_size", 16},
         {"groups",
          {{"goods", {{"frames", "icons/goods"}}},
           {"tools", {{"texture", "icons/tools.png"}, {"columns", 3}, {"filter_clip", false}}},
           {"no_columns", {{"texture", "icons/tools.png"}}},
           {"nav", {{"texture", "icons/nav.png"}, {"columns", 2}}}}},
         {"navigation", {{"build", 1}, {"news", 2}}}});
  }
  // The roots go back before the folder is deleted, so they do not stay on a path that is gone.
  // The error code overload keeps a failed removal from throwing.
  void TearDown() override {
    engine::set_resource_roots(saved_roots_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
  std::vector<std::string> saved_roots_;
};

// A cell index becomes a column and a row by division with the column count. For lamp, 4 % 3 = 1
// and 4 / 3 = 1, which gives pixel (16, 16). Index 6 would start at y = 32, which is the image
// height, so there is no icon.
TEST_F(GoodsTest, IconRegions) {
  struct Case {
    const char* id;
    std::optional<Icon> icon;
  };
  const Case cases[] = {
      {"lamp", Icon{"icons/tools.png", 16, 16, 16, 16, false}},
      {"jar", Icon{"icons/tools.png", 32, 16, 16, 16, false}},
      {"kiln", Icon{"icons/tools.png", 32, 0, 16, 16, false}},
      {"big", std::nullopt},  // its cell lies below the image
      {"neg", std::nullopt},  // an image group needs a cell
      {"framed", Icon{"icons/goods/framed.png", 0, 0, 16, 16, true}},
      {"framed_bad", std::nullopt},  // a frame group holds no cells
      {"frameless", std::nullopt},
      {"lost", std::nullopt},   // a missing group is an empty one
      {"loose", std::nullopt},  // no columns
      {"copper", Icon{"icons/goods/copper.png", 0, 0, 16, 16, true}},  // whatever its row says
      {"mill", Icon{"icons/tools.png", 16, 0, 16, 16, false}},         // the item row comes first
      {"nobody", std::nullopt},
  };
  for (const Case& c : cases) {
    const Icon* got = Goods::icon(c.id, 3);
    // A mismatch must end the test here, since the comparison below reads the expected icon and
    // may only do so when there is one.
    ASSERT_EQ(got != nullptr, c.icon.has_value()) << c.id;
    if (got) {
      EXPECT_EQ(*got, *c.icon) << c.id;
    }
  }
  EXPECT_EQ(Goods::ART_CELL_PIXELS, 16);
}

// A miss is remembered: the file written after the first lookup does not change the answer. A hit
// returns the same object again, which is why pointers are compared and not values.
TEST_F(GoodsTest, FailedLoadsAreCached) {
  EXPECT_EQ(Goods::icon("frameless"), nullptr);
  write_png_header(root_ / "icons/goods/frameless.png", 16, 16);
  EXPECT_EQ(Goods::icon("frameless"), nullptr);
  const Icon* lamp = Goods::icon("lamp");
  EXPECT_EQ(Goods::icon("lamp"), lamp);
}

// Page symbols use the nav group. Index 1 in two columns starts at x = 16; index 2 would start at
// y = 16, the image height, and is refused. The expected last field is true although the group
// sets no filter_clip, so that is its default.
TEST_F(GoodsTest, NavigationIcons) {
  ASSERT_NE(Goods::nav_icon("build"), nullptr);
  EXPECT_EQ(*Goods::nav_icon("build"), (Icon{"icons/nav.png", 16, 0, 16, 16, true}));
  EXPECT_EQ(Goods::nav_icon("news"), nullptr);   // beyond the image
  EXPECT_EQ(Goods::nav_icon("quest"), nullptr);  // not listed
  EXPECT_EQ(Goods::nav_icon("bag"), Goods::icon("pack_cloth"));
  EXPECT_EQ(Goods::nav_icon("pack_cloth"), Goods::icon("pack_cloth"));
  // Without this check the two pointer comparisons above would also hold if every lookup returned
  // null.
  ASSERT_NE(Goods::icon("pack_cloth"), nullptr);
}

// Rice takes its package from its row. Copper has a crate and a tint although its row names
// neither, so those entries do not come from the table.
TEST_F(GoodsTest, PackagesAndTints) {
  EXPECT_EQ(Goods::PACKAGE.at("rice"), "sack");
  EXPECT_EQ(Goods::PACKAGE.at("copper"), "crate");
  EXPECT_EQ(Goods::TINT.at("copper"), "b78f45");
  EXPECT_EQ(Goods::PACKAGE.count("lamp"), 0u);
  // The height of the first surface tells the package kinds apart, since a sack and a crate differ
  // in their highest vertex.
  auto extent = [](const Mesh& m) {
    float top = 0;
    for (const MeshVertex& v : m.surfaces.front().vertices) top = std::max(top, v.position.y);
    return top;
  };
  EXPECT_NEAR(extent(Goods::mesh("rice")), 0.165f, 1e-5f);  // a sack
  EXPECT_NEAR(extent(Goods::mesh("lamp")), 0.153f, 1e-5f);  // no package: a crate
  // Equal addresses show that both calls share one mesh, whatever the second argument is.
  EXPECT_EQ(&Goods::mesh("lamp", 1), &Goods::mesh("lamp", 9));
  auto label = [](const Mesh& m) { return m.surfaces.front().vertices.back().color; };  // drawn last
  EXPECT_EQ(label(Goods::mesh("lamp")), color_hex(DEFAULT_PACKAGE_TINT));
  EXPECT_EQ(label(Goods::mesh("copper")), color_hex("b78f45"));
}

}  // namespace
}  // namespace vellmar
