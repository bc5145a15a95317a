#pragma once
// Starting the program of one run: under a keeper of its own (ProcessKeeper.h),
// with exactly the handles the run set up, in the run's working folder, with the
// run's resource limits, and inside the sandbox when the run asks for it.
#include <filesystem>
#include <memory>
#include <string>

#include "ProcessKeeper.h"
#include "ProgramRun.h"
#include "SetUps.h"

namespace rovnice::conform {

// Starts the request's command and waits until it executes. Closes the program's
// ends of `handles` in the runner, so that end of input and end of output are
// seen when the program lets go of them. Returns the keeper of the run, or
// nullptr with `failure` set when the program could not start (`interrupted` when
// the tool was interrupted meanwhile). A program file that is busy (ETXTBSY: just
// written, and held by a child another thread forked) is tried again for about a
// second.
std::unique_ptr<Keeper> StartChild(const RunRequest& request, ProgramHandles& handles,
                                   const std::filesystem::path& workFolder, std::string& failure,
                                   bool& interrupted);

}  // namespace rovnice::conform
