// Grid inventories: adding and taking units on a full 9 by 9 storehouse board.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

// 81 stacks of nine kinds, each one unit short of its limit of 50, so every add has a partial
// stack to top up and a full scan of the board to make.
Value full_board() {
  std::map<std::string, Grid::ItemRule> items;
  for (int k = 0; k < 9; ++k) items["goods_" + std::to_string(k)] = {50, true, true};
  Grid::configure(items, {});
  Value board = Grid::create(9, 9);
  for (int i = 0; i < 81; ++i) {
    Grid::add_units(board, "goods_" + std::to_string(i % 9), Value::object(), 49, i + 1);
  }
  return board;
}

void BM_AddThenTakeOnFullBoard(benchmark::State& state) {
  Value board = full_board();
  const Value plain = Value::object();
  int id = 77;  // a stack of goods_4, the middle of the board
  for (auto _ : state) {
    benchmark::DoNotOptimize(Grid::add_units(board, "goods_4", plain, 1, 1000));
    benchmark::DoNotOptimize(Grid::take_units(board, id, 1));
  }
}
BENCHMARK(BM_AddThenTakeOnFullBoard);

void BM_RefusedAddOnFullBoard(benchmark::State& state) {
  Value board = full_board();
  const Value starred{{"stars", 2}};  // matches no stack and finds no free cell
  for (auto _ : state) {
    benchmark::DoNotOptimize(Grid::add_units(board, "goods_4", starred, 1, 1000));
  }
}
BENCHMARK(BM_RefusedAddOnFullBoard);

void BM_TakeAndRestoreWholeStack(benchmark::State& state) {
  Value board = full_board();
  const Value plain = Value::object();
  for (auto _ : state) {
    int taken = Grid::take_units(board, 41, 49);  // empties and removes the stack
    benchmark::DoNotOptimize(Grid::add_units(board, "goods_4", plain, taken, 41));
  }
}
BENCHMARK(BM_TakeAndRestoreWholeStack);

}  // namespace
