#pragma once
// The kit's defaults, each written once: the runners, the tool's options and its
// usage text take them from here, and the tool's test holds the manual page to them.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace rovnice::conform {

// How long one run of a program may take before the runner kills it.
inline constexpr std::chrono::seconds kDefaultTimeout{10};

// The bytes of standard output, and of standard error, that a run may write
// before the runner kills it: far above any case's bytes, far below a machine's
// memory when many runs flood their output at once.
inline constexpr std::size_t kDefaultMaxOutput = 1024 * 1024;

// The size no file a program writes may grow past (RLIMIT_FSIZE).
inline constexpr std::uint64_t kDefaultMaxFileSize = 16 * 1024 * 1024;

// The processor time a run's processes may take (RLIMIT_CPU) beyond its timeout,
// so that only a process the runner failed to kill ever meets the limit.
inline constexpr std::chrono::seconds kProcessorTimeAboveTimeout{2};

// stdout-to pipe-nonblocking-full: how long after the start the runner begins to
// drain the pipe that was full when the program started.
inline constexpr std::chrono::milliseconds kDefaultDrainAfter{300};

// The seed of random dialogues, so that a run can be repeated anywhere.
inline constexpr std::uint64_t kDefaultSeed = 20261216;

}  // namespace rovnice::conform
