#include "errors/IoMessages.h"

#include "errors/FailureTable.h"
#include "errors/NumberText.h"

namespace rovnice {

std::u16string IoErrorMessage(std::int32_t code) {
  const std::u16string_view text = IoCodeText(code);
  if (!text.empty()) return std::u16string(text);
  return u"I/O error " + DecimalText(code);
}

}  // namespace rovnice
