/*
 * Remembers the first signal that interrupts the tool.
 */
#include "Interruption.h"

#include <atomic>

namespace rovnice::conform {
namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

}  // namespace

void Interrupt(int signal) {
  int none = 0;
  // Succeeds only while 0 is stored, so a later signal does not replace the first.
  interruptingSignal.compare_exchange_strong(none, signal);
}

int InterruptingSignal() { return interruptingSignal.load(); }

}  // namespace rovnice::conform
