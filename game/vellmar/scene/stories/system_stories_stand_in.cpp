// The system story catalogue's stand-in: the guide's turnbacks at the village's exits and one
// line of each village story, shaped by the story's context; the cast entries and the guide's
// idle remarks.
#include <array>
#include <string>
#include <string_view>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

struct Row {
  std::string_view id, title, speaker, line;
};
// One line of each story; "{name}" and the like are filled from the context below.
constexpr std::array<Row, 32> ROWS{{
    {"S01", "木作铺的托话", "向导", "顾师傅托人捎话：村里的木料，镇上的木作铺都收。"},
    {"S02", "河埠的早晨", "向导", "河埠上起了雾，渔船都还没出去。"},
    {"S03", "村口的石碑", "向导", "村口那块石碑，是老庄主那一辈立的。"},
    {"S04", "第一张新方", "向导", "新方子记下了，往后照着做就不会错。"},
    {"S05", "第一户人家", "{name}", "庄主，我们一家就在这儿住下了，往后多照应。"},
    {"S06", "第一位帮工", "{name}", "活计交给我吧，工钱按日结就好。"},
    {"S07", "羊毛与织机", "向导", "{wool}"},
    {"S08", "窑火", "向导", "{stage}"},
    {"S09", "铁匠铺开张", "向导", "铁匠铺的炉子生起来了，农具坏了不用再往镇上跑。"},
    {"S10", "溪边的水力", "向导", "{kind}"},
    {"S11", "第一顿热饭", "向导", "灶上第一顿热饭，闻着就香。"},
    {"S12", "郎中", "向导", "{reason}"},
    {"S13", "新铺子", "向导", "{kind}"},
    {"S14", "换季", "向导", "{season}"},
    {"S15", "集市", "向导", "镇上逢集，去看看有什么新鲜货。"},
    {"S16", "老井", "向导", "老井的水还是甜的。"},
    {"S17", "晒谷", "向导", "天好，把谷子摊开晒一晒。"},
    {"S18", "夜路", "向导", "夜里走路带盏灯，田埂窄。"},
    {"S19", "鱼志", "向导", "鱼志上已经记了七种鱼，沈阿芹听了准高兴。"},
    {"S20", "矿洞", "向导", "矿洞里潮，进去的人要轮着歇。"},
    {"S21", "山货", "向导", "山里的货，镇上的人最稀罕。"},
    {"S22", "深山", "向导", "你已经走到四十层往上了，那里的风都不一样。"},
    {"S23", "海上来的消息", "向导", "望海的人说，第{due}日前后海上怕是不太平，早作准备。"},
    {"S24", "兵器库", "向导", "兵器库立起来了，乡勇们心里也踏实些。"},
    {"S25", "第一仗", "向导", "{won}"},
    {"S26", "山顶", "向导", "一百二十层，山顶的云就在脚下。"},
    {"S27", "手艺", "向导", "{skill}"},
    {"S28", "海防", "向导", "来犯的打退了三回，村里人说起海防都挺直了腰。"},
    {"S29", "仓房", "向导", "仓房盖好了，收来的东西总算有地方放。"},
    {"S30", "大行囊", "向导", "新行囊能多装不少东西，进山也从容些。"},
    {"S31", "日常委托", "向导", "委托做完一件，镇上就多一个记着你的人。"},
    {"S32", "礼数", "向导", "礼轻情意重，街坊会记得的。"},
}};

// Each pass searches again from the start of the text, so every occurrence is replaced: "第{due}日"
// with the mark "{due}" and the value "9" becomes "第9日". The mark must not be empty and the value
// must not contain it, or the loop would find a match forever.
std::string fill(std::string text, std::string_view mark, const std::string& value) {
  for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
    text.replace(at, mark.size(), value);
  return text;
}

// Starts from the row's fixed line. Most ids with a branch here replace that line whole, so the
// marks in their table rows are never shown; S23 alone keeps its sentence and fills in the day. An
// id without a branch returns its line as it stands.
std::string context_line(const Row& row, const Value& ctx) {
  std::string text(row.line);
  const std::string id(row.id);
  if (id == "S07") {
    // The weaver is asked about first, so a village with both a loom and wool gets the loom's
    // line.
    text = engine::get_bool(ctx, "has_weaver") ? "织机转起来了，羊毛能织成布了。"
           : engine::get_bool(ctx, "has_wool") ? "手里已经有羊毛了，再搭一台织机就好。"
                                               : "羊圈有了，等剪下第一茬羊毛。";
  } else if (id == "S08") {
    // Any stage but "smelt" counts as a newly built kiln.
    text = engine::get_text(ctx, "stage") == "smelt" ? "窑里炼出了铜，这可是村里头一回。"
                                                     : "窑垒好了，往后砖瓦和铜都靠它。";
  } else if (id == "S10") {
    text = engine::get_text(ctx, "kind") == "water_pestle" ? "水碓响起来了，舂米不用再费人力。"
                                                           : "翻车把溪水送进了田里。";
  } else if (id == "S12") {
    text = engine::get_text(ctx, "reason") == "clinic"
               ? "医馆开了，谁有个头疼脑热都有处去。"
               : "上回你被抬回来，大家都吓坏了，村里该有个郎中。";
  } else if (id == "S13") {
    const std::string kind = engine::get_text(ctx, "kind");
    // The inn is the fallback: "inn" lands here, and so does any kind that is neither "freight"
    // nor "restaurant".
    text = kind == "freight"      ? "货栈开张了，往来的货有人管了。"
           : kind == "restaurant" ? "饭馆开张了，镇上的客人也会来尝尝。"
                                  : "客栈开张了，走远路的人有了歇脚处。";
  } else if (id == "S14") {
    // Only 2 means the end of autumn; 0 and any other value give the line for the end of spring.
    text = engine::get_int(ctx, "season_hint") == 2 ? "秋天快过完了，冬天要备足柴和粮。"
                                                    : "春天快过完了，夏天的雨水多，田埂要修好。";
  } else if (id == "S25") {
    text = engine::get_bool(ctx, "won") ? "第一仗打赢了，乡勇们都是好样的。"
                                        : "第一仗没守住，养好伤，下回再来。";
  } else if (id == "S27") {
    // The skill goes in as the context spells it, so {"skill": "wood", "rank": 10} reads
    // "你的wood手艺到了10级".
    text = "你的" + engine::get_text(ctx, "skill") + "手艺到了" +
           std::to_string(engine::get_int(ctx, "rank")) + "级，师傅们都听说了。";
  } else if (id == "S23") {
    text = fill(text, "{due}", std::to_string(engine::get_int(ctx, "due")));
  }
  return text;
}

}  // namespace

// Reads nothing from disk: the one known path succeeds and any other is refused.
bool SystemStories::load(const std::string& path) { return path == PATH; }

// Knows the two turnbacks only; any other id gives an empty object, which callers can tell from a
// story by its lack of keys. The record carries no actors and no lines.
Value SystemStories::build(const std::string& id, const Village& sim) {
  (void)sim;
  if (id != "turnback_town" && id != "turnback_coast") return Value::object();
  return {{"id", id},
          {"title", ""},
          {"tier", 0},
          {"venue", "village"},
          {"priority", 0},
          {"actors", Value::array()},
          {"lines", Value::array()}};
}

// Looks the id up in the table and builds a one-line story around it. An id found nowhere gives an
// empty object.
Value SystemStories::build(const std::string& id, const Village& sim, const Value& ctx) {
  // Must come before the table walk: the whole "turnback_" prefix belongs to the overload above,
  // which ignores the context and answers an unknown turnback with an empty object.
  if (id.starts_with("turnback_")) return build(id, sim);
  for (const Row& row : ROWS) {
    if (row.id != id) continue;
    Value actors = Value::array();
    // The guide is in every table story's cast, even when a villager speaks the line.
    actors.push_back(actor_spec("duvivo"));
    std::string speaker(row.speaker);
    // S05 and S06 are spoken by a villager. The name from the context goes into both the line and
    // the cast entry, so the two agree.
    if (speaker == "{name}") {
      speaker = engine::get_text(ctx, "villager_name");
      actors.push_back(actor_spec("villager", {{"name", speaker}}));
    }
    Value line{{"speaker", speaker}, {"text", context_line(row, ctx)}};
    return {{"id", id},
            {"title", row.title},
            {"tier", 1},
            {"venue", "village"},
            {"priority", 0},
            {"actors", std::move(actors)},
            {"lines", Value::array({line})},
            {"context", ctx}};
  }
  return Value::object();
}

// Builds the entry in layers: a nameless villager first, then the fixed entry of a known id, then
// the overrides key by key. "villager" with the name "阿禾" keeps sex "M" and an empty bond.
Value SystemStories::actor_spec(const std::string& actor_id, const Value& overrides) {
  Value entry{{"id", actor_id}, {"name", "乡亲"}, {"sex", "M"}, {"bond", ""}};
  if (actor_id == "duvivo")
    entry = {{"id", "duvivo"}, {"name", "向导"}, {"sex", "F"}, {"bond", ""}};
  if (actor_id == "shao_tiesheng")
    entry = {{"id", "shao_tiesheng"}, {"name", "邵铁生"}, {"sex", "M"}, {"bond", "home03_0"}};
  // Applied last so that an override wins over a known id's own values; overrides that are not an
  // object are ignored.
  if (overrides.is_object())
    for (const auto& [key, value] : overrides.items()) entry[key] = value;
  return entry;
}

std::string SystemStories::duvivo_idle_line(const Village& sim) {
  static constexpr std::array<std::string_view, 4> SEASONS = {
      "春天的地软，趁早把田翻一翻。", "夏天日头毒，干活记得歇一歇。",
      "秋收的时候，镇上的粮价会落一些。", "冬天没什么农活，正好修修房子。"};
  // The remainder keeps the index inside the four lines whatever number the season has.
  return std::string(SEASONS[std::size_t(Calendar::season(sim.day)) % SEASONS.size()]);
}

}  // namespace vellmar
