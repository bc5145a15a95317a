#pragma once
// --sandbox: every run inside bubblewrap (bwrap), with a network namespace of its
// own (nothing on the host's 127.0.0.1 is reachable), the whole file system
// read-only but for the run's working folder and a private /tmp, a fresh /dev,
// no capabilities, and killed with the runner (--die-with-parent).
//
// bwrap reports a program killed by signal N as exit code 128+N, and stays
// between the runner and the program. So it starts a starter of ours inside,
// this tool's own file run with kStarterWord (RunSandboxStarter), which starts the
// program in a session of its own with its terminal, and reports its pid, stops
// and true end through the run's events (ProgramEvents.h). There is no pid
// namespace: the runner sends its stops to that pid, and the run's keeper outside
// stays the subreaper of every process inside.
//
// The program's handles are passed in as descriptors, as they are: pipes,
// sockets, the terminal, files with no name and FIFOs already opened. A handle
// the case wants closed is /dev/null until the starter closes it, so that bwrap
// puts nothing of its own in its place.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rovnice::conform {

// The word after the tool's own file that makes it the sandbox's starter.
inline constexpr const char* kStarterWord = "--start-inside-sandbox";

struct Sandbox {
  std::string bwrap;    // the bwrap program
  std::string starter;  // this tool's own file, which starts the program inside
  std::vector<std::string> writable;  // folders also writable inside (a Wine prefix)
};

// The bwrap program on PATH, or nothing.
std::optional<std::string> FindBubblewrap();

// The command that runs `command` inside the sandbox, in `workFolder`, the starter
// reporting to `events`; `closed` says which of the standard handles it closes.
// The folder of each file the command names is readable inside, also under /tmp.
std::vector<std::string> SandboxCommand(const Sandbox& sandbox, const std::vector<std::string>& command,
                                        const std::filesystem::path& workFolder, int events, const bool closed[3]);

// Why the sandbox cannot run programs here (bwrap's own words and what to do), or
// nothing when a run in it works.
std::optional<std::string> WhySandboxFails(const Sandbox& sandbox);

// The starter: argv is this tool's file, kStarterWord, the events descriptor, the
// handles to close ("0", "12", "-" for none), "--", then the command. Returns the
// tool's exit status.
int RunSandboxStarter(int argc, char** argv);

}  // namespace rovnice::conform
