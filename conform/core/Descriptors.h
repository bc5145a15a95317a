#pragma once
// File descriptors the runner owns, and the pipes, sockets, files and terminals it
// makes of them. Every descriptor lies above 2 and closes on exec from the moment
// it is made (runs may start programs from several threads at once), so a
// program receives exactly the three handles its case sets up and nothing else.
#include <string>
#include <utility>

namespace rovnice::conform {

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Close();

 private:
  int fd_ = -1;
};

// Throws std::runtime_error with `what` and the text of errno.
[[noreturn]] void ThrowSystem(const std::string& what);

// Moves a fresh descriptor above 2 with close-on-exec; throws for fd < 0.
Fd Lifted(int fd, const char* what);
// Another descriptor of the same open file (its flags and offset are shared).
Fd Duplicate(const Fd& fd);
void MakeNonBlocking(const Fd& fd);
void MakeBlocking(const Fd& fd);

// Two connected ends: bytes written to `write` are read from `read`.
struct Channel {
  Fd read;
  Fd write;
};
Channel MakePipe();
// A pair of Unix stream sockets; either end may read or write.
Channel MakeSocketPair();
// A named pipe (FIFO) opened at both ends; its name is gone again when this
// returns, so nothing is left behind.
Channel MakeFifo();

// Fills a pipe through its non-blocking write end until it takes no more; returns
// how many bytes that took.
std::size_t FillPipe(const Fd& writeEnd);

// A file with no name, so nothing is left behind whatever happens to the run.
Fd AnonymousFile();
void WriteAll(const Fd& fd, const std::string& bytes);
Fd OpenPath(const char* path, int flags);

struct Terminal {
  Fd master;
  Fd slave;
};
// A pseudo-terminal in line mode without echo and without output translation, so
// the master sees exactly the program's bytes. Ctrl+C (3) interrupts and Ctrl+D (4)
// ends a line or the input; every other byte passes through as typed.
Terminal OpenTerminal();

}  // namespace rovnice::conform
