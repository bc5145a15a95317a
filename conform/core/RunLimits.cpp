/*
 * Turns a run's limits into the list of resource limits for its processes, each cut down to this
 * process's own hard limit.
 */
#include "RunLimits.h"

#include <sys/resource.h>

#include <algorithm>

namespace rovnice::conform {
namespace {

ResourceLimit Limit(int resource, rlim_t wanted) {
  rlimit own{};
  ::getrlimit(resource, &own);
  const rlim_t value = own.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, own.rlim_max);
  return {resource, {value, value}};
}

}  // namespace

std::vector<ResourceLimit> ResourceLimits(const RunLimits& limits, std::chrono::milliseconds timeout) {
  // RLIMIT_CPU counts whole seconds, so a fraction rounds up: a sum of 1500 ms gives 2, not 1.
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(timeout + kProcessorTimeAboveTimeout);
  std::vector<ResourceLimit> resources = {
      Limit(RLIMIT_CORE, 0),
      Limit(RLIMIT_FSIZE, limits.fileSize),
      Limit(RLIMIT_CPU, static_cast<rlim_t>(seconds.count())),
  };
  if (limits.memory) resources.push_back(Limit(RLIMIT_AS, *limits.memory));
  return resources;
}

}  // namespace rovnice::conform
