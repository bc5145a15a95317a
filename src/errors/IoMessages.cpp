#include "errors/IoMessages.h"

#include "console/PendingIoError.h"
#include "errors/FailureTable.h"
#include "errors/NumberText.h"

namespace rovnice {

std::u16string IoErrorMessage(std::int32_t code) {
  const std::u16string_view text = IoCodeText(code);
  if (!text.empty()) return std::u16string(text);
  return u"I/O error " + DecimalText(code);
}

EInOutError* MakeIoError() {
  // Cleared before anything is allocated: out of memory here loses the code.
  const std::int32_t code = PendingIoError;
  PendingIoError = 0;
  return new EInOutError(IoErrorMessage(code), code);
}

}  // namespace rovnice
