#pragma once
// The report of a failure that no handler of the main flow takes: on standard
// error, "Exception <class> in module <file> at <offset>." CR LF, the message with
// a closing "." CR LF, then CR LF; exit code 1.
#include <cstddef>
#include <string>
#include <string_view>

namespace rovnice {

inline constexpr std::size_t kFailureReportMaxLength = 1024;

std::u16string FormatFailureReport(std::u16string_view className, std::u16string_view message,
                                   const void* address);

// Drains standard output first; a failing drain is raised and reported instead.
[[noreturn]] void ReportUnhandledFailure(std::u16string_view className, std::u16string_view message,
                                         const void* address);

}  // namespace rovnice
