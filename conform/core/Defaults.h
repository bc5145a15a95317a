#pragma once
// The kit's defaults, each written once: the runners, the tool's options and its
// usage text take them from here, and the tool's test holds the manual page to them.
#include <chrono>
#include <cstdint>

namespace rovnice::conform {

// How long one run of a program may take before the runner kills it.
inline constexpr std::chrono::seconds kDefaultTimeout{10};

// stdout-to pipe-nonblocking-full: how long after the start the runner begins to
// drain the pipe that was full when the program started.
inline constexpr std::chrono::milliseconds kDefaultDrainAfter{300};

// The seed of random dialogues, so that a run can be repeated anywhere.
inline constexpr std::uint64_t kDefaultSeed = 20261216;

}  // namespace rovnice::conform
