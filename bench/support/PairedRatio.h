#pragma once
// Runs each benchmark of ours beside its yardstick and prints, after the usual
// table, one line per pair: our time per item over the yardstick's, against the
// limit the pair must meet. Each benchmark is repeated and the fastest repetition
// counts, which is the figure least disturbed by other work on the machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rovnice::bench {

struct Pair {
  std::string label;
  std::string ours;       // benchmark name, as registered
  std::string yardstick;  // benchmark name, as registered
  double limit;           // our time per item / yardstick time per item must not exceed it
};

// Records that each iteration of the benchmark handles `items` items.
void CountItems(benchmark::State& state, std::int64_t items);

// Repetitions with a "min" statistic; apply to every benchmark of a pair.
benchmark::internal::Benchmark* Repeated(benchmark::internal::Benchmark* b);

// Runs the benchmarks chosen on the command line and prints the pairs' ratios.
// Returns 0, or 1 when a pair misses its limit (so a script can notice).
int RunPairs(int argc, char** argv, const std::vector<Pair>& pairs);

}  // namespace rovnice::bench
