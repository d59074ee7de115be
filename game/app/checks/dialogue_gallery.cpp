// Shows one dialogue page over a stand-in village, in the real renderer, for screenshots: the
// featured, compact and subtitle looks, a page of three choices, and a system story's page as the
// story director shows it (the world behind, the interface kit's styles), with the story's longest
// name over its longest line in any of its versions, in Chinese or English. It also checks the
// arrangement (lines within their areas, parts on the screen) and fails if not.
//
//   dialogue_gallery --offscreen --window 1280x720 --lang zh_CN --screenshot F.png
//                    --look=featured|compact|subtitle|choices|story [--story=S01]
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/cinema_frame.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/app/program_start.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/story/system_stories.hpp"

namespace {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;
using framework::DialogueBox;
using framework::DialoguePageRecord;

// One language's words for the fixed looks. The fields point at string literals, which last for
// the whole run, so Gallery can keep a reference. Featured, compact and choices share speaker; the
// subtitle look has its own name, and the story look takes nothing from here.
struct Texts {
  const char* speaker;
  const char* featured;
  const char* compact;
  const char* subtitle_name;
  const char* subtitle;
  const char* question;
  // Exactly three, because start() loops over indexes 0 to 2 and uses each index as the choice's
  // id.
  const char* answers[3];
};

// Used for every locale except exactly "en", as main chooses.
const Texts ZH = {
    "吴婆婆",
    "你可算来了。去年秋天发了大水，渡口的木桥被冲走了一半，村东头的几户人家也搬到镇上去了。"
    "如今田里的稻子没人收，祠堂的屋顶也漏着雨。你既然接下了这座庄子，就先把码头修起来吧——"
    "有了船，粮食和木料才运得进来，乡亲们也才肯回来。",
    "仓房里的稻谷只够吃三天了，记得趁天晴去田里收割。",
    "船夫老周",
    "前面就是清河村了。当年这里的渡口，一天要过几十条船呢。",
    "天快黑了，你想先去哪里看看？",
    {"去祠堂拜一拜", "到码头看看船", "回庄子歇息"},
};

const Texts EN = {
    "Granny Wu",
    "So you have come at last. The flood last autumn took half of the ferry bridge, and the "
    "families at the east end of the village moved to town. Nobody cuts the rice now, and the "
    "rain comes through the shrine roof. You have taken on this manor, so mend the dock first: "
    "with boats, grain and timber can come in, and the villagers will come back.",
    "The granary holds rice for three more days. Cut the fields while the weather is dry.",
    "Old Zhou, the boatman",
    "That is Clearwater village ahead. In the old days dozens of boats crossed here every day.",
    "It is getting dark. Where would you like to go first?",
    {"Pay respects at the shrine", "Look at the boats on the dock", "Rest at the manor"},
};

// Every version of a story, by the contexts that choose them.
std::vector<engine::Value> story_versions(const std::string& id) {
  using engine::Value;
  // A story not named below is built once, with an empty context. The branches replace this entry,
  // so a story with variants is not also built without one.
  std::vector<Value> contexts = {Value::object()};
  if (id == "S03") contexts = {{{"met_before", true}}, {{"met_before", false}}};
  if (id == "S07") contexts = {{{"has_wool", true}}, {{"has_wool", false}}};
  if (id == "S08") contexts = {{{"stage", "smelt"}}, {{"stage", "kiln"}}};
  if (id == "S10") contexts = {{{"kind", "irrigator"}}, {{"kind", "water_pestle"}}};
  if (id == "S11") contexts = {{{"in_town", true}}, {{"in_town", false}}};
  if (id == "S12") contexts = {{{"reason", "clinic"}}, {{"reason", "rescue"}}};
  if (id == "S13") contexts = {{{"kind", "inn"}}, {{"kind", "restaurant"}}, {{"kind", "freight"}}};
  if (id == "S14") contexts = {{{"season_hint", 0}}, {{"season_hint", 2}}};
  if (id == "S18") contexts = {{{"stage", "sea"}}, {{"stage", "bait"}}, {{"stage", "float"}}};
  if (id == "S25") contexts = {{{"won", true}}, {{"won", false}}};
  // Four versions, seasons 0 to 3, each with all_four set.
  if (id == "S16") {
    contexts.clear();
    for (int season = 0; season < 4; ++season)
      contexts.push_back({{"season", season}, {"all_four", true}});
  }
  // Six skills at two ranks give twelve versions.
  if (id == "S27") {
    contexts.clear();
    for (const char* skill : {"farm", "wood", "stone", "craft", "fish", "combat"})
      for (int rank : {5, 10}) contexts.push_back({{"skill", skill}, {"rank", rank}});
  }
  std::vector<Value> out;
  for (const Value& ctx : contexts) out.push_back(vellmar::SystemStories::build(id, nullptr, ctx));
  return out;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). "清河村" is nine bytes but
// counts as 3, so Chinese text is not taken for three times its length when lines are compared.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// A standing figure in ink and wash: robe, sleeves, head and a bun of hair, on transparency.
std::vector<std::uint8_t> portrait_pixels(int w, int h, Color robe) {
  // Four bytes a pixel, row by row, all zero and so transparent until a shape covers the pixel.
  // The cast comes first so that the product is worked out in size_t.
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4, 0);
  // Cover is how much of the pixel a shape fills: zero or less draws nothing, above 1 counts as 1.
  // There is no bounds check, so x and y must stay within the picture, as the loops below keep
  // them.
  auto put = [&](int x, int y, Color c, float cover) {
    if (cover <= 0) return;
    std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
    const float a = std::min(1.0f, cover) * c.a;
    // The colour replaces what was there instead of mixing with it, so the order of the put calls
    // decides which shape shows: robe, head, hair, bun, then sash.
    p[0] = std::uint8_t(c.r * 255), p[1] = std::uint8_t(c.g * 255), p[2] = std::uint8_t(c.b * 255);
    // Alpha only grows. A hair edge with cover 0.3 over a solid head pixel takes the hair's colour
    // but stays at 255, so no see-through ring appears inside the figure.
    p[3] = std::uint8_t(std::max<float>(p[3], a * 255));
  };
  const float cx = w * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = float(x), fy = float(y);
      // Robe: a trapezoid from the shoulders down, wider at the hem.
      const float t = (fy - h * 0.30f) / (h * 0.70f);
      // t runs from 0 at the shoulders, 30% of the way down, towards 1 at the bottom edge. On a
      // 400 wide picture the robe's half width grows from 80 to 168 pixels.
      if (t >= 0) {
        const float half = w * (0.20f + 0.22f * t);
        // Cover rises over the two pixels inside the edge: one pixel in gives 0.5, two or more
        // give a solid robe.
        put(x, y, robe, (half - std::fabs(fx - cx)) / 2.0f);
      }
      // Head and bun.
      const float head = std::hypot(fx - cx, fy - h * 0.21f) - w * 0.13f;
      put(x, y, Color::rgb8(0xE9C9A6), -head / 1.5f);
      const float bun = std::hypot(fx - cx, fy - h * 0.08f) - w * 0.08f;
      const float hair = std::hypot(fx - cx, fy - h * 0.17f) - w * 0.135f;
      // The hair's circle is a little larger than the head's and sits higher; cutting it off at
      // 19% of the height leaves the face bare. At 600 high that is above y = 114, while the head
      // spans 74 to 178.
      if (fy < h * 0.19f) put(x, y, Color::rgb8(0x2B2421), -hair / 1.5f);
      put(x, y, Color::rgb8(0x2B2421), -bun / 1.5f);
      // A sash.
      if (std::fabs(fy - h * 0.47f) < h * 0.012f && t >= 0)
        put(x, y, Color::rgb8(0xA8322A), (w * (0.20f + 0.22f * t) - std::fabs(fx - cx)) / 2.0f);
    }
  return px;
}

// Hills, a river, houses and a sign: something for the backdrop to blur.
void build_village(engine::ui::Control* root) {
  auto rect = [&](Rect2 r, Color c, float radius = 0) {
    auto p = std::make_unique<engine::ui::Panel>("Scenery");
    engine::ui::StyleBox s;
    s.bg_color = c;
    s.corner_radius = radius;
    p->add_theme_stylebox_override("panel", engine::ui::make_style(s));
    p->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    // With the right anchor at the parent's left edge, the right offset is a plain x position like
    // the left one, so r.end().x can be used as it is.
    p->set_anchor(engine::ui::SIDE_RIGHT, 0);
    p->set_offset(engine::ui::SIDE_LEFT, r.position.x);
    p->set_offset(engine::ui::SIDE_TOP, r.position.y);
    p->set_offset(engine::ui::SIDE_RIGHT, r.end().x);
    p->set_offset(engine::ui::SIDE_BOTTOM, r.end().y);
    root->add_child(std::move(p));
  };
  // The calls go from back to front: sky, two hills, river, ground. The ground starts at y 600 and
  // covers the last 40 units of the river, which reaches 640. The sky exceeds the 1280x720 base
  // size because EXPAND scaling can give a larger canvas.
  rect({{0, 0}, {2000, 1200}}, Color::rgb8(0xCFE3E8));
  rect({{-200, 260}, {900, 700}}, Color::rgb8(0x7F9F86), 400);
  rect({{500, 220}, {1100, 800}}, Color::rgb8(0x6A8C74), 500);
  rect({{0, 520}, {2000, 120}}, Color::rgb8(0x5E8FB0));
  rect({{0, 600}, {2000, 600}}, Color::rgb8(0xA9B97C));
  // Six houses, from x = 120 to 1070. The roof overhangs the wall by 14 on each side and covers
  // its top 10 units; the door ends at 510, level with the wall's foot.
  for (int i = 0; i < 6; ++i) {
    const float x = 120.0f + i * 190.0f;
    rect({{x, 420}, {120, 90}}, Color::rgb8(0xE8DCC2), 4);
    rect({{x - 14, 396}, {148, 34}}, Color::rgb8(0x4A4038), 6);
    rect({{x + 44, 460}, {30, 50}}, Color::rgb8(0x8A5A3C));
  }
  auto sign = std::make_unique<engine::ui::Label>("Sign", "清河村 Clearwater");
  // The sign already carries both languages, so its words must not be looked up as a translation
  // key.
  sign->set_auto_translate(false);
  sign->add_theme_font_size_override("font_size", 40);
  sign->set_offset(engine::ui::SIDE_LEFT, 60);
  sign->set_offset(engine::ui::SIDE_TOP, 60);
  root->add_child(std::move(sign));
}

// Builds the scene in the constructor, but plays the page only in the first draw, since the
// portraits need a renderer to become textures. Frames are counted from then on, and the
// arrangement is checked once, at the twentieth.
class Gallery final : public engine::FrameClient {
 public:
  // The platform and the texts are kept by reference and must outlive the gallery.
  Gallery(engine::Platform& platform, std::string look, const Texts& texts, std::string story)
      : platform_(platform), look_(std::move(look)), texts_(texts), story_(std::move(story)) {
    gui_.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
    fit();
    auto root = std::make_unique<engine::ui::Control>("Scene");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    // The tree owns the node; root_, cinema_ and box_ are only pointers into it.
    root_ = tree_.root()->add_child(std::move(root));
    build_village(root_);
    auto box = std::make_unique<DialogueBox>();
    box->styles = vellmar::HudArt::dialogue_styles();
    box->show_world = look_ == "story";
    if (look_ == "compact") {
      // An owner's small box at the bottom left of the screen.
      box->set_anchors_preset(engine::ui::LayoutPreset::BOTTOM_LEFT);
      // The resulting box is 600 wide and 180 high, 24 units from the left and bottom edges.
      box->set_offset(engine::ui::SIDE_LEFT, 24);
      box->set_offset(engine::ui::SIDE_RIGHT, 24 + 600);
      box->set_offset(engine::ui::SIDE_TOP, -24 - 180);
      box->set_offset(engine::ui::SIDE_BOTTOM, -24);
    }
    // Here the cinema frame's own dialogue box is shown. The box made above only lends its styles
    // and is destroyed with its pointer, never joining the tree.
    if (look_ == "subtitle") {
      cinema_ = tree_.root()->add_child(std::make_unique<framework::CinemaFrame>());
      cinema_->dialogue()->styles = box->styles;
      box_ = cinema_->dialogue();
    } else {
      box_ = root_->add_child(std::move(box));
    }
  }

  bool failed() const { return failed_; }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
    if (started_) ++frames_;
    // Tested for equality, so the check runs once, after the layout has had twenty frames with the
    // page in place.
    if (frames_ == 20) check();
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    // start() sets started_ itself, so later draws skip it.
    if (!started_) start(renderer);
    gui_.set_window_size({float(width), float(height)});
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    // The list is in canvas units; scale and offset carry it to the target's pixels.
    const vec2 offset = gui_.canvas_offset();
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
  }

 private:
  void fit() {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
  }

  void start(engine::Renderer& renderer) {
    started_ = true;
    const auto tall = portrait_pixels(400, 600, Color::rgb8(0x4F6272));
    const auto bust = portrait_pixels(300, 300, Color::rgb8(0x6B4E3D));
    // create_texture gets a bare pointer, so the width and height given here must match those
    // passed to portrait_pixels.
    const engine::ui::TextureInfo figure{renderer.create_texture(400, 600, tall.data()),
                                         {400, 600}};
    const engine::ui::TextureInfo head{renderer.create_texture(300, 300, bust.data()), {300, 300}};
    if (look_ == "story") {
      play_story();
      return;
    }
    DialoguePageRecord p;
    p.id = look_;
    p.who = "granny_wu";
    p.speaker = texts_.speaker;
    p.portrait = figure;
    if (look_ == "featured") {
      p.text = texts_.featured;
    } else if (look_ == "compact") {
      p.text = texts_.compact;
      p.small_portrait = head;
      // Sets the optional list but leaves it empty, which differs from the featured and subtitle
      // pages, where it stays unset.
      p.choices = std::vector<framework::DialogueChoiceRecord>{};
    } else if (look_ == "choices") {
      p.text = texts_.question;
      p.choices = std::vector<framework::DialogueChoiceRecord>{};
      for (int i = 0; i < 3; ++i) p.choices->push_back({std::to_string(i), texts_.answers[i], {}});
    } else {
      p.who = "boatman";
      p.speaker = texts_.subtitle_name;
      p.text = texts_.subtitle;
      p.subtitle = true;
      p.ink = Color::rgb8(0xF2C46D);
      // Only the subtitle look gets this far: main refuses unknown looks and the story look has
      // returned. That matters because cinema_ is null for every other look.
      cinema_->enter({});
      cinema_->set_bars(1.0f);
    }
    box_->play({p});
    // Shows the whole line at once, so neither the screenshot nor the check depends on how far the
    // reveal has got.
    box_->finish_reveal();
  }

  // The story's longest name over its longest line, both as the dialogue box translates them,
  // played as the director plays a story: a conversation, its speaker named and inked.
  void play_story() {
    std::string name_id, line;
    engine::Color ink = engine::WHITE;
    std::size_t longest_name = 0, longest_line = 0;
    // Name and line are sought separately across all versions, so they may belong to different
    // actors or versions. The page is a worst case for the layout, not necessarily a moment of the
    // story.
    for (const engine::Value& record : story_versions(story_)) {
      for (const engine::Value& actor : record["actors"]) {
        const std::size_t n = characters(engine::tr(engine::get_text(actor, "name")));
        // The first of equally long names is kept, and its id and ink are taken along with it.
        if (n <= longest_name) continue;
        longest_name = n;
        name_id = engine::get_text(actor, "id");
        const engine::Value& c = actor["ink"];
        ink = {float(c[0].get<double>()), float(c[1].get<double>()), float(c[2].get<double>()),
               float(c[3].get<double>())};
        speaker_ = engine::get_text(actor, "name");
      }
      for (const engine::Value& l : record["lines"]) {
        const std::size_t n = characters(engine::tr(engine::get_text(l, "text")));
        if (n > longest_line) longest_line = n, line = engine::get_text(l, "text");
      }
    }
    std::printf("dialogue_gallery: %s, %s (%zu) says: %s (%zu)\n", story_.c_str(),
                engine::tr(speaker_).c_str(), longest_name, engine::tr(line).c_str(), longest_line);
    framework::DialogueParticipants cast;
    // The turn carries only the speaker's id, so the cast needs an entry under that same id to
    // supply the name and ink. The portrait is left empty.
    cast[name_id] = {speaker_, {}, ink};
    DialoguePageRecord turn;
    turn.id = story_;
    turn.who = name_id;
    turn.text = line;
    box_->play_conversation(cast, {turn});
    box_->finish_reveal();
  }

  // Every wrapped line fits its area, and the parts stay on the screen.
  void check() {
    const vec2 screen = gui_.canvas_size();
    const Rect2 screen_rect{{0, 0}, screen};
    auto inside = [&](const engine::ui::Control* c, const Rect2& area, const char* what) {
      // A part that is not shown counts as fitting, so one list of checks serves every look with a
      // card.
      if (!c->is_visible_in_tree()) return;
      const Rect2 r = c->global_rect();
      // Half a unit of slack absorbs rounding: on a 1280 wide screen a part ending at 1280.4
      // passes and one ending at 1280.6 fails.
      if (r.position.x < area.position.x - 0.5f || r.position.y < area.position.y - 0.5f ||
          r.end().x > area.end().x + 0.5f || r.end().y > area.end().y + 0.5f) {
        std::fprintf(stderr, "dialogue_gallery: %s (%.1f %.1f %.1f %.1f) leaves its area\n", what,
                     r.position.x, r.position.y, r.size.x, r.size.y);
        // Failing does not stop the check, so one run reports every part that is out of place.
        failed_ = true;
      }
    };
    auto lines_fit = [&](const engine::ui::Label* l, float width, const char* what) {
      const engine::Font* font = l->theme_font();
      // Breaks the text with the same font and width it is then measured by; a line still wider
      // than the area, beyond the half unit, fails.
      for (const std::string& line : engine::ui::break_lines(l->shown_text(), *font, width))
        if (font->measure(line).width > width + 0.5f) {
          std::fprintf(stderr, "dialogue_gallery: a line of %s is too wide: %s\n", what,
                       line.c_str());
          failed_ = true;
        }
    };
    // In subtitle mode only the caption is checked, and the parts of the card below are passed
    // over.
    if (box_->subtitle_mode()) {
      inside(box_->caption_text(), box_->captions()->global_rect(), "the caption words");
      lines_fit(box_->caption_text(), box_->captions()->size().x, "the caption");
      return;
    }
    inside(box_->card(), screen_rect, "the card");
    inside(box_->speech(), box_->card()->global_rect(), "the speech area");
    inside(box_->plaque(), screen_rect, "the name plate");
    inside(box_->paper(), screen_rect, "the paper");
    lines_fit(box_->line(), box_->speech()->size().x, "the speech");
    // Text taller than the speech area is no failure: the report just adds "(scrolls)". Only lines
    // that are too wide fail.
    const float text = framework::wrapped_text_height(*box_->line(), box_->speech()->size().x);
    std::printf("dialogue_gallery: %s, speech %.0f of %.0f px%s\n", look_.c_str(), text,
                box_->speech()->size().y, text > box_->speech()->size().y ? " (scrolls)" : "");
    for (int i = 0; i < box_->choice_count(); ++i) {
      auto* b = box_->choice_button(i);
      inside(b, screen_rect, "a choice");
      // The minimum size is what the button's content asks for, so a larger one than the actual
      // width means the answer does not fit.
      if (b->combined_minimum_size().x > b->size().x + 0.5f) {
        std::fprintf(stderr, "dialogue_gallery: choice %d is wider than its button\n", i);
        failed_ = true;
      }
    }
  }

  engine::Platform& platform_;
  std::string look_;
  const Texts& texts_;
  std::string story_, speaker_;
  // Must stay above gui_, which is built from it: members are made in this order and destroyed in
  // reverse.
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  engine::ui::Control* root_ = nullptr;
  framework::CinemaFrame* cinema_ = nullptr;
  DialogueBox* box_ = nullptr;
  engine::DrawList list_;
  bool started_ = false;
  bool failed_ = false;
  int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  // A code of zero or more ends the program at once with that code; a negative one means carry on.
  if (int code = game::start_program("dialogue_gallery", argc, argv, start); code >= 0) return code;
  const engine::LaunchOptions& options = start.options;
  std::string look = "featured", story = "S01";
  for (const std::string& a : options.start_arguments) {
    // Matches only at the start of the argument, and 7 is the length of "--look=", so
    // "--look=compact" gives "compact". If an option is repeated, the last one wins.
    if (a.rfind("--look=", 0) == 0) look = a.substr(7);
    if (a.rfind("--story=", 0) == 0) story = a.substr(8);
  }
  if (look != "featured" && look != "compact" && look != "subtitle" && look != "choices" &&
      look != "story") {
    std::fprintf(stderr, "dialogue_gallery: unknown look %s\n", look.c_str());
    return 2;
  }
  // The story id matters only to the story look; an id that builds nothing is refused here, before
  // a gallery exists.
  if (look == "story" && vellmar::SystemStories::build(story).empty()) {
    std::fprintf(stderr, "dialogue_gallery: unknown story %s\n", story.c_str());
    return 2;
  }
  // The gallery always draws a fixed number of 1/60 s frames as fast as it can.
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  // The default of 24 leaves room for the check at the twentieth counted frame, as counting begins
  // only after the first draw.
  loop.max_frames = options.frames > 0 ? options.frames : 24;
  int code = 0;
  bool failed = false;
  {
    // The inner block destroys the gallery, with its tree and interface, before finish_program
    // runs; its verdict is therefore copied out first.
    Gallery gallery(*start.platform, look, engine::locale() == "en" ? EN : ZH, story);
    code = engine::run_loop(*start.platform, gallery, std::move(loop));
    failed = gallery.failed();
  }
  game::finish_program(start);
  // The loop's own code goes first, then 1 for a failed arrangement. Wrong arguments have already
  // returned 2.
  return code != 0 ? code : failed ? 1 : 0;
}
