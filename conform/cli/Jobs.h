#pragma once
// Running the checks of one run of the tool on a few threads at once.
#include <cstddef>
#include <functional>

namespace rovnice::conform {

// Calls work(i) for every i below count on up to `jobs` threads; returns when all
// are done, or once the tool is interrupted, when those begun are done. The first
// exception thrown is thrown again here.
void ForEachAtOnce(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work);

}  // namespace rovnice::conform
