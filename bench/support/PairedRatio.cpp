/*
 * Judges pairs of benchmarks by the ratio of their CPU times per item. CountItems stores the item
 * count as a counter and Repeated adds a "min" statistic; RatioReporter needs both to work out a
 * benchmark's time per item, and ignores a benchmark that lacks either. RunPairs runs what was
 * registered beforehand, then looks up the collected times by name.
 */
#include "PairedRatio.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace rovnice::bench {

namespace {

constexpr const char* kItemsPerIteration = "items/iteration";

// Keeps the CPU time per item of each benchmark's fastest repetition while the
// console reporter prints the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
      // The counter is the same in every repetition, so its minimum is still the item count.
      const auto items = run.counters.find(kItemsPerIteration);
      if (items == run.counters.end() || items->second.value <= 0) continue;
      // The run's time is in its own unit, so 8192 ns is divided by 1e9 to get seconds; over 8192
      // items that is 1 ns each.
      const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      secondsPerItem_[run.run_name.function_name] = seconds / items->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  const std::map<std::string, double>& SecondsPerItem() const { return secondsPerItem_; }

 private:
  std::map<std::string, double> secondsPerItem_;
};

double Minimum(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

}  // namespace

void CountItems(benchmark::State& state, std::int64_t items) {
  state.SetItemsProcessed(state.iterations() * items);
  state.counters[kItemsPerIteration] = static_cast<double>(items);
}

benchmark::internal::Benchmark* Repeated(benchmark::internal::Benchmark* b) {
  return b->Repetitions(7)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Minimum);
}

int RunPairs(int argc, char** argv, const std::vector<Pair>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  int status = 0;
  std::printf("\n%-36s %10s %12s %7s %7s\n", "pair (fastest repetition)", "ours ns", "yardstick ns",
              "ratio", "limit");
  for (const Pair& pair : pairs) {
    const auto& times = reporter.SecondsPerItem();
    const auto ours = times.find(pair.ours);
    const auto yardstick = times.find(pair.yardstick);
    // A filter on the command line can leave out either benchmark; such a pair is not printed and
    // does not affect the status.
    if (ours == times.end() || yardstick == times.end()) continue;
    const double ratio = ours->second / yardstick->second;
    const bool met = ratio <= pair.limit;
    if (!met) status = 1;
    std::printf("%-36s %10.2f %12.2f %7.3f %7.3f %s\n", pair.label.c_str(), ours->second * 1e9,
                yardstick->second * 1e9, ratio, pair.limit, met ? "met" : "MISSED");
  }
  std::fflush(stdout);
  return status;
}

}  // namespace rovnice::bench
