#include "SetUps.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>

namespace rovnice::conform {
namespace {

// A socket given as standard input times out its reads after half a second, as a
// parent's SO_RCVTIMEO would: a read then fails with "not yet", and one that a stop
// and continue interrupts before that fails with EINTR instead of going on by itself.
constexpr timeval kSocketReadTimeout{0, 500000};

Fd& ProgramInput(ProgramHandles& h) { return h.program[0]; }
Fd& ProgramOutput(ProgramHandles& h) { return h.program[1]; }
Fd& ProgramError(ProgramHandles& h) { return h.program[2]; }

// The program reads `channel.read`; the runner writes `channel.write`, never blocking.
void FeedThrough(ProgramHandles& h, Channel channel) {
  ProgramInput(h) = std::move(channel.read);
  h.inputWrite = std::move(channel.write);
  MakeNonBlocking(h.inputWrite);
}

// The program writes `channel.write`; the runner reads `channel.read`, never blocking.
void CaptureThrough(ProgramHandles& h, Channel channel) {
  ProgramOutput(h) = std::move(channel.write);
  h.outputRead = std::move(channel.read);
  MakeNonBlocking(h.outputRead);
}

Terminal& SharedTerminal(ProgramHandles& h) {
  if (!h.terminal) h.terminal = OpenTerminal();
  return *h.terminal;
}

void InputPipe(ProgramHandles& h, const SetUpOptions&) { FeedThrough(h, MakePipe()); }

void InputFile(ProgramHandles& h, const SetUpOptions& options) {
  Fd file = AnonymousFile();
  WriteAll(file, options.storedInput);
  if (::lseek(file.get(), 0, SEEK_SET) != 0) ThrowSystem("lseek");
  ProgramInput(h) = std::move(file);
}

void InputTerminal(ProgramHandles& h, const SetUpOptions&) {
  ProgramInput(h) = Duplicate(SharedTerminal(h).slave);
  h.inputOnTerminal = true;
}

// As a program that crashed on a shared terminal leaves it; the one open terminal
// is the program's stdout too, when that is the terminal.
void InputTerminalNonBlocking(ProgramHandles& h, const SetUpOptions& options) {
  MakeNonBlocking(SharedTerminal(h).slave);
  InputTerminal(h, options);
}

void InputClosed(ProgramHandles& h, const SetUpOptions& options) {
  if (options.throughWindowsParent) ProgramInput(h) = OpenPath("/dev/null", O_RDONLY);
}

void InputDirectory(ProgramHandles& h, const SetUpOptions&) {
  ProgramInput(h) = OpenPath("/", O_RDONLY | O_DIRECTORY);
}

void InputSocket(ProgramHandles& h, const SetUpOptions&) {
  FeedThrough(h, MakeSocketPair());
  if (::setsockopt(ProgramInput(h).get(), SOL_SOCKET, SO_RCVTIMEO, &kSocketReadTimeout, sizeof kSocketReadTimeout) !=
      0) {
    ThrowSystem("setsockopt");
  }
}

// As a parent's event loop may leave it.
void InputPipeNonBlocking(ProgramHandles& h, const SetUpOptions&) {
  FeedThrough(h, MakePipe());
  MakeNonBlocking(ProgramInput(h));
}

// As `rovnice < fifo` gives it, the runner writing the FIFO's other end.
void InputFifo(ProgramHandles& h, const SetUpOptions&) { FeedThrough(h, MakeFifo()); }

void OutputPipe(ProgramHandles& h, const SetUpOptions&) { CaptureThrough(h, MakePipe()); }

void OutputFile(ProgramHandles& h, const SetUpOptions&) {
  h.outputFile = AnonymousFile();
  ProgramOutput(h) = Duplicate(h.outputFile);
}

void OutputTerminal(ProgramHandles& h, const SetUpOptions&) {
  ProgramOutput(h) = Duplicate(SharedTerminal(h).slave);
  h.outputOnTerminal = true;
}

void OutputClosed(ProgramHandles& h, const SetUpOptions& options) {
  if (options.throughWindowsParent) ProgramOutput(h) = OpenPath("/dev/null", O_WRONLY);
}

void OutputFull(ProgramHandles& h, const SetUpOptions&) { ProgramOutput(h) = OpenPath("/dev/full", O_WRONLY); }

void OutputSocket(ProgramHandles& h, const SetUpOptions&) { CaptureThrough(h, MakeSocketPair()); }

// A parent that set its pipe non-blocking and reads it only later: the pipe is
// full when the program starts, and the runner drains it after a delay.
void OutputPipeNonBlockingFull(ProgramHandles& h, const SetUpOptions& options) {
  CaptureThrough(h, MakePipe());
  MakeNonBlocking(ProgramOutput(h));
  h.fillerLeft = FillPipe(ProgramOutput(h));
  h.drainAfter = options.drainAfter;
}

// Its reader is gone before the program starts.
void OutputVanished(ProgramHandles& h, const SetUpOptions&) { ProgramOutput(h) = MakePipe().write; }

void ErrorPipe(ProgramHandles& h, const SetUpOptions&) {
  Channel pipe = MakePipe();
  ProgramError(h) = std::move(pipe.write);
  h.errorRead = std::move(pipe.read);
  MakeNonBlocking(h.errorRead);
}

void ErrorClosed(ProgramHandles& h, const SetUpOptions& options) {
  if (options.throughWindowsParent) ProgramError(h) = OpenPath("/dev/null", O_WRONLY);
}

using enum Stream;
using enum Flow;
constexpr std::string_view kNoFifoOnWindows =
    "a Windows parent has no POSIX FIFO to hand over (its named pipes are the launcher's output=nowait-pipe)";

// name, stream, flow, absent, readsLate, variant, unavailableUnderWine, why, make
constexpr std::array kSetUps = {
    SetUp{"pipe", Input, Live, false, false, false, false, "", InputPipe},
    SetUp{"file", Input, Stored, false, false, true, false, "", InputFile},
    SetUp{"terminal", Input, Live, false, false, false, false, "", InputTerminal},
    SetUp{"closed", Input, None, true, false, false, false, "", InputClosed},
    SetUp{"directory", Input, None, false, false, false, false, "", InputDirectory},
    SetUp{"socket", Input, Live, false, false, true, false, "", InputSocket},
    SetUp{"pipe-nonblocking", Input, Live, false, false, true, false, "", InputPipeNonBlocking},
    SetUp{"terminal-nonblocking", Input, Live, false, false, false, false, "", InputTerminalNonBlocking},
    SetUp{"fifo", Input, Live, false, false, true, true, kNoFifoOnWindows, InputFifo},
    SetUp{"pipe", Output, Live, false, false, false, false, "", OutputPipe},
    SetUp{"file", Output, Stored, false, false, true, false, "", OutputFile},
    SetUp{"terminal", Output, Live, false, false, false, false, "", OutputTerminal},
    SetUp{"closed", Output, None, true, false, false, false, "", OutputClosed},
    SetUp{"full", Output, None, false, false, false, false, "", OutputFull},
    SetUp{"vanished", Output, None, false, false, false, false, "", OutputVanished},
    SetUp{"socket", Output, Live, false, false, true, false, "", OutputSocket},
    SetUp{"pipe-nonblocking-full", Output, Live, false, true, true, false, "", OutputPipeNonBlockingFull},
    SetUp{"pipe", Error, Live, false, false, false, false, "", ErrorPipe},
    SetUp{"closed", Error, None, true, false, false, false, "", ErrorClosed},
};

}  // namespace

std::span<const SetUp> AllSetUps() { return kSetUps; }

const SetUp* FindSetUp(Stream stream, std::string_view name) {
  for (const SetUp& setUp : kSetUps) {
    if (setUp.stream == stream && setUp.name == name) return &setUp;
  }
  return nullptr;
}

const SetUp& PlainPipe(Stream stream) { return *FindSetUp(stream, "pipe"); }

std::string SetUpNames(Stream stream) {
  std::string names;
  for (const SetUp& setUp : kSetUps) {
    if (setUp.stream != stream) continue;
    if (!names.empty()) names += ", ";
    names += setUp.name;
  }
  return names;
}

std::string_view SetUpKey(Stream stream) {
  switch (stream) {
    case Input: return "stdin-from";
    case Output: return "stdout-to";
    case Error: return "stderr-to";
  }
  return {};
}

}  // namespace rovnice::conform
