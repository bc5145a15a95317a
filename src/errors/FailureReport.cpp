#include "errors/FailureReport.h"

#include <cstdint>

#include "console/ConsoleOutput.h"
#include "errors/CheckIo.h"
#include "errors/DirectWrite.h"
#include "errors/EndProcess.h"
#include "errors/NumberText.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"

namespace rovnice {

std::u16string FormatFailureReport(std::u16string_view className, std::u16string_view message,
                                   const void* address) {
  // The module that holds the address, else the program itself at a 4096 bias.
  // The offset is a 32-bit number on every build, as the 32-bit program shows it.
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  platform::ModuleInfo module;
  std::uint32_t offset = 0;
  if (platform::FindModule(address, module)) {
    offset = static_cast<std::uint32_t>(at - module.loadAddress);
  } else {
    module.fileName = platform::ProgramFileName();
    offset = at != 0 ? static_cast<std::uint32_t>(at - 4096) : 0;
  }
  std::u16string text = u"Exception ";
  text += className;
  text += u" in module ";
  text += module.fileName;
  text += u" at ";
  text += HexText(offset, 8);
  text += u".\r\n";
  text += message;
  if (!message.empty() && message.back() != u'.') text += u'.';
  text += u"\r\n";
  if (text.size() > kFailureReportMaxLength) text.resize(kFailureReportMaxLength);
  return text;
}

void ReportUnhandledFailure(std::u16string_view className, std::u16string_view message, const void* address) {
  const std::u16string text = FormatFailureReport(className, message, address);
  // Pending output comes out before the report.
  DrainOutput();
  CheckIo();
  std::uint8_t bytes[kFailureReportMaxLength * 3];
  const std::size_t count = platform::EncodeOem(text, bytes, sizeof bytes);
  WriteLineDirectly(platform::StandardStream::Error, bytes, count);
  EndProcess(1);
}

}  // namespace rovnice
