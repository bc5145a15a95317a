#pragma once
// Bytes as a JSON string, for reports that scripts read. Names and messages may
// carry any byte (a case file's name, a program's path), and JSON text is UTF-8:
// valid UTF-8 passes as it is, '"', '\' and control bytes are escaped, and each
// byte that is not part of valid UTF-8 becomes U+FFFD.
#include <string>
#include <string_view>

namespace rovnice::conform {

// The quoted JSON string.
std::string JsonString(std::string_view bytes);

}  // namespace rovnice::conform
