// ParseReal beside the C library's strtold on the same mixed tokens. strtold is the
// yardstick for speed only; its results are not compared with ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "console/ParseReal.h"

namespace {

// Short integers, 0.1-style fractions, 20-digit mantissas, 64-digit tokens, large
// and small exponents: about as many of each.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> tokens = {
      "2", "4", "-17", "0", "365", "+8", "-1", "1000",
      "0.1", "0.25", "-3.5", "2.75", "0.001", "12.5", "-0.3", "7.125",
      "12345678901234567890", "3.1415926535897932385", "-2.7182818284590452354", "0.12345678901234567891",
      "98765432109876543210", "-1.0000000000000000001", "6.0221407600000000000", "1.6180339887498948482",
      "1234567890123456789012345678901234567890123456789012345678901234",
      "0.123456789012345678901234567890123456789012345678901234567890123",
      "-999999999999999999999999999999999999999999999999999999999999999",
      "3.14159265358979323846264338327950288419716939937510582097494459",
      "1e300", "2.5E-300", "-6.02e23", "1.6e-19", "9.99e4931", "3.4e-4940", "1E+100", "-7e-100",
  };
  return tokens;
}

void OurParseReal(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      const rovnice::ParsedReal parsed = rovnice::ParseReal(token);
      benchmark::DoNotOptimize(parsed.value.significand);
      benchmark::DoNotOptimize(parsed.rejectedAt);
    }
  }
  rovnice::bench::CountItems(state, static_cast<std::int64_t>(tokens.size()));
}

void LibraryStrtold(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state) {
    for (const std::string& token : tokens) {
      char* end = nullptr;
      long double value = std::strtold(token.c_str(), &end);
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(end);
    }
  }
  rovnice::bench::CountItems(state, static_cast<std::int64_t>(Tokens().size()));
}

}  // namespace

int main(int argc, char** argv) {
  rovnice::bench::Repeated(benchmark::RegisterBenchmark("ParseReal", OurParseReal));
  rovnice::bench::Repeated(benchmark::RegisterBenchmark("strtold", LibraryStrtold));
  // At least five times the throughput: at most a fifth of the time per token.
  return rovnice::bench::RunPairs(argc, argv, {{"ParseReal / strtold, mixed tokens", "ParseReal", "strtold", 0.2}});
}
