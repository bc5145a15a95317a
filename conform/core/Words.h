#pragma once
// Splitting a line of words at blanks, as a command or a list is given.
#include <string>
#include <string_view>
#include <vector>

namespace rovnice::conform {

// The words of `text`, split at spaces, tabs and line ends; none for blank text.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace rovnice::conform
