// Speed of the board rules. Goal: HasMove on a board without any move (all 180
// trials) within 20 microseconds.
#include <benchmark/benchmark.h>

#include "game/board.h"
#include "tests/support/test_boards.h"

namespace {

void BM_HasMoveWorstCase(benchmark::State& state) {
  Board board = DiagonalBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(board.HasMove());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HasMoveWorstCase);

void BM_CountMatches(benchmark::State& state) {
  const Board board = DiagonalBoard();
  for (auto _ : state) benchmark::DoNotOptimize(board.CountMatches());
}
BENCHMARK(BM_CountMatches);

void BM_Generate(benchmark::State& state) {
  Board board;
  for (auto _ : state) {
    board.Generate();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Generate);

void BM_CollapseAndRefill(benchmark::State& state) {
  Board board;
  for (auto _ : state) {
    board.Clear();  // every cell matched: the heaviest refill
    board.CollapseAndRefill();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CollapseAndRefill);

}  // namespace

BENCHMARK_MAIN();
