// Text to bytes on Windows: the system's own conversion, with no flags, so that a
// character the code page lacks becomes its default character.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/TextEncoding.h"
#include "platform/win32/Win32CodePage.h"

namespace rovnice::platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

int Convert(UINT codePage, std::u16string_view text, std::uint8_t* out, int capacity) {
  return WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(text.data()),
                             static_cast<int>(text.size()), reinterpret_cast<char*>(out), capacity,
                             nullptr, nullptr);
}

}  // namespace

std::size_t EncodeInCodePage(unsigned codePage, std::u16string_view text, std::uint8_t* out, std::size_t capacity) {
  if (text.empty() || capacity == 0) return 0;
  const int room = capacity > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(capacity);
  // Too little room: give up whole characters from the end until the rest fits,
  // so that no multi-byte character is cut in two.
  while (!text.empty()) {
    const int needed = Convert(codePage, text, nullptr, 0);
    if (needed <= 0) return 0;
    if (needed <= room) return static_cast<std::size_t>(Convert(codePage, text, out, room));
    text.remove_suffix(text.size() >= 2 && IsLowSurrogate(text.back()) ? 2 : 1);
  }
  return 0;
}

std::size_t EncodeAnsi(std::u16string_view text, std::uint8_t* out, std::size_t capacity) {
  return EncodeInCodePage(GetACP(), text, out, capacity);
}

std::size_t EncodeOem(std::u16string_view text, std::uint8_t* out, std::size_t capacity) {
  return EncodeInCodePage(CP_OEMCP, text, out, capacity);
}

}  // namespace rovnice::platform
