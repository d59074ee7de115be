// The freight board's rows in the large village: a level-3 post with one driver carrying, one on
// its way to a rack and one free, over 120 buildings with full stocks, workers at the stations
// (some of them short) and room in a third of the stores; with loose goods on the ground and the
// free driver's shelf runs used up, the ground scan joins the shelf jobs.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Land;

void empty_stock(vellmar::BuildingRecord& house) {
  const Value& grid = house["grid"];
  house["grid"] = vellmar::Grid::create(static_cast<int>(engine::get_int(grid, "w")),
                                        static_cast<int>(engine::get_int(grid, "h")));
}

struct Yard {
  vellmar::testing::VillageScope config;
  vellmar::Village village{1};
  int post = -1;
  Yard(bool loose_goods) {
    vellmar::testing::build_large_village(village);
    village.clock = 0.4;
    post = village.sites("freight").front();
    (*village.house(post))["level"] = 3;
    // Workers at the kilns, smithies, weavers and workshops, their first station of each kind
    // emptied so its workers are short and the stores supply them straight; every third
    // storehouse emptied, so the racks and the loose goods have somewhere to go.
    std::size_t next = 3;
    for (const char* kind : {"kiln", "smith", "weaver", "workshop"}) {
      const std::vector<int> sites = village.sites(kind);
      for (const int site : sites) {
        if (next < village.people.size()) village.people[next++]["contract"] = site;
      }
      if (!sites.empty()) empty_stock(*village.house(sites.front()));
    }
    const std::vector<int> stores = village.sites("warehouse");
    for (std::size_t i = 0; i < stores.size(); i += 3) empty_stock(*village.house(stores[i]));
    Value& carrier = village.people[0];
    carrier["contract"] = post;
    carrier["cargo"] = "cloth";
    carrier["load"] = 8;
    carrier["depot"] = village.sites("warehouse").front();
    Value& fetcher = village.people[1];
    fetcher["contract"] = post;
    fetcher["status"] = "RESIDENT_FETCH_INPUT";
    const int rack = village.sites("kiln").back();
    const Value& pieces = (*village.house(rack))["grid"]["pieces"];
    vellmar::FreightDispatch::of(village).reserve(village, fetcher,
                                                  {{"source", rack},
                                                   {"dest", village.sites("warehouse").back()},
                                                   {"piece", pieces[0]["id"]},
                                                   {"item", pieces[0]["item"]},
                                                   {"qty", 2},
                                                   {"rank", 1}});
    Value& free = village.people[2];
    free["contract"] = post;
    const vellmar::Cell at = Land::cell(vellmar::Economy::station(village, post));
    free["x"] = double(at.x);
    free["y"] = double(at.y);
    if (loose_goods) {
      free["shelf_runs"] = 3;
      // Loose goods on the streets, bound for the storehouses.
      const std::vector<int> stores = village.sites("warehouse");
      int dropped = 0;
      for (int y = 2; y < Land::H && dropped < 24; y += 3) {
        for (int x = 2; x < Land::W && dropped < 24; x += 5) {
          const int cell = Land::index({x, y});
          if (village.land.footpaths.is_solid({x, y})) continue;
          vellmar::drop_goods(village, cell, dropped % 2 ? "wood" : "rock", 3,
                              stores[std::size_t(dropped) % stores.size()]);
          ++dropped;
        }
      }
      vellmar::settle_ground(village, 100.0);
    }
  }
};

void BM_FreightBoardRows(benchmark::State& state) {
  Yard yard(state.range(0) == 1);
  vellmar::FreightDispatch& dispatch = vellmar::FreightDispatch::of(yard.village);
  std::size_t rows = 0, waiting = 0, ground = 0;
  for (auto _ : state) {
    const Value board = dispatch.snapshot(yard.village, yard.post);
    rows = board.size();
    waiting = ground = 0;
    for (const Value& row : board) {
      if (row.contains("driver")) continue;
      ++waiting;
      ground += engine::get_int(row, "source") < 0;
    }
    benchmark::DoNotOptimize(rows);
  }
  if (rows < 2) state.SkipWithError("the drivers' rows are missing");
  state.counters["rows"] = double(rows);
  state.counters["waiting"] = double(waiting);
  state.counters["ground"] = double(ground);
  state.counters["piles"] = double(yard.village.ground_piles.size());
}
BENCHMARK(BM_FreightBoardRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
