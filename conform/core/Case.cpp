/*
 * Matches a platform name exactly against a case's list, where no list admits all.
 */
#include "Case.h"

#include <algorithm>


namespace rovnice::conform {
bool Case::RunsOn(const std::string& platform) const {
  return platforms.empty() || std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
}

}  // namespace rovnice::conform
