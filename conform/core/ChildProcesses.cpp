#include "ChildProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace rovnice::conform {
namespace {

constexpr int kMostAtOnce = 1024;  // children killed in one round; the next round takes the rest
// A child alive but not listed (/proc unreadable, say): a few more looks, then give up.
constexpr int kUnlistedRounds = 100;
constexpr useconds_t kUnlistedPauseMicroseconds = 1000;

// Reads a decimal number at `text`; moves past it.
pid_t ReadNumber(const char*& text, const char* end) {
  pid_t value = 0;
  while (text < end && *text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
  return value;
}

#ifdef __linux__

// The children of the calling thread as /proc lists them (Linux 3.5 and later,
// with CONFIG_PROC_CHILDREN as every major distribution builds it); -1 when the
// file is not there.
int ListedChildren(pid_t* children, int most) {
  const int fd = ::open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[8192];
  ssize_t length = 0;
  ssize_t n;
  while ((n = ::read(fd, text + length, sizeof text - static_cast<std::size_t>(length))) > 0) length += n;
  ::close(fd);
  int count = 0;
  const char* at = text;
  const char* const end = text + length;
  while (at < end && count < most) {
    const pid_t pid = ReadNumber(at, end);
    if (pid > 0) children[count++] = pid;
    while (at < end && (*at < '0' || *at > '9')) ++at;
  }
  return count;
}

// Without that file: every process whose parent is this one, from /proc/PID/stat.
int ScannedChildren(pid_t* children, int most) {
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return 0;
  const pid_t self = ::getpid();
  int count = 0;
  alignas(8) char entries[8192];
  long n;
  while (count < most && (n = ::syscall(SYS_getdents64, proc, entries, sizeof entries)) > 0) {
    for (long offset = 0; offset < n && count < most;) {
      const char* entry = entries + offset;
      unsigned short size;
      __builtin_memcpy(&size, entry + 16, sizeof size);  // d_reclen
      offset += size;
      const char* name = entry + 19;                      // d_name
      const char* nameEnd = name;
      while (*nameEnd != '\0') ++nameEnd;
      const char* digits = name;
      const pid_t pid = ReadNumber(digits, nameEnd);
      if (pid <= 0 || digits != nameEnd) continue;
      char path[40] = "/proc/";
      char* p = path + 6;
      for (const char* d = name; d < nameEnd && p < path + 30; ++d) *p++ = *d;
      for (const char* tail = "/stat"; *tail != '\0'; ++tail) *p++ = *tail;
      *p = '\0';
      const int stat = ::open(path, O_RDONLY | O_CLOEXEC);
      if (stat < 0) continue;
      char text[512];
      const ssize_t length = ::read(stat, text, sizeof text);
      ::close(stat);
      if (length <= 0) continue;
      // "pid (name) state ppid ...": the name may hold anything, so from its last ')'.
      const char* at = text + length;
      while (at > text && *(at - 1) != ')') --at;
      const char* end = text + length;
      while (at < end && (*at == ' ' || (*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z'))) ++at;
      if (ReadNumber(at, end) == self) children[count++] = pid;
    }
  }
  ::close(proc);
  return count;
}

int Children(pid_t* children, int most) {
  const int listed = ListedChildren(children, most);
  return listed >= 0 ? listed : ScannedChildren(children, most);
}

#else

int Children(pid_t*, int) { return 0; }

#endif

}  // namespace

bool BecomeSubreaper() {
#ifdef __linux__
  return ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
#else
  return false;
#endif
}

void EndEveryChild() {
  pid_t children[kMostAtOnce];
  for (int unlisted = 0; unlisted < kUnlistedRounds;) {
    const int count = Children(children, kMostAtOnce);
    for (int i = 0; i < count; ++i) {
      // Its group first: what it started there dies with it instead of becoming
      // a child of this process for the next round.
      ::kill(-children[i], SIGKILL);
      ::kill(children[i], SIGKILL);
    }
    for (int i = 0; i < count; ++i) {
      while (::waitpid(children[i], nullptr, __WALL) < 0 && errno == EINTR) {
      }
    }
    // Children that had ended before: their zombies.
    while (::waitpid(-1, nullptr, WNOHANG | __WALL) > 0) {
    }
    if (count > 0) continue;
    // None listed: done once no child at all is left to wait for.
    if (::waitpid(-1, nullptr, WNOHANG | __WALL) < 0 && errno == ECHILD) return;
    ++unlisted;  // one that was just forked, and not yet listed
    ::usleep(kUnlistedPauseMicroseconds);
  }
}

}  // namespace rovnice::conform
