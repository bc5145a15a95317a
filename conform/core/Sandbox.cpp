/*
 * Builds the bwrap command line around a program's command, and tries a sandbox out with a trivial
 * program. In that line, bwrap's options come first, then after one "--" the starter with its own
 * arguments, and after another the program's command. bwrap carries out its mount options in the
 * order given, so a later mount covers an earlier one at the same place.
 */
#include "Sandbox.h"

#include <algorithm>

#include "ByteText.h"
#include "CommandPaths.h"
#include "ProgramRun.h"

namespace rovnice::conform {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kTrialTimeout{30};
const fs::path kPrivateTmp = "/tmp";

bool Under(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, so /tmp/a is under /tmp but /tmpfiles is not; a folder also
  // counts as under itself.
  const auto [mismatch, end] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return mismatch == folder.end();
}

// The folders that hold the files the command names and that the private /tmp
// would hide: a program or a script under /tmp, a copy of the program.
std::vector<std::string> HiddenFolders(const std::vector<std::string>& words) {
  std::vector<std::string> folders;
  for (const std::string& word : words) {
    const fs::path path = fs::path(word).lexically_normal();
    std::error_code error;
    // Most arguments need not be paths: a word that is relative, outside /tmp or names nothing
    // that exists is passed over, and a failed lookup does not throw.
    if (!path.is_absolute() || !Under(path, kPrivateTmp) || !fs::exists(path, error)) continue;
    const std::string folder = (fs::is_directory(path, error) ? path : path.parent_path()).string();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

}  // namespace

std::optional<std::string> FindBubblewrap() {
  const std::optional<fs::path> bwrap = FindOnPath("bwrap");
  if (!bwrap) return std::nullopt;
  return fs::absolute(*bwrap).string();
}

std::vector<std::string> SandboxCommand(const Sandbox& sandbox, const std::vector<std::string>& command,
                                        const fs::path& workFolder, int events, const bool closed[3]) {
  std::vector<std::string> words = {
      sandbox.bwrap,
      // A user namespace where the system allows one, so that nothing inside has a
      // capability over the host; as root without one, no capabilities either.
      "--unshare-user-try", "--cap-drop", "ALL",
      "--unshare-net", "--unshare-ipc", "--unshare-uts", "--unshare-cgroup-try",
      "--die-with-parent",
      "--ro-bind", "/", "/",
      "--dev", "/dev",
      "--tmpfs", kPrivateTmp.string(),
      "--setenv", "TMPDIR", kPrivateTmp.string(),
  };
  // The starter may lie under /tmp as well, and bwrap has to find it inside.
  std::vector<std::string> named = command;
  named.push_back(sandbox.starter);
  // These binds must follow --tmpfs, which would otherwise hide them. Writable folders come after
  // the read-only ones, so a folder in both lists ends up writable.
  for (const std::string& folder : HiddenFolders(named)) words.insert(words.end(), {"--ro-bind", folder, folder});
  for (const std::string& folder : sandbox.writable) words.insert(words.end(), {"--bind", folder, folder});
  words.insert(words.end(), {"--bind", workFolder.string(), workFolder.string(), "--chdir", workFolder.string()});
  // Closed output and error give "12"; with none closed, "-" keeps the argument's place.
  std::string closing;
  for (int fd = 0; fd < 3; ++fd) {
    if (closed[fd]) closing += static_cast<char>('0' + fd);
  }
  words.insert(words.end(), {"--", sandbox.starter, kStarterWord, std::to_string(events),
                             closing.empty() ? "-" : closing, "--"});
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

std::optional<std::string> WhySandboxFails(const Sandbox& sandbox) {
  RunRequest request;
  request.command = {"true"};
  request.sandbox = &sandbox;
  request.timeout = kTrialTimeout;
  const RunResult result = RunWithSetUps(request);
  // exitCode is 0 by default, so exited must hold too. Otherwise the reason is the program's error
  // output, else the first problem, else a fixed phrase.
  if (result.exited && result.exitCode == 0) return std::nullopt;
  std::string why = !result.stderrBytes.empty() ? QuoteStart(result.stderrBytes, 400)
                    : !result.problems.empty() ? result.problems.front()
                                               : "a program run in it did not end with exit code 0";
  return "bubblewrap (" + sandbox.bwrap + ") cannot make the sandbox here: " + why +
         ". It needs user namespaces for users (sysctl user.max_user_namespaces above 0; on some systems "
         "kernel.unprivileged_userns_clone=1 or an AppArmor profile for bwrap) or a setuid-root bwrap.";
}

}  // namespace rovnice::conform
