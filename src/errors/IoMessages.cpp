#include "errors/IoMessages.h"

#include <string_view>

#include "console/FailureCodes.h"
#include "errors/NumberText.h"

namespace rovnice {
namespace {

struct IoMessage {
  std::int32_t code;
  std::u16string_view text;
};

// Searched in this order. The text for 3 keeps its placeholder: there is no file
// name to put in it, and the text is used without formatting.
constexpr IoMessage kIoMessages[] = {
    {2, u"File not found"},
    {3, u"Invalid file name - %s"},
    {4, u"Too many open files"},
    {5, u"File access denied"},
    {100, u"Read beyond end of file"},
    {101, u"Disk full"},
    {kInvalidNumericInput, u"Invalid numeric input"},
};

}  // namespace

std::u16string IoErrorMessage(std::int32_t code) {
  for (const IoMessage& entry : kIoMessages) {
    if (entry.code == code) return std::u16string(entry.text);
  }
  return u"I/O error " + DecimalText(code);
}

}  // namespace rovnice
