// Real80 arithmetic beside the machine's own x87 unit on the same operands, and
// Real80's add beside its multiply. A batch runs independent operations
// (throughput); a chain feeds each result into the next operation (latency). Long
// double serves only as the yardstick for speed here.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "PairedRatio.h"
#include "Real80Values.h"
#include "X87Reference.h"
#include "platform/Real80.h"

#if ROVNICE_HAVE_X87

namespace {

using rovnice::FaultSet;
using rovnice::Real80;
using rovnice::testing::kOne;
using rovnice::testing::ToLongDouble;

// Enough operands that the branch predictor cannot learn the sequence by heart.
constexpr std::size_t kCount = 8192;

// The SplitMix64 generator: it steps the caller's state by a fixed constant and returns a
// scrambled copy. The sequence depends on the seed alone, so every run measures the same operands.
std::uint64_t NextRandom(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Normal operands with full 64-bit significands: `spread` binades either side of 1,
// either sign unless `positive`.
std::array<Real80, kCount> MakeOperands(std::uint64_t seed, int spread, bool positive) {
  std::array<Real80, kCount> values{};
  for (Real80& value : values) {
    // One draw supplies both the exponent and the sign; the significand takes a second draw, so
    // each value uses two.
    const std::uint64_t bits = NextRandom(seed);
    // With a spread of 30 the remainder runs from 0 to 60, and taking 30 off gives exponents from
    // -30 to 30 around the bias. The modulo is done unsigned, before the cast to int, so it cannot
    // come out negative.
    const int exponent = Real80::kBias + static_cast<int>(bits % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
    const bool negative = !positive && (bits >> 63) != 0;
    // A normal number in this format carries its leading 1 explicitly, so the top bit is forced on
    // and the other 63 stay random.
    value = rovnice::MakeReal80(negative, exponent, NextRandom(seed) | 0x8000000000000000u);
  }
  return values;
}

// The same operands in both formats, so that a pair of benchmarks computes on equal numbers. The
// initialisers fill the Real80 arrays before the constructor's body runs, which the conversion
// there relies on.
struct Operands {
  std::array<Real80, kCount> left = MakeOperands(1, 30, false);
  std::array<Real80, kCount> right = MakeOperands(2, 30, false);
  // A spread of 1 gives exponents -1, 0 and 1. Such a factor adds about 0.56 to the base-2
  // logarithm on average, so 8192 multiplications from 1 end near 2^4600 and as many divisions
  // near 2^-4600, both far inside the format's range of roughly 2^±16383.
  std::array<Real80, kCount> factors = MakeOperands(3, 1, true);  // in [0.5, 4): a chain stays in range
  std::array<long double, kCount> leftX87{};
  std::array<long double, kCount> rightX87{};
  std::array<long double, kCount> factorsX87{};

  Operands() {
    for (std::size_t i = 0; i < kCount; ++i) {
      leftX87[i] = ToLongDouble(left[i]);
      rightX87[i] = ToLongDouble(right[i]);
      factorsX87[i] = ToLongDouble(factors[i]);
    }
  }
};

// Built on the first call and shared from then on. The benchmarks call this before their timed
// loop, so building the operands is not measured.
const Operands& TheOperands() {
  static const Operands operands;
  return operands;
}

// The operation is a template argument rather than a run-time pointer, so the compiler knows the
// callee and can inline it where its body is visible.
template <Real80 (*Operation)(Real80, Real80, FaultSet&)>
void Real80Batch(benchmark::State& state) {
  const Operands& o = TheOperands();
  std::array<Real80, kCount> results{};
  for (auto _ : state) {
    FaultSet faults = 0;
    // No result is an input to another operation here, so the processor may overlap them.
    for (std::size_t i = 0; i < kCount; ++i) results[i] = Operation(o.left[i], o.right[i], faults);
    benchmark::DoNotOptimize(results.data());
    benchmark::DoNotOptimize(faults);
    // With the address of the results handed out above, this makes the compiler assume that memory
    // is read, so it cannot drop the stores or the work behind them.
    benchmark::ClobberMemory();
  }
  // One iteration counts as 8192 items, which makes the figures times per operation: an iteration
  // of 16384 ns is 2 ns per item.
  rovnice::bench::CountItems(state, kCount);
}

template <Real80 (*Operation)(Real80, Real80, FaultSet&)>
void Real80Chain(benchmark::State& state) {
  const Operands& o = TheOperands();
  for (auto _ : state) {
    FaultSet faults = 0;
    Real80 x = kOne;
    // x is always the left operand, so under Divide the chain computes ((1 / f0) / f1) and so on.
    // Each step must wait for the one before it.
    for (std::size_t i = 0; i < kCount; ++i) x = Operation(x, o.factors[i], faults);
    // Field by field, so that x can stay in registers through the chain.
    benchmark::DoNotOptimize(x.significand);
    benchmark::DoNotOptimize(x.signExponent);
    benchmark::DoNotOptimize(faults);
  }
  rovnice::bench::CountItems(state, kCount);
}

// The checked operators, as the program calls them: the fault hook check included.
template <Real80 (*Operation)(Real80, Real80)>
void Real80CheckedBatch(benchmark::State& state) {
  const Operands& o = TheOperands();
  std::array<Real80, kCount> results{};
  for (auto _ : state) {
    // Same operands and loop as Real80Batch, but without a fault set passed in, so the two figures
    // can be set side by side.
    for (std::size_t i = 0; i < kCount; ++i) results[i] = Operation(o.left[i], o.right[i]);
    benchmark::DoNotOptimize(results.data());
    benchmark::ClobberMemory();
  }
  rovnice::bench::CountItems(state, kCount);
}

// Built-in operators cannot be template arguments, so these functions stand in for them.
long double X87Add(long double a, long double b) { return a + b; }
long double X87Multiply(long double a, long double b) { return a * b; }
long double X87Divide(long double a, long double b) { return a / b; }

// Kept loop for loop like Real80Batch; a change to one belongs in the other too, or the ratio no
// longer compares the operations alone.
template <long double (*Operation)(long double, long double)>
void X87Batch(benchmark::State& state) {
  const Operands& o = TheOperands();
  std::array<long double, kCount> results{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) results[i] = Operation(o.leftX87[i], o.rightX87[i]);
    benchmark::DoNotOptimize(results.data());
    benchmark::ClobberMemory();
  }
  rovnice::bench::CountItems(state, kCount);
}

template <long double (*Operation)(long double, long double)>
void X87Chain(benchmark::State& state) {
  const Operands& o = TheOperands();
  for (auto _ : state) {
    long double x = 1;
    for (std::size_t i = 0; i < kCount; ++i) x = Operation(x, o.factorsX87[i]);
    // Only the last x is observed, but it depends on every step, so the whole chain has to be
    // computed.
    benchmark::DoNotOptimize(x);
  }
  rovnice::bench::CountItems(state, kCount);
}

// These give the overloaded operators the two-argument signature that Real80CheckedBatch takes.
Real80 CheckedMultiply(Real80 a, Real80 b) { return a * b; }
Real80 CheckedDivide(Real80 a, Real80 b) { return a / b; }
Real80 CheckedAdd(Real80 a, Real80 b) { return a + b; }

// Each name must match the text used in main's pairs exactly, since RunPairs looks the times up by
// name and passes over a pair whose name it does not find.
void Register() {
  using rovnice::bench::Repeated;
  Repeated(benchmark::RegisterBenchmark("Real80MultiplyBatch", Real80Batch<rovnice::Multiply>));
  Repeated(benchmark::RegisterBenchmark("X87MultiplyBatch", X87Batch<X87Multiply>));
  Repeated(benchmark::RegisterBenchmark("Real80MultiplyChain", Real80Chain<rovnice::Multiply>));
  Repeated(benchmark::RegisterBenchmark("X87MultiplyChain", X87Chain<X87Multiply>));
  Repeated(benchmark::RegisterBenchmark("Real80CheckedMultiplyBatch", Real80CheckedBatch<CheckedMultiply>));
  Repeated(benchmark::RegisterBenchmark("Real80DivideBatch", Real80Batch<rovnice::Divide>));
  Repeated(benchmark::RegisterBenchmark("X87DivideBatch", X87Batch<X87Divide>));
  Repeated(benchmark::RegisterBenchmark("Real80DivideChain", Real80Chain<rovnice::Divide>));
  Repeated(benchmark::RegisterBenchmark("X87DivideChain", X87Chain<X87Divide>));
  Repeated(benchmark::RegisterBenchmark("Real80CheckedDivideBatch", Real80CheckedBatch<CheckedDivide>));
  Repeated(benchmark::RegisterBenchmark("Real80AddBatch", Real80Batch<rovnice::Add>));
  Repeated(benchmark::RegisterBenchmark("X87AddBatch", X87Batch<X87Add>));
  Repeated(benchmark::RegisterBenchmark("Real80AddChain", Real80Chain<rovnice::Add>));
  Repeated(benchmark::RegisterBenchmark("X87AddChain", X87Chain<X87Add>));
  Repeated(benchmark::RegisterBenchmark("Real80CheckedAddBatch", Real80CheckedBatch<CheckedAdd>));
}

}  // namespace

int main(int argc, char** argv) {
  // Registration has to come first, because RunPairs runs what is registered by then.
  Register();
  // The number in each pair is the highest ratio allowed: with 3.0, 2.9 ns against 1.0 ns is met
  // and 3.1 ns is missed. A benchmark named in several pairs, such as X87MultiplyBatch, has one
  // measured time that serves them all.
  return rovnice::bench::RunPairs(
      argc, argv,
      {
          {"multiply, batch", "Real80MultiplyBatch", "X87MultiplyBatch", 3.0},
          {"multiply, chain", "Real80MultiplyChain", "X87MultiplyChain", 3.0},
          {"multiply, checked operator, batch", "Real80CheckedMultiplyBatch", "X87MultiplyBatch", 3.0},
          {"divide, batch", "Real80DivideBatch", "X87DivideBatch", 3.0},
          {"divide, chain", "Real80DivideChain", "X87DivideChain", 3.0},
          {"divide, checked operator, batch", "Real80CheckedDivideBatch", "X87DivideBatch", 3.0},
          {"add, batch", "Real80AddBatch", "X87AddBatch", 3.0},
          // Add keeps up with Real80's own multiply, and stays within twice the x87
          // unit's latency.
          {"add, batch / Real80 multiply, batch", "Real80AddBatch", "Real80MultiplyBatch", 1.3},
          {"add, chain", "Real80AddChain", "X87AddChain", 2.0},
          {"add, checked operator, batch", "Real80CheckedAddBatch", "X87AddBatch", 3.0},
      });
}

#else

int main() {
  // Without an x87 long double there is no yardstick to run beside.
  return 0;
}

#endif
