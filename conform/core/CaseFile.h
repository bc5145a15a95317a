#pragma once
// Reading the case files (*.cases) and the table of per-platform values.
#include <string>
#include <string_view>
#include <vector>

#include "Case.h"
#include "Platform.h"

namespace rovnice::conform {

// Parses the text of one case file; `suite` names its cases' group and
// `platforms` are the ones a case may name (the sections of platform.values).
// Throws CaseFileError with "file:line: what" for the first mistake.
std::vector<Case> ParseCaseFile(const std::string& file, const std::string& suite, const std::string& text,
                                const std::vector<std::string>& platforms);

// Parses the value of "exit:": a code, or "signal N".
ExpectedEnd ParseExpectedEnd(std::string_view text);

// Parses "platform NAME" sections of "KEY: value" lines.
PlatformValues ParsePlatformValues(const std::string& file, const std::string& text);

}  // namespace rovnice::conform
