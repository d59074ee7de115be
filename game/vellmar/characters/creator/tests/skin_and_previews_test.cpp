// The creator's styles, the choice atlas's layout and cut-outs, the picture badge and the chips.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/choice_previews.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/characters/creator/swatch.hpp"

namespace vellmar {
namespace {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

// Checks the look screens' pictures and styles by their numbers: where Previews places each choice
// in the atlas, what part of it an icon shows, which faces SkinArt gives buttons and tabs, and how
// large the badge and the chip are. No scene tree is needed; controls live on the stack and their
// overrides are read back. The expected places follow from tiles of 160 x 128 in an atlas of 800 x
// 1024, so five tiles make a row.
TEST(Previews, GroupsStartOnTheirRowsAndRunOnFiveAcross) {
  const auto& w = Appearance::wardrobe();
  // An assertion and not an expectation, because element 5 is read right below.
  ASSERT_GE(w.hair.size(), 6u) << "the packaged catalogue has more than five hair styles";
  // The sixth hair is the first tile of row 1.
  EXPECT_EQ(Previews::region("hair", w.hair[5].id), (Rect2{{0, 128}, {160, 128}}));
  EXPECT_EQ(Previews::region("hair", w.hair[1].id), (Rect2{{160, 0}, {160, 128}}));
  // Each rectangle is a position and a size. Iris 3 is the fourth tile of row 3, so it starts at x
  // = 3 * 160 = 480 and y = 3 * 128 = 384.
  const struct {
    const char* group;
    const char* value;
    Rect2 at;
  } cases[] = {
      {"eyes", "0", {{0, 256}, {160, 128}}},
      {"eyes", "2", {{320, 256}, {160, 128}}},
      {"iris", "3", {{480, 384}, {160, 128}}},
      {"brows", "1", {{160, 512}, {160, 128}}},
      {"eye_pose", "left", {{160, 768}, {160, 128}}},
      {"mouth", "surprise", {{480, 896}, {160, 128}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "/" + c.value);
    EXPECT_EQ(Previews::region(c.group, c.value), c.at);
  }
  EXPECT_EQ(Previews::region("outfit", w.outfits[0].id).position, vec2(0, 640));
  // Values follow the catalogue and the fixed lists; other groups have none.
  EXPECT_EQ(Previews::values("iris").size(), Appearance::IRISES.size());
  EXPECT_EQ(int(Previews::values("eyes").size()), w.eyes);
  EXPECT_EQ(Previews::values("mouth"),
            (std::vector<std::string>{"rest", "smile", "speak", "surprise"}));
  EXPECT_TRUE(Previews::values("sex").empty());
  EXPECT_FALSE(Previews::has_pictures("palette"));
  // A value that the group does not have gives an empty region and not a neighbour's tile.
  EXPECT_EQ(Previews::region("eyes", "9").size, vec2(0));
  // Every group fits the atlas's eight rows.
  for (const auto& [group, row] : Previews::GROUP_ROWS)
    for (const std::string& v : Previews::values(group))
      EXPECT_LE(Previews::region(group, v).end().y, 8 * 128) << group << "/" << v;
}

TEST(Previews, IconsAreCachedAndNarrowedForTallPictures) {
  const auto& w = Appearance::wardrobe();
  const auto& a = Previews::icon("hair", w.hair[5].id);
  // The addresses are compared: icon returns a reference to a stored entry, so asking again must
  // not build another.
  EXPECT_EQ(&a, &Previews::icon("hair", w.hair[5].id)) << "the same picture twice";
  ASSERT_TRUE(a) << "the atlas is packaged";
  // Hair pictures lose 24 on each side, 160 - 48 = 112. This is the first tile of row 1, so its
  // left edge is at 24 of 800 and its top at 128 of 1024.
  EXPECT_EQ(a.size, vec2(112, 128));
  EXPECT_NEAR(a.uv.x, (0 + 24) / 800.0f, 1e-5f);
  EXPECT_NEAR(a.uv.y, 128 / 1024.0f, 1e-5f);
  EXPECT_EQ(Previews::icon("outfit", w.outfits[1].id).size, vec2(112, 128));
  const auto& eye = Previews::icon("eyes", "1");
  EXPECT_EQ(eye.size, vec2(160, 128));
  EXPECT_NEAR(eye.uv.x, 160 / 800.0f, 1e-5f);
  // The same value in another group is another picture, so the group has to be part of what is
  // looked up.
  EXPECT_NE(&eye, &Previews::icon("iris", "1"));
}

TEST(SkinArt, ButtonsTabsAndIconsTakeTheirFaces) {
  engine::ui::Button primary("P", "x"), plain("Q", "y");
  SkinArt::button(&primary, true);
  SkinArt::button(&plain);
  EXPECT_EQ(primary.stylebox_override("normal")->patch_margin, SkinArt::JADE_CUTS);
  EXPECT_EQ(plain.stylebox_override("hover_pressed")->patch_margin, SkinArt::AMBER_CUTS);
  EXPECT_NE(primary.stylebox_override("normal")->texture, 0u) << "the jade face is packaged";
  EXPECT_EQ(primary.stylebox_override("normal")->content_margin,
            (std::array<float, 4>{16, 6, 16, 6}));
  EXPECT_EQ(primary.stylebox_override("disabled")->texture_modulate, SkinArt::DISABLED_TINT);
  EXPECT_EQ(*primary.color_override("font_color"), SkinArt::PRIMARY_TEXT);
  EXPECT_EQ(*plain.color_override("font_pressed_color"), SkinArt::INK);

  const auto undo = SkinArt::icon(4);
  ASSERT_TRUE(undo) << "the control icons are packaged";
  // The icons are 36 wide in a strip of 432, so number 4 starts at 4 * 36 = 144.
  EXPECT_NEAR(undo.uv.x, 144.0f / 432.0f, 1e-5f);
  EXPECT_NEAR(undo.uv.w, 36.0f / 432.0f, 1e-5f);
  SkinArt::use_icon(&plain, 5, 24);
  EXPECT_EQ(plain.theme_constant("h_separation"), 7);

  // A tab's pressed state follows without telling its listeners.
  GlyphTab tab("Category2", "LOOK_CLOTHING");
  int told = 0;
  // One counter serves both signals, so the zero checked further down covers either of them.
  // Otherwise merely restyling a tab would run the handlers meant for a user's press.
  tab.toggled.connect([&](bool) { ++told; });
  tab.pressed.connect([&] { ++told; });
  SkinArt::tab(&tab, 2, true);
  EXPECT_TRUE(tab.button_pressed());
  // Glyphs are 56 wide in a sheet of 224, so number 2 starts at 112. The lower half of the sheet
  // serves the pressed state and the upper half the other.
  EXPECT_NEAR(tab.glyph().uv.x, 112.0f / 224.0f, 1e-5f);
  EXPECT_NEAR(tab.glyph().uv.y, 0.5f, 1e-5f);
  EXPECT_EQ(tab.stylebox_override("normal")->bg_color, Color::rgb8(0xDBE5D1));
  SkinArt::tab(&tab, 2, false);
  EXPECT_FALSE(tab.button_pressed());
  EXPECT_NEAR(tab.glyph().uv.y, 0.0f, 1e-5f);
  EXPECT_EQ(*tab.color_override("font_color"), Color::rgb8(0x594539));
  EXPECT_EQ(told, 0);

  const auto flat = SkinArt::flat(SkinArt::IVORY, 9, {4, 3}, Color::rgb8(0x44915D));
  // The border appears only when a border colour is given.
  EXPECT_EQ(flat->border_width, 1);
  EXPECT_EQ(SkinArt::flat(SkinArt::IVORY, 9, {4, 3})->border_width, 0);
  const auto ring = SkinArt::ring(SkinArt::JADE, 8);
  EXPECT_FALSE(ring->draw_center);
  EXPECT_EQ(ring->border_width, 2);
  EXPECT_EQ(ring->content_margin, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST(AlbumMark, BadgeSizeFollowsTheWidthWithinBounds) {
  // At 80 the side is 0.24 of the width. Narrow tiles are held up at 15 and wide ones held down at
  // 22.
  EXPECT_FLOAT_EQ(AlbumMark::badge_side(40), 15.0f);
  EXPECT_FLOAT_EQ(AlbumMark::badge_side(80), 19.2f);
  EXPECT_FLOAT_EQ(AlbumMark::badge_side(200), 22.0f);
  // Half the shorter side less 2: 18 - 2 = 16 and 10.5 - 2 = 8.5, while 40 - 2 = 38 is cut to the
  // cap of 18.
  EXPECT_FLOAT_EQ(Swatch::radius_for({36, 36}), 16.0f);
  EXPECT_FLOAT_EQ(Swatch::radius_for({21, 36}), 8.5f);
  EXPECT_FLOAT_EQ(Swatch::radius_for({80, 80}), 18.0f);
}

}  // namespace
}  // namespace vellmar
