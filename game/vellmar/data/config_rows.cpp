// Lookup of configuration rows named by ids stored in saves, and their display titles.
#include "game/vellmar/data/config_rows.hpp"

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

ConfigRow find_row(std::string_view domain, std::string_view id) {
  // This may load the configuration, and so may throw ConfigError, even when the domain turns out
  // to be unknown.
  const CfgTables& t = ConfigDB::tables();
  // A null pointer becomes monostate, so a true has_row() means that the pointer can be
  // dereferenced, which row_text relies on. The variant owns nothing; look the row up again by its
  // id after a new install().
  auto wrap = [](const auto* row) -> ConfigRow {
    if (row == nullptr) return std::monostate{};
    return row;
  };
  if (domain == "item") return wrap(t.tbItem.get_item(id));
  if (domain == "building") return wrap(t.tbBuilding.get_item(id));
  if (domain == "crop") return wrap(t.tbCrop.get_item(id));
  if (domain == "commission") return wrap(t.tbCommission.get_item(id));
  if (domain == "proficiency") return wrap(t.tbProficiency.get_item(id));
  return std::monostate{};
}

std::string row_text(const ConfigRow& row, std::string_view field) {
  // std::visit needs an overload for each alternative of ConfigRow, so a new row type does not
  // compile until it has one here.
  struct Visit {
    std::string_view field;
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const VlItem* r) const {
      return ConfigDB::display_text("item", *r, field);
    }
    std::string operator()(const VlBuilding* r) const {
      return ConfigDB::display_text("building", *r, field);
    }
    std::string operator()(const VlCrop* r) const {
      return ConfigDB::display_text("crop", *r, field);
    }
    std::string operator()(const VlCommission* r) const {
      return ConfigDB::display_text("commission", *r, field);
    }
    std::string operator()(const VlProficiency* r) const {
      return ConfigDB::display_text("proficiency", *r, field);
    }
  };
  return std::visit(Visit{field}, row);
}

}  // namespace vellmar
