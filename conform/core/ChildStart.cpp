#include "ChildStart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "ByteText.h"
#include "CommandPaths.h"
#include "Interruption.h"
#include "RunLimits.h"
#include "Sandbox.h"

namespace rovnice::conform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBusyRetries = 50;
constexpr useconds_t kBusyPauseMicroseconds = 20000;
constexpr std::chrono::milliseconds kStartStep{5};

// The command's words as execvp takes them; they live as long as `words`.
std::vector<char*> Arguments(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

std::string DescribeWaitStatus(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  return "signal " + std::to_string(WTERMSIG(status));
}

// Why the start failed, from what the keeper reported.
std::string StartFailure(const RunRequest& request, const KeptProgram& program) {
  if (program.startError) {
    return "cannot start " + EscapeBytes(request.command.front()) + ": " + std::strerror(*program.startError);
  }
  if (program.sandboxEnd) {
    return "the sandbox ended with " + DescribeWaitStatus(*program.sandboxEnd) + " before the program started";
  }
  if (program.keeperGone) return "the process that keeps the run ended before the program started";
  if (Interrupted()) return "interrupted: the tool was stopped before the program started";
  return "the program did not start within " + std::to_string(request.timeout.count()) + " ms";
}

}  // namespace

std::unique_ptr<Keeper> StartChild(const RunRequest& request, ProgramHandles& handles,
                                   const std::filesystem::path& workFolder, std::string& failure,
                                   bool& interrupted) {
  const std::vector<ResourceLimit> limits = ResourceLimits(request.limits, request.timeout);
  const std::string folder = workFolder.string();
  const std::vector<std::string> command = WithFullPaths(request.command);
  const bool sandboxed = request.sandbox != nullptr;
  // Inside the sandbox, a handle to be closed is /dev/null until the starter
  // closes it, and the starter gives the program its terminal.
  Fd placeholder;
  if (sandboxed) placeholder = OpenPath("/dev/null", O_RDWR);

  std::unique_ptr<Keeper> keeper;
  for (int attempt = 0; attempt <= kBusyRetries; ++attempt) {
    if (attempt > 0) ::usleep(kBusyPauseMicroseconds);
    keeper = std::make_unique<Keeper>();
    ProgramStart start;
    bool closed[3];
    for (int i = 0; i < 3; ++i) {
      closed[i] = !handles.program[i].valid();
      start.standard[i] = closed[i] && sandboxed ? placeholder.get() : handles.program[i].get();
    }
    std::vector<std::string> words =
        sandboxed ? SandboxCommand(*request.sandbox, command, workFolder, keeper->EventsWriteEnd(), closed) : command;
    const std::vector<char*> argv = Arguments(words);
    start.argv = argv.data();
    if (!sandboxed && handles.terminal) start.controllingTerminal = handles.terminal->slave.get();
    start.workFolder = folder.c_str();
    start.limits = limits.data();
    start.limitCount = static_cast<int>(limits.size());
    if (sandboxed) start.passedOn = keeper->EventsWriteEnd();
    keeper->Start(start, sandboxed);

    const Clock::time_point deadline = Clock::now() + request.timeout;
    while (!keeper->program().Decided() && Clock::now() < deadline && !Interrupted()) {
      keeper->TakeEvents(kStartStep);
    }
    // A program file just written (a copy under another name) is busy while a
    // child that another thread forked meanwhile still holds it open, until that
    // one closes it.
    if (keeper->program().startError != ETXTBSY) break;
    keeper->End();
  }
  // Only the program may hold its ends now, so that end of input and end of
  // output are seen when it lets go of them.
  for (Fd& end : handles.program) end.Close();
  if (handles.terminal) handles.terminal->slave.Close();
  if (keeper->program().pid != 0) return keeper;
  interrupted = Interrupted() && !keeper->program().Decided();
  failure = StartFailure(request, keeper->program());
  keeper->End();
  return nullptr;
}

}  // namespace rovnice::conform
