#pragma once
// The tool interrupted (Ctrl+C, SIGTERM, SIGHUP): every run in progress ends at
// once (its processes killed as at a timeout, see ProcessKeeper.h) and reports
// itself interrupted, and no run starts any more.
namespace rovnice::conform {

// Async-signal-safe: a signal handler calls it with its signal.
void Interrupt(int signal);

// The signal that interrupted the tool, or 0.
int InterruptingSignal();

inline bool Interrupted() { return InterruptingSignal() != 0; }

}  // namespace rovnice::conform
