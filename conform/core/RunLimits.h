#pragma once
// What one run of a program may take besides time: the bytes kept of each of its
// output streams, and the system's resource limits of its processes. Only limits
// that cost no false result: no core files, a file-size limit, processor time a
// little above the run's timeout; an address-space limit only when asked, since
// it breaks Node.js, Wine and qemu, which reserve large spaces at start.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Defaults.h"
#include "ProgramProcess.h"

namespace rovnice::conform {

struct RunLimits {
  // Bytes of standard output (and of standard error) a run may write: one more
  // and the program is killed, the run reported as past the cap.
  std::size_t output = kDefaultMaxOutput;
  std::uint64_t fileSize = kDefaultMaxFileSize;  // RLIMIT_FSIZE: no file written grows past it
  std::optional<std::uint64_t> memory;           // RLIMIT_AS; none unless asked
};

// The resource limits of the processes of a run that may take `timeout`: each no
// higher than this process's own hard limit, which a process may not raise.
std::vector<ResourceLimit> ResourceLimits(const RunLimits& limits, std::chrono::milliseconds timeout);

}  // namespace rovnice::conform
