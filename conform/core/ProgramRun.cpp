#include "ProgramRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "ByteText.h"
#include "ChildProcesses.h"
#include "ChildStart.h"
#include "Interruption.h"
#include "ScratchFolder.h"
#include "WindowsConsole.h"

namespace rovnice::conform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPollStep{5};
constexpr milliseconds kDrainAfterExit{2000};  // for output a lingering helper process still holds
// Blocks read at once from one descriptor, so that a program that writes without
// a pause cannot keep the runner from its deadline.
constexpr int kBlocksAtOnce = 16;
constexpr std::size_t kQuietBytesShown = 200;

// The runner's ends that one poll waits on (and the keeper's events); never more
// than the run holds.
class PollSet {
 public:
  void Add(int fd, short events) {
    if (count_ == fds_.size()) throw std::logic_error("more ends to poll than a run holds");
    fds_[count_++] = {fd, events, 0};
  }
  bool Wait(milliseconds step) { return ::poll(fds_.data(), count_, static_cast<int>(step.count())) > 0; }

 private:
  std::array<pollfd, kRunnerEnds + 1> fds_{};
  nfds_t count_ = 0;
};

// Appends to `into` what fits below `most` bytes; its capacity grows as a string's
// does, but never past `most`, so that a stream kept in full takes no more.
void Keep(std::string& into, std::string_view bytes, std::size_t most) {
  const std::size_t kept = std::min(bytes.size(), most - std::min(most, into.size()));
  if (into.size() + kept > into.capacity()) {
    into.reserve(std::min(most, std::max(2 * into.capacity(), into.size() + kept)));
  }
  into.append(bytes.substr(0, kept));
}

// Reads what is there, keeping at most `most` bytes in `into` (none when it is
// null); false once the descriptor has nothing more to give. Once `into` holds
// `most`, nothing more is read: the caller ends the run.
bool ReadAvailable(const Fd& fd, std::string* into, std::size_t most) {
  char block[65536];
  for (int blocks = 0; blocks < kBlocksAtOnce; ++blocks) {
    if (into != nullptr && into->size() >= most) return true;
    const ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n > 0) {
      if (into != nullptr) Keep(*into, std::string_view(block, static_cast<std::size_t>(n)), most);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of a pipe, or EIO from a terminal whose last user has gone
  }
  return true;
}

std::string DescribeStep(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Send: return "send " + QuoteBytes(step.bytes);
    case Step::Kind::Await: return "await " + QuoteBytes(step.bytes);
    case Step::Kind::Quiet: return "quiet " + std::to_string(step.milliseconds);
    case Step::Kind::Stop: return "stop";
    case Step::Kind::Continue: return "continue";
  }
  return {};
}

// Every byte the script sends, for input stored in full before the start.
std::string StoredInput(const RunRequest& request) {
  std::string bytes;
  for (const Step& step : request.steps) {
    if (step.kind == Step::Kind::Send) bytes += step.bytes;
  }
  return bytes;
}

ProgramHandles MakeHandles(const RunRequest& request) {
  SetUpOptions options;
  options.storedInput = StoredInput(request);
  options.drainAfter = request.drainAfter;
  options.throughWindowsParent = request.throughWindowsParent;
  ProgramHandles handles;
  for (const SetUp* setUp : {request.input, request.output, request.error}) setUp->make(handles, options);
  return handles;
}

// Watches one started program to its end: runs the input script, moves bytes both
// ways, and ends the run (every process of it) at the deadline, when an output
// stream goes past the cap, or when the tool is interrupted.
class Supervision {
 public:
  Supervision(const RunRequest& request, ProgramHandles& handles, Keeper& keeper)
      : request_(request), handles_(handles), keeper_(keeper), pid_(keeper.program().pid),
        kept_(request.limits.output + 1) {
    if (handles_.drainAfter) drainFrom_ = Clock::now() + *handles_.drainAfter;
    if (request_.input->flow == Flow::Stored) result_.sent = StoredInput(request_);
  }

  RunResult Watch() {
    Loop();
    Finish();
    return std::move(result_);
  }

 private:
  const Fd& InputEnd() const { return handles_.inputOnTerminal ? handles_.terminal->master : handles_.inputWrite; }
  bool OnConsole() const { return request_.windowsConsole && handles_.inputOnTerminal; }
  bool ConsoleShowsOutput() const { return request_.windowsConsole && handles_.outputOnTerminal; }
  bool TerminalOpen() const { return handles_.terminal && handles_.terminal->master.valid(); }

  void EndInput() {
    if (!handles_.inputOnTerminal) {
      handles_.inputWrite.Close();  // a pipe, a FIFO or a socket
    } else if (OnConsole()) {
      Type(kConsoleEndOfInput);
    } else {
      // Ctrl+D hands over an unfinished line; a Ctrl+D at the start of a line is
      // the end of input.
      const bool lineOpen = !toSend_.empty() && toSend_.back() != '\n';
      toSend_ += lineOpen ? "\x04\x04" : "\x04";
    }
    inputEnded_ = true;
  }

  // Queues bytes for standard input; at a console they are keys, which it echoes.
  void Type(const std::string& bytes) {
    if (!OnConsole()) {
      toSend_ += bytes;
      return;
    }
    const std::string keys = TypedAtConsole(bytes);
    toSend_ += keys;
    if (ConsoleShowsOutput()) echo_.Typed(keys, result_.stdoutBytes.size());
  }

  // Carries out one step; false while it has to wait.
  bool Take(const Step& step, Clock::time_point now) {
    switch (step.kind) {
      case Step::Kind::Send:
        Type(step.bytes);
        result_.sent += step.bytes;
        return true;
      case Step::Kind::Await:
        return result_.stdoutBytes.find(step.bytes) != std::string::npos;
      case Step::Kind::Stop:
        Stop();
        return true;
      case Step::Kind::Continue:
        ::kill(pid_, SIGCONT);
        return true;
      case Step::Kind::Quiet:
        return StayedQuiet(step, now);
    }
    throw std::logic_error("a step kind the runner does not know");
  }

  bool StayedQuiet(const Step& step, Clock::time_point now) {
    if (!quietEnd_) {
      quietEnd_ = now + milliseconds(step.milliseconds);
      quietMark_ = result_.stdoutBytes.size();
    }
    if (result_.stdoutBytes.size() > quietMark_) {
      const std::string_view received = std::string_view(result_.stdoutBytes).substr(quietMark_);
      result_.problems.push_back(DescribeStep(step) + ": standard output received " +
                                 QuoteStart(received, kQuietBytesShown));
    } else if (now < *quietEnd_) {
      return false;
    }
    quietEnd_.reset();
    return true;
  }

  // Moves the input script forward as far as it can go now.
  void Advance(Clock::time_point now) {
    if (request_.input->flow != Flow::Live) return;
    while (next_ < request_.steps.size() && sent_ == toSend_.size()) {
      if (!Take(request_.steps[next_], now)) return;
      ++next_;
    }
    if (next_ == request_.steps.size() && sent_ == toSend_.size() && request_.endInput && !inputEnded_) EndInput();
  }

  // Stops the program and waits until its keeper reports it stopped (or ended), so
  // that the steps after it see a stopped program.
  void Stop() {
    keeper_.ForgetStop();
    ::kill(pid_, SIGSTOP);
    const KeptProgram& program = keeper_.program();
    while (!program.stopped && !program.end && !program.keeperGone && Clock::now() < deadline_ && !Interrupted()) {
      keeper_.TakeEvents(kPollStep);
    }
  }

  // Whether the run must end now, whatever the program does: a stream went past the
  // cap, the deadline has come (while the program runs), the tool was interrupted,
  // the keeper was lost. Sets the result's error.
  bool MustEnd(Clock::time_point now, bool programEnded) {
    if (const char* stream = PastCap()) {
      result_.pastCap = stream;
      result_.problems.push_back(std::string(stream) + " went past " + std::to_string(request_.limits.output) +
                                 " bytes, the most a run may write: killed there");
    } else if (programEnded) {
      return false;  // its output is drained a little longer, unless the tool was interrupted
    } else if (now >= deadline_) {
      result_.timedOut = true;
      result_.problems.push_back("timed out: killed after " + std::to_string(request_.timeout.count()) +
                                 " ms without ending");
    } else if (Interrupted()) {
      result_.interrupted = true;
      result_.problems.push_back("interrupted: the tool was stopped during the run");
    } else if (keeper_.program().keeperGone) {
      result_.setUpFailed = true;
      result_.problems.push_back("the process that kept the run ended before the program did");
    } else {
      return false;
    }
    return true;
  }

  const char* PastCap() const {
    const std::size_t cap = request_.limits.output;
    if (result_.stdoutBytes.size() > cap || screen_.size() > cap) return "standard output";
    if (result_.stderrBytes.size() > cap) return "standard error";
    return nullptr;
  }

  void Loop() {
    std::optional<Clock::time_point> drainUntil;
    while (true) {
      const Clock::time_point now = Clock::now();
      keeper_.TakeEvents(milliseconds(0));
      if (!drainUntil && keeper_.program().end) {
        status_ = *keeper_.program().end;
        drainUntil = now + kDrainAfterExit;
      }
      if (handles_.outputFile.valid()) CollectFile();
      if (!drainUntil) Advance(now);
      if (MustEnd(now, drainUntil.has_value())) {
        keeper_.End();
        return;
      }
      const bool reading = handles_.outputRead.valid() || handles_.errorRead.valid() || TerminalOpen();
      if (drainUntil && (!reading || now >= *drainUntil || Interrupted())) return;
      PollOnce();
    }
  }

  void PollOnce() {
    PollSet polled;
    const bool sending = InputEnd().valid() && sent_ < toSend_.size();
    if (sending && !handles_.inputOnTerminal) polled.Add(handles_.inputWrite.get(), POLLOUT);
    if (TerminalOpen()) {
      polled.Add(handles_.terminal->master.get(), static_cast<short>(POLLIN | (sending ? POLLOUT : 0)));
    }
    if (Draining()) polled.Add(handles_.outputRead.get(), POLLIN);
    if (handles_.errorRead.valid()) polled.Add(handles_.errorRead.get(), POLLIN);
    if (keeper_.Events().valid()) polled.Add(keeper_.Events().get(), POLLIN);
    if (!polled.Wait(kPollStep)) return;
    if (sending) Send();
    Collect();
  }

  void Send() {
    const ssize_t n = ::write(InputEnd().get(), toSend_.data() + sent_, toSend_.size() - sent_);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      // The program no longer reads: what it never took is simply not delivered.
      sent_ = toSend_.size();
      if (!handles_.inputOnTerminal) handles_.inputWrite.Close();
    }
  }

  // A pipe that started full is read only from its drain time on.
  bool Draining() const { return handles_.outputRead.valid() && (!drainFrom_ || Clock::now() >= *drainFrom_); }

  void Collect() {
    if (Draining() && handles_.fillerLeft == 0) {
      if (!ReadAvailable(handles_.outputRead, &result_.stdoutBytes, kept_)) handles_.outputRead.Close();
    } else if (Draining()) {
      // The bytes that filled the pipe before the start come first; they are not the program's.
      std::string arrived;
      const std::size_t room = kept_ - std::min(kept_, result_.stdoutBytes.size());
      if (!ReadAvailable(handles_.outputRead, &arrived, handles_.fillerLeft + room)) handles_.outputRead.Close();
      const std::size_t filler = std::min(handles_.fillerLeft, arrived.size());
      handles_.fillerLeft -= filler;
      Keep(result_.stdoutBytes, std::string_view(arrived).substr(filler), kept_);
    }
    if (handles_.errorRead.valid() && !ReadAvailable(handles_.errorRead, &result_.stderrBytes, kept_)) {
      handles_.errorRead.Close();
    }
    if (TerminalOpen()) {
      std::string* into = nullptr;
      if (handles_.outputOnTerminal) into = ConsoleShowsOutput() ? &screen_ : &result_.stdoutBytes;
      if (!ReadAvailable(handles_.terminal->master, into, kept_)) handles_.terminal->master.Close();
      if (ConsoleShowsOutput()) result_.stdoutBytes = echo_.ProgramBytes(screen_);
    }
  }

  // What the program has written to its file so far, so that a quiet step sees it.
  void CollectFile() {
    char block[65536];
    while (result_.stdoutBytes.size() < kept_) {
      const auto offset = static_cast<off_t>(result_.stdoutBytes.size());
      const ssize_t n = ::pread(handles_.outputFile.get(), block, sizeof block, offset);
      if (n <= 0) return;
      Keep(result_.stdoutBytes, std::string_view(block, static_cast<std::size_t>(n)), kept_);
    }
  }

  void Finish() {
    if (handles_.outputFile.valid()) CollectFile();
    if (result_.Erred()) {
      // Said among the problems when the run was ended.
    } else if (WIFEXITED(status_)) {
      result_.exited = true;
      result_.exitCode = WEXITSTATUS(status_);
    } else if (WIFSIGNALED(status_)) {
      result_.signal = WTERMSIG(status_);
    }
    for (std::size_t i = next_; i < request_.steps.size(); ++i) {
      const Step& step = request_.steps[i];
      if (step.kind == Step::Kind::Send) continue;
      // Output read after the program ended may still show what an await waits for.
      if (step.kind == Step::Kind::Await && result_.stdoutBytes.find(step.bytes) != std::string::npos) continue;
      result_.problems.push_back(DescribeStep(step) + ": not completed; the program " +
                                 (result_.timedOut ? "hung" : result_.Erred() ? "was killed" : "ended") + " first");
    }
  }

  const RunRequest& request_;
  ProgramHandles& handles_;
  Keeper& keeper_;
  const pid_t pid_;
  const Clock::time_point deadline_ = Clock::now() + request_.timeout;
  const std::size_t kept_;  // bytes kept of a stream: one past the cap shows the stream went past it
  RunResult result_;
  int status_ = 0;
  std::optional<Clock::time_point> drainFrom_;
  std::string screen_;  // all the terminal received, when it is a Windows console
  ConsoleEcho echo_;
  // The input script: bytes queued and sent so far, the next step, a quiet step's window.
  std::string toSend_;
  std::size_t sent_ = 0;
  std::size_t next_ = 0;
  bool inputEnded_ = false;
  std::optional<Clock::time_point> quietEnd_;
  std::size_t quietMark_ = 0;
};

}  // namespace

RunResult RunWithSetUps(const RunRequest& request) {
  // Once: every process a run leaves behind when its keeper is gone comes back to
  // this process, not to init.
  static const bool subreaper = BecomeSubreaper();
  static_cast<void>(subreaper);
  RunResult result;
  if (request.command.empty()) {
    result.setUpFailed = true;
    result.problems.push_back("no program to run");
    return result;
  }
  try {
    const ScratchFolder work;  // removed last, once every process of the run has ended
    ProgramHandles handles = MakeHandles(request);
    std::string failure;
    const std::unique_ptr<Keeper> keeper = StartChild(request, handles, work.path(), failure, result.interrupted);
    if (!keeper) {
      result.notStarted = !result.interrupted;
      result.problems.push_back(failure);
      // What a sandbox that failed to start said about it.
      if (handles.errorRead.valid()) ReadAvailable(handles.errorRead, &result.stderrBytes, request.limits.output);
      return result;
    }
    result = Supervision(request, handles, *keeper).Watch();
    keeper->End();
    return result;
  } catch (const std::exception& error) {
    result.setUpFailed = true;
    result.problems.push_back(std::string("setting up the run failed: ") + error.what());
    return result;
  }
}

}  // namespace rovnice::conform
