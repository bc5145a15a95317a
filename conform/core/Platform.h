#pragma once
// A platform as the cases know it, read from platform.values: its name, its values
// (such as error numbers) and how the runner treats a program built for it.
#include <map>
#include <string>
#include <vector>

namespace rovnice::conform {

// Values that differ by platform: name -> text, per platform.
using PlatformValues = std::map<std::string, std::map<std::string, std::string>>;

// The value that says how the runner treats a platform's program: "posix" (the
// default) or "wine".
inline constexpr const char* kRunnerKey = "RUNNER";

struct Platform {
  std::string name = "linux";
  std::map<std::string, std::string> values;
  // A Windows program under Wine: a terminal is a Windows console that Wine draws,
  // a missing standard handle needs the Windows parent launcher, the program sees a
  // path as "Z:" and the path, and a start that Wine ends at once runs once more.
  bool wine = false;

  // What the system puts in front of a POSIX path as the program sees it.
  std::size_t PathPrefixLength() const { return wine ? 2 : 0; }
};

// The platforms that have a section in the values, in order.
std::vector<std::string> PlatformNames(const PlatformValues& values);

// The platform NAME; throws CaseFileError when the values have no section for it.
Platform FindPlatform(const PlatformValues& values, const std::string& name);

// Replaces every {NAME} (an upper-case letter, then upper-case letters, digits or
// '_') with the platform's value; throws CaseFileError for a name without one.
std::string FillPlaceholders(const std::string& text, const Platform& platform);

}  // namespace rovnice::conform
