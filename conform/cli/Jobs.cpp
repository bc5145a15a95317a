/*
 * Shares out numbered work items among threads, each taking the next index from one atomic
 * counter, so no index is handed out twice.
 */
#include "Jobs.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "Interruption.h"

namespace rovnice::conform {

void ForEachAtOnce(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    for (std::size_t i = next++; i < count && !Interrupted(); i = next++) {
      try {
        work(i);
      } catch (...) {
        const std::lock_guard lock(failureLock);
        // Later exceptions are dropped, and the remaining items still run.
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread works too: 4 jobs start 3 threads.
  for (unsigned t = 1; t < jobs && t < count; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace rovnice::conform
