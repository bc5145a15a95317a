#pragma once
// Starting the program in a child process with exactly the handles a run set up.
#include <sys/types.h>

#include <string>
#include <vector>

#include "SetUps.h"

namespace rovnice::conform {

// Forks and executes `command` with the program's handles of `handles` as its
// standard input, output and error (an invalid one stays closed), in a session of
// its own with default signal actions. Closes the program's ends in the runner,
// so that end of input and end of output are seen when the program lets go of
// them. Returns the child's id, or -1 with `failure` set when it could not start.
// A program file that is busy (ETXTBSY: just written, and held by a child another
// thread forked) is tried again for about a second.
pid_t StartChild(const std::vector<std::string>& command, ProgramHandles& handles, std::string& failure);

}  // namespace rovnice::conform
