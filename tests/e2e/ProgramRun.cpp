#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "ByteText.h"
#include "WindowsConsole.h"

namespace rovnice::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMostCaptured = 64u * 1024u * 1024u;
constexpr milliseconds kPollStep{5};
constexpr milliseconds kDrainAfterExit{2000};  // for output a lingering helper process still holds
// A socket given as standard input times out its reads after half a second, as a
// parent's SO_RCVTIMEO would: a read then fails with "not yet", and one that a stop
// and continue interrupts before that fails with EINTR instead of going on by itself.
constexpr timeval kSocketReadTimeout{0, 500000};

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

[[noreturn]] void ThrowSystem(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Every descriptor of the runner lies above 2 and closes on exec, so the program
// receives exactly the three handles the case sets up and nothing else.
Fd Lifted(int fd, const char* what) {
  if (fd < 0) ThrowSystem(what);
  const int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int saved = errno;
  ::close(fd);
  if (lifted < 0) {
    errno = saved;
    ThrowSystem(what);
  }
  return Fd(lifted);
}

void MakeNonBlocking(const Fd& fd) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0) ThrowSystem("fcntl");
}

struct Pipe {
  Fd read;
  Fd write;
};

// A connected pair of stream sockets; `read` is the program's end of a socket it
// reads, `write` the runner's, or the other way round for a socket it writes.
Pipe MakeSocketPair() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) ThrowSystem("socketpair");
  Pipe pair;
  pair.read = Lifted(ends[0], "socketpair");
  pair.write = Lifted(ends[1], "socketpair");
  return pair;
}

// Fills a pipe through its non-blocking write end until it takes no more; returns
// how many bytes that took.
std::size_t FillPipe(const Fd& writeEnd) {
  static const std::string kFiller(4096, '.');
  std::size_t total = 0;
  while (true) {
    const ssize_t n = ::write(writeEnd.get(), kFiller.data(), kFiller.size());
    if (n > 0) {
      total += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      return total;
    } else {
      ThrowSystem("filling the pipe");
    }
  }
}

Pipe MakePipe() {
  int ends[2];
  if (::pipe(ends) != 0) ThrowSystem("pipe");
  Pipe pipe;
  pipe.read = Lifted(ends[0], "pipe");
  pipe.write = Lifted(ends[1], "pipe");
  return pipe;
}

// A file with no name, so nothing is left behind whatever happens to the run.
Fd AnonymousFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/rovnice-e2e-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) ::unlink(path.c_str());
  return Lifted(fd, "mkstemp");
}

void WriteAll(const Fd& fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowSystem("write");
    done += static_cast<std::size_t>(n);
  }
}

Fd NullDevice(int mode) { return Lifted(::open("/dev/null", mode), "open /dev/null"); }

struct Terminal {
  Fd master;
  Fd slave;
};

// A pseudo-terminal in line mode without echo and without output translation, so
// the master sees exactly the program's bytes. Ctrl+C (3) interrupts and Ctrl+D (4)
// ends a line or the input; every other byte passes through as typed.
Terminal OpenTerminal() {
  Terminal terminal;
  terminal.master = Lifted(::posix_openpt(O_RDWR | O_NOCTTY), "posix_openpt");
  if (::grantpt(terminal.master.get()) != 0 || ::unlockpt(terminal.master.get()) != 0) ThrowSystem("unlockpt");
  const char* name = ::ptsname(terminal.master.get());
  if (name == nullptr) ThrowSystem("ptsname");
  terminal.slave = Lifted(::open(name, O_RDWR | O_NOCTTY), "open the terminal");
  termios mode{};
  if (::tcgetattr(terminal.slave.get(), &mode) != 0) ThrowSystem("tcgetattr");
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | IMAXBEL);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | IEXTEN);
  mode.c_lflag |= static_cast<tcflag_t>(ICANON | ISIG);
  for (const int control : {VQUIT, VSUSP, VERASE, VKILL, VWERASE, VREPRINT, VLNEXT, VDISCARD, VSTART, VSTOP}) {
    mode.c_cc[control] = static_cast<cc_t>(_POSIX_VDISABLE);
  }
  mode.c_cc[VINTR] = 3;
  mode.c_cc[VEOF] = 4;
  if (::tcsetattr(terminal.slave.get(), TCSANOW, &mode) != 0) ThrowSystem("tcsetattr");
  MakeNonBlocking(terminal.master);
  return terminal;
}

struct ChildHandles {
  int input = -1;
  int output = -1;
  int error = -1;
  int controllingTerminal = -1;
  int execFailure = -1;
};

[[noreturn]] void StartChild(const ChildHandles& handles, std::vector<char*>& argv) {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD}) {
    ::sigaction(signal, &plain, nullptr);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Its own session: the terminal becomes its controlling terminal, and a timeout
  // can kill the program together with any helper process it started.
  ::setsid();
  if (handles.controllingTerminal >= 0) ::ioctl(handles.controllingTerminal, TIOCSCTTY, 0);
  const int sources[3] = {handles.input, handles.output, handles.error};
  for (int target = 0; target < 3; ++target) {
    if (sources[target] >= 0) {
      ::dup2(sources[target], target);
    } else {
      ::close(target);
    }
  }
  ::execvp(argv[0], argv.data());
  const int error = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(handles.execFailure, &error, sizeof error);
  ::_exit(127);
}

// Reads what is there; false once the descriptor has nothing more to give.
bool ReadAvailable(const Fd& fd, std::string* into) {
  char block[65536];
  while (true) {
    const ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n > 0) {
      if (into != nullptr && into->size() < kMostCaptured) into->append(block, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of a pipe, or EIO from a terminal whose last user has gone
  }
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

class Run {
 public:
  explicit Run(const RunRequest& request) : request_(request) {}

  RunResult Go() {
    SetUpInput();
    SetUpOutput();
    SetUpError();
    Start();
    if (!result_.problems.empty()) return result_;
    Supervise();
    Finish();
    return result_;
  }

 private:
  Terminal& SharedTerminal() {
    if (!terminal_) terminal_ = OpenTerminal();
    return *terminal_;
  }

  // The program reads `channel.read`; the runner writes `channel.write`, never blocking.
  void FeedThrough(Pipe channel) {
    childInput_ = std::move(channel.read);
    inputWrite_ = std::move(channel.write);
    MakeNonBlocking(inputWrite_);
  }

  // The program writes `channel.write`; the runner reads `channel.read`, never blocking.
  void CaptureThrough(Pipe channel) {
    childOutput_ = std::move(channel.write);
    outputRead_ = std::move(channel.read);
    MakeNonBlocking(outputRead_);
  }

  void SetUpInput() {
    switch (request_.input) {
      case InputSetup::Pipe:
        FeedThrough(MakePipe());
        break;
      case InputSetup::File: {
        childInput_ = AnonymousFile();
        std::string bytes;
        for (const Step& step : request_.steps) bytes += step.bytes;
        WriteAll(childInput_, bytes);
        if (::lseek(childInput_.get(), 0, SEEK_SET) != 0) ThrowSystem("lseek");
        break;
      }
      case InputSetup::PipeNonBlocking:
        FeedThrough(MakePipe());
        MakeNonBlocking(childInput_);  // as a parent's event loop may leave it
        break;
      case InputSetup::Socket:
        FeedThrough(MakeSocketPair());
        if (::setsockopt(childInput_.get(), SOL_SOCKET, SO_RCVTIMEO, &kSocketReadTimeout, sizeof kSocketReadTimeout) != 0) {
          ThrowSystem("setsockopt");
        }
        break;
      case InputSetup::Terminal:
        SharedTerminal();
        break;
      case InputSetup::TerminalNonBlocking:
        // As a program that crashed on a shared terminal leaves it; the one open
        // terminal is the program's stdout too, when that is the terminal.
        MakeNonBlocking(SharedTerminal().slave);
        break;
      case InputSetup::Closed:
        if (request_.launcherMakesClosed) childInput_ = NullDevice(O_RDONLY);
        break;
      case InputSetup::Directory:
        childInput_ = Lifted(::open("/", O_RDONLY | O_DIRECTORY), "open /");
        break;
    }
  }

  void SetUpOutput() {
    switch (request_.output) {
      case OutputSetup::Pipe:
        CaptureThrough(MakePipe());
        break;
      case OutputSetup::File:
        outputFile_ = AnonymousFile();
        break;
      case OutputSetup::Terminal:
        SharedTerminal();
        break;
      case OutputSetup::Closed:
        if (request_.launcherMakesClosed) childOutput_ = NullDevice(O_WRONLY);
        break;
      case OutputSetup::Full:
        childOutput_ = Lifted(::open("/dev/full", O_WRONLY), "open /dev/full");
        break;
      case OutputSetup::Socket:
        CaptureThrough(MakeSocketPair());
        break;
      case OutputSetup::PipeNonBlockingFull:
        // A parent that set its pipe non-blocking and reads it only later: the pipe
        // is full when the program starts, and the runner drains it after a delay.
        CaptureThrough(MakePipe());
        MakeNonBlocking(childOutput_);
        fillerLeft_ = FillPipe(childOutput_);
        drainFrom_ = Clock::now() + request_.drainAfter;
        break;
      case OutputSetup::Vanished: {
        Pipe pipe = MakePipe();
        childOutput_ = std::move(pipe.write);  // its reader is gone before the program starts
        break;
      }
    }
  }

  void SetUpError() {
    if (request_.error == ErrorSetup::Closed && request_.launcherMakesClosed) childError_ = NullDevice(O_WRONLY);
    if (request_.error == ErrorSetup::Pipe) {
      Pipe pipe = MakePipe();
      childError_ = std::move(pipe.write);
      errorRead_ = std::move(pipe.read);
      MakeNonBlocking(errorRead_);
    }
  }

  void Start() {
    std::vector<char*> argv;
    for (const std::string& word : request_.command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    Pipe execFailure = MakePipe();

    ChildHandles handles;
    handles.input = InputOnTerminal() ? terminal_->slave.get() : childInput_.get();
    handles.output = request_.output == OutputSetup::Terminal ? terminal_->slave.get()
                     : request_.output == OutputSetup::File   ? outputFile_.get()
                                                               : childOutput_.get();
    handles.error = childError_.get();
    handles.controllingTerminal = terminal_ ? terminal_->slave.get() : -1;
    handles.execFailure = execFailure.write.get();

    pid_ = ::fork();
    if (pid_ < 0) ThrowSystem("fork");
    if (pid_ == 0) StartChild(handles, argv);

    // Only the program may hold its ends now, so that end of input and end of
    // output are seen when it lets go of them.
    childInput_.Close();
    childOutput_.Close();
    childError_.Close();
    if (terminal_) terminal_->slave.Close();
    execFailure.write.Close();
    int error = 0;
    ssize_t n;
    do {
      n = ::read(execFailure.read.get(), &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof error)) {
      result_.problems.push_back("cannot start " + request_.command.front() + ": " + std::strerror(error));
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

  bool InputOnTerminal() const {
    return request_.input == InputSetup::Terminal || request_.input == InputSetup::TerminalNonBlocking;
  }
  const Fd& InputEnd() const { return InputOnTerminal() ? terminal_->master : inputWrite_; }

  void EndInput() {
    if (!InputOnTerminal()) {
      inputWrite_.Close();  // a pipe or a socket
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

  bool OnConsole() const { return request_.windowsConsole && InputOnTerminal(); }
  bool ConsoleShowsOutput() const { return request_.windowsConsole && request_.output == OutputSetup::Terminal; }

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

  // Moves the input script forward as far as it can go now.
  void Advance(Clock::time_point now) {
    if (!FedLive(request_.input)) return;
    while (next_ < request_.steps.size() && sent_ == toSend_.size()) {
      const Step& step = request_.steps[next_];
      if (step.kind == Step::Kind::Send) {
        Type(step.bytes);
      } else if (step.kind == Step::Kind::Await) {
        if (result_.stdoutBytes.find(step.bytes) == std::string::npos) return;
      } else if (step.kind == Step::Kind::Stop) {
        Stop();
      } else if (step.kind == Step::Kind::Continue) {
        ::kill(pid_, SIGCONT);
      } else {
        if (!quietEnd_) {
          quietEnd_ = now + milliseconds(step.milliseconds);
          quietMark_ = result_.stdoutBytes.size();
        }
        if (result_.stdoutBytes.size() > quietMark_) {
          result_.problems.push_back(DescribeStep(step) + ": standard output received " +
                                     QuoteBytes(result_.stdoutBytes.substr(quietMark_)));
        } else if (now < *quietEnd_) {
          return;
        }
        quietEnd_.reset();
      }
      ++next_;
    }
    if (next_ == request_.steps.size() && sent_ == toSend_.size() && request_.endInput && !inputEnded_) EndInput();
  }

  // Stops the program and waits until it has stopped (or ended), so that the steps
  // after it see a stopped program. The wait leaves the status to be collected.
  void Stop() {
    ::kill(pid_, SIGSTOP);
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
  }

  void Supervise() {
    const Clock::time_point deadline = Clock::now() + request_.timeout;
    std::optional<Clock::time_point> drainUntil;
    while (true) {
      const Clock::time_point now = Clock::now();
      if (!drainUntil) {
        const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
        if (r == pid_) drainUntil = now + kDrainAfterExit;
      }
      if (outputFile_.valid()) CollectFile();
      if (!drainUntil) Advance(now);
      const bool reading = outputRead_.valid() || errorRead_.valid() || (terminal_ && terminal_->master.valid());
      if (drainUntil && (!reading || now >= *drainUntil)) return;
      if (!drainUntil && now >= deadline) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        result_.timedOut = true;
        return;
      }
      PollOnce();
    }
  }

  void PollOnce() {
    pollfd fds[3]{};
    nfds_t count = 0;
    const Fd& input = InputEnd();
    const bool sending = input.valid() && sent_ < toSend_.size();
    const bool sharedTerminal = InputOnTerminal() && terminal_ && terminal_->master.valid();
    if (sending && !sharedTerminal) fds[count++] = {input.get(), POLLOUT, 0};
    if (terminal_ && terminal_->master.valid()) {
      fds[count++] = {terminal_->master.get(), static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
    }
    if (Draining()) fds[count++] = {outputRead_.get(), POLLIN, 0};
    if (errorRead_.valid()) fds[count++] = {errorRead_.get(), POLLIN, 0};
    const int ready = ::poll(fds, count, static_cast<int>(kPollStep.count()));
    if (ready <= 0) return;
    if (sending) Send();
    Collect();
  }

  void Send() {
    const Fd& input = InputEnd();
    const ssize_t n = ::write(input.get(), toSend_.data() + sent_, toSend_.size() - sent_);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      // The program no longer reads: what it never took is simply not delivered.
      sent_ = toSend_.size();
      if (!InputOnTerminal()) inputWrite_.Close();
    }
  }

  // A pipe that started full is read only from its drain time on.
  bool Draining() const { return outputRead_.valid() && (!drainFrom_ || Clock::now() >= *drainFrom_); }

  void Collect() {
    if (Draining()) {
      std::string arrived;
      if (!ReadAvailable(outputRead_, &arrived)) outputRead_.Close();
      // The bytes that filled the pipe before the start come first; they are not the program's.
      const std::size_t filler = std::min(fillerLeft_, arrived.size());
      fillerLeft_ -= filler;
      result_.stdoutBytes.append(arrived, filler);
    }
    if (errorRead_.valid() && !ReadAvailable(errorRead_, &result_.stderrBytes)) errorRead_.Close();
    if (terminal_ && terminal_->master.valid()) {
      std::string* into = nullptr;
      if (request_.output == OutputSetup::Terminal) into = ConsoleShowsOutput() ? &screen_ : &result_.stdoutBytes;
      if (!ReadAvailable(terminal_->master, into)) terminal_->master.Close();
      if (ConsoleShowsOutput()) result_.stdoutBytes = echo_.ProgramBytes(screen_);
    }
  }

  // What the program has written to its file so far, so that a quiet step sees it.
  void CollectFile() {
    char block[65536];
    while (true) {
      const auto offset = static_cast<off_t>(result_.stdoutBytes.size());
      const ssize_t n = ::pread(outputFile_.get(), block, sizeof block, offset);
      if (n <= 0) return;
      result_.stdoutBytes.append(block, static_cast<std::size_t>(n));
    }
  }

  void Finish() {
    if (outputFile_.valid()) CollectFile();
    if (result_.timedOut) {
      result_.problems.push_back("killed after " + std::to_string(request_.timeout.count()) + " ms without ending");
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
                                 (result_.timedOut ? "hung" : "ended") + " first");
    }
  }

  const RunRequest& request_;
  RunResult result_;
  std::optional<Terminal> terminal_;
  std::string screen_;  // all the terminal received, when it is a Windows console
  ConsoleEcho echo_;
  Fd childInput_, childOutput_, childError_;
  Fd inputWrite_, outputRead_, outputFile_, errorRead_;
  pid_t pid_ = -1;
  int status_ = 0;

  std::string toSend_;
  std::size_t sent_ = 0;
  std::size_t next_ = 0;
  bool inputEnded_ = false;
  std::size_t fillerLeft_ = 0;  // bytes of the pipe's filling not yet drained
  std::optional<Clock::time_point> drainFrom_;
  std::optional<Clock::time_point> quietEnd_;
  std::size_t quietMark_ = 0;
};

}  // namespace

RunResult RunProgram(const RunRequest& request) {
  if (request.command.empty()) {
    RunResult result;
    result.problems.push_back("no program to run");
    return result;
  }
  try {
    return Run(request).Go();
  } catch (const std::exception& error) {
    RunResult result;
    result.problems.push_back(std::string("setting up the run failed: ") + error.what());
    return result;
  }
}

}  // namespace rovnice::testing
