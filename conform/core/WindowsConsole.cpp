#include "WindowsConsole.h"

#include <algorithm>

namespace rovnice::conform {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';
constexpr char kInterrupt = '\x03';  // Ctrl+C: the terminal makes it a signal; nothing is echoed

bool Printable(char c) { return c >= 0x20 && c < 0x7f; }

// The length of the escape sequence at `at`, or the rest of `text` when it ends
// inside one.
std::size_t EscapeLength(const std::string& text, std::size_t at) {
  std::size_t end = at + 1;
  if (end >= text.size()) return text.size() - at;
  if (text[end] == '[') {  // CSI: parameters and intermediates, then one final byte
    ++end;
    while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7e)) ++end;
    return std::min(end + 1, text.size()) - at;
  }
  if (text[end] == ']') {  // OSC: up to BEL or ESC backslash
    while (++end < text.size()) {
      if (text[end] == kBell) return end + 1 - at;
      if (text[end] == kEscape && end + 1 < text.size() && text[end + 1] == '\\') return end + 2 - at;
    }
    return text.size() - at;
  }
  return 2;
}

// The longest end of `text` from `from` on that begins `echo`, as far as it goes.
std::size_t PartialEchoAtEnd(const std::string& text, std::size_t from, const std::string& echo) {
  for (std::size_t start = std::max(from, text.size() - std::min(text.size(), echo.size() - 1)); start < text.size();
       ++start) {
    if (echo.compare(0, text.size() - start, text, start, text.size() - start) == 0) return text.size() - start;
  }
  return 0;
}

}  // namespace

std::string TypedAtConsole(const std::string& bytes) {
  std::string keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // one Enter
    keys += bytes[i] == '\n' ? '\r' : bytes[i];
  }
  return keys;
}

std::string WithoutEscapes(const std::string& screen) {
  std::string text;
  std::size_t at = 0;
  while (at < screen.size()) {
    if (screen[at] == kEscape) {
      at += EscapeLength(screen, at);
    } else {
      text += screen[at++];
    }
  }
  return text;
}

void ConsoleEcho::Typed(const std::string& keys, std::size_t written) {
  std::string line;
  for (const char key : keys) {
    if (key == '\r') {
      echoes_.push_back({line + "\r\n", written});
      line.clear();
    } else if (Printable(key)) {
      line += key;
    } else if (key != kInterrupt && static_cast<unsigned char>(key) < 0x20) {
      line += '^';  // a control key shows as ^ and its letter: Ctrl+Z is ^Z
      line += static_cast<char>(key + '@');
    }
  }
  if (!line.empty()) echoes_.push_back({line, written});
}

std::string ConsoleEcho::ProgramBytes(const std::string& screen) const {
  std::string text = WithoutEscapes(screen);
  std::size_t from = 0;
  for (const Echo& echo : echoes_) {
    const std::size_t start = std::max(from, echo.after);
    if (start > text.size()) break;
    const std::size_t found = text.find(echo.text, start);
    if (found != std::string::npos) {
      text.erase(found, echo.text.size());
      from = found;
      continue;
    }
    // Not all there yet: what has arrived of it is the console's too.
    text.erase(text.size() - PartialEchoAtEnd(text, start, echo.text));
    break;
  }
  return text;
}

}  // namespace rovnice::conform
