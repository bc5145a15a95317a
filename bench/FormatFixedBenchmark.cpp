// FormatFixed beside snprintf("%8.3Lf") on the same values: roots of typical
// equations, tiny values and values near 2^120. snprintf is the yardstick for
// speed only; its text is not compared with ours.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "PairedRatio.h"
#include "X87Reference.h"
#include "console/FormatFixed.h"
#include "platform/Real80.h"

#if ROVNICE_HAVE_X87

namespace {

using rovnice::Real80;

struct Values {
  std::vector<Real80> real80;
  std::vector<long double> x87;
};

const Values& TheValues() {
  static const Values values = [] {
    Values v;
    auto add = [&v](Real80 x) {
      v.real80.push_back(x);
      v.x87.push_back(rovnice::testing::ToLongDouble(x));
    };
    // Roots -b/a of a*x + b = 0 for small integer coefficients.
    for (std::uint64_t a = 1; a <= 9; ++a) {
      for (std::uint64_t b = 1; b <= 4; ++b) {
        rovnice::FaultSet faults = 0;
        add(rovnice::Negate(rovnice::Divide(rovnice::Real80FromUint64(b * 7 + 1), rovnice::Real80FromUint64(a * 3), faults)));
      }
    }
    // Tiny values (not near the bottom of the range, where the C library takes
    // microseconds per value and would swamp the comparison); values around 2^120.
    for (int e : {-1, -10, -20, -60, -200, -1000}) {
      add(rovnice::MakeReal80(e % 2 != 0, Real80::kBias + e, 0xC90FDAA22168C235u));
    }
    for (int e : {110, 116, 118, 119, 120, 121}) {
      add(rovnice::MakeReal80(e % 2 != 0, Real80::kBias + e, 0xADF85458A2BB4A9Bu));
    }
    return v;
  }();
  return values;
}

void OurFormatFixed(benchmark::State& state) {
  const Values& values = TheValues();
  std::array<char, rovnice::kMaxFixedText + 1> text{};
  for (auto _ : state) {
    for (const Real80 value : values.real80) {
      const std::size_t length = rovnice::FormatFixed(value, 8, 3, text.data());
      benchmark::DoNotOptimize(length);
      benchmark::DoNotOptimize(text.data());
      benchmark::ClobberMemory();
    }
  }
  rovnice::bench::CountItems(state, static_cast<std::int64_t>(values.real80.size()));
}

void LibrarySnprintf(benchmark::State& state) {
  const Values& values = TheValues();
  std::array<char, 5000> text{};
  for (auto _ : state) {
    for (const long double value : values.x87) {
      const int length = std::snprintf(text.data(), text.size(), "%8.3Lf", value);
      benchmark::DoNotOptimize(length);
      benchmark::DoNotOptimize(text.data());
      benchmark::ClobberMemory();
    }
  }
  rovnice::bench::CountItems(state, static_cast<std::int64_t>(values.x87.size()));
}

}  // namespace

int main(int argc, char** argv) {
  rovnice::bench::Repeated(benchmark::RegisterBenchmark("FormatFixed", OurFormatFixed));
  rovnice::bench::Repeated(benchmark::RegisterBenchmark("snprintf", LibrarySnprintf));
  // At least five times the throughput: at most a fifth of the time per value.
  return rovnice::bench::RunPairs(argc, argv, {{"FormatFixed / snprintf %8.3Lf", "FormatFixed", "snprintf", 0.2}});
}

#else

int main() { return 0; }  // no x87 long double to format beside

#endif
