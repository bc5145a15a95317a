/*
 * Makes random input lines from a seed and turns each into a Case by running a reference program
 * on it. RandomInputs takes every line from one generator in sequence, so adding, dropping or
 * moving a draw in the helpers changes the later lines of a seed. DialogueCase draws nothing and
 * depends only on its arguments.
 */
#include "RandomDialogues.h"

#include <stdexcept>

#include "ByteText.h"
#include "ProgramRun.h"

namespace rovnice::conform {
namespace {

// splitmix64: small, fast, and the same on every platform and compiler.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The upper 53 bits fit a double exactly, so scaling by 2^-53 does not round and cannot reach 1.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  // Truncation gives 0 to n - 1: with n = 10, a draw of 0.97 becomes 9.
  int Below(int n) { return static_cast<int>(Unit() * n); }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

std::string Digits(Random& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

// Mostly small, some near the edges of double, a few huge.
std::string Exponent(Random& random) {
  // Seven in ten exponents are 0 to 39, two in ten 280 to 339, around the largest double near
  // 1e308, and the rest 0 to 5199.
  const double r = random.Unit();
  if (r < 0.7) return std::to_string(random.Below(40));
  if (r < 0.9) return std::to_string(280 + random.Below(60));
  return std::to_string(random.Below(5200));
}

std::string Number(Random& random) {
  const double r = random.Unit();
  if (r < 0.05) return random.Chance(0.5) ? "-0" : "0";
  if (r < 0.08) {
    static const std::string kJunk = "x,5e1e+-.";
    return kJunk.substr(static_cast<std::size_t>(random.Below(9)), static_cast<std::size_t>(1 + random.Below(3)));
  }
  // The second draw happens only when the first fails, so about 30% get a minus, 7% a plus and 63%
  // no sign.
  std::string number = random.Chance(0.3) ? "-" : (random.Chance(0.1) ? "+" : "");
  number += Digits(random, 1 + random.Below(22));
  if (random.Chance(0.5)) {
    number += '.';
    // The count may be 0, which leaves a number ending in its point, such as "12.".
    number += Digits(random, random.Below(20));
  }
  if (random.Chance(0.6)) {
    number += random.Chance(0.5) ? "e" : "E";
    if (random.Chance(0.5)) number += "-";
    number += Exponent(random);
  }
  return number;
}

}  // namespace

std::vector<std::string> RandomInputs(std::size_t count, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line = Number(random);
    line += ' ';
    line += Number(random);
    lines.push_back(std::move(line));
  }
  return lines;
}

Case DialogueCase(std::size_t index, const std::string& line, const std::vector<std::string>& reference,
                           std::chrono::seconds timeout) {
  Case c;
  c.suite = "random";
  c.name = "dialogue_" + std::to_string(index + 1);
  c.file = "random input " + std::to_string(index + 1);
  c.steps.push_back({Step::Kind::Send, line + "\n\n", 0});
  c.stderrPattern = "[\\s\\S]*";

  RunRequest request;
  request.command = reference;
  request.steps = c.steps;
  request.timeout = timeout;
  const RunResult expected = RunWithSetUps(request);
  // Without a clean run there is nothing to expect, so the case is not made.
  if (!expected.problems.empty()) {
    throw std::runtime_error("the reference on " + QuoteBytes(line) + ": " + expected.problems.front());
  }
  c.expectedStdout = expected.stdoutBytes;
  // The first field marks an end by signal: a reference that is killed sets that signal as the end
  // to match.
  c.expectedEnd = expected.exited ? ExpectedEnd{false, expected.exitCode}
                                  : ExpectedEnd{true, expected.signal};
  return c;
}

}  // namespace rovnice::conform
