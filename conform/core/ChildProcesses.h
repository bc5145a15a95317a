#pragma once
// Ending every process below this one. A subreaper (PR_SET_CHILD_SUBREAPER)
// receives every orphan of its descendants as a child of its own, so killing its
// children until none is left, and reaping each, ends every process it started,
// also those that left the program's session or double-forked.
namespace rovnice::conform {

// Makes the calling process the subreaper of every process it starts from now on.
// Linux only; elsewhere it does nothing and returns false.
bool BecomeSubreaper();

// Kills (SIGKILL) every child of the calling thread and, round by round, every
// process that becomes one as its parent dies; reaps them all. Async-signal-safe:
// the keeper calls it between fork and exit.
void EndEveryChild();

}  // namespace rovnice::conform
