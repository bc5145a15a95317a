/*
 * Finds each word's start and end in turn and copies it out.
 */
#include "Words.h"

namespace rovnice::conform {

std::vector<std::string> SplitWords(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  std::vector<std::string> words;
  std::size_t start = text.find_first_not_of(kBlanks);
  while (start != std::string_view::npos) {
    const std::size_t end = text.find_first_of(kBlanks, start);
    // After a last word without a trailing blank, `end` is npos: substr clamps the length and the
    // next search ends the loop.
    words.emplace_back(text.substr(start, end - start));
    start = text.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace rovnice::conform
