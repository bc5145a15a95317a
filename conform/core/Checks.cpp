/*
 * Builds checks that point into the caller's cases, which must therefore outlive them.
 */
#include "Checks.h"

namespace rovnice::conform {

std::vector<Check> CaseChecks(const std::vector<const Case*>& cases) {
  std::vector<Check> checks;
  for (const Case* c : cases) checks.push_back({c, std::nullopt, c->suite, c->name});
  return checks;
}

std::vector<Check> VariantChecks(const std::vector<const Case*>& cases, const Platform& platform) {
  std::vector<Check> checks;
  for (const Variant& variant : InvariantSetUps()) {
    for (const Case* c : cases) {
      if (!TakesVariants(*c) || !c->RunsOn(platform.name)) continue;
      // Case `a` of suite `s` under variant `v` is named `v.s__a`; the suite keeps same-named
      // cases of different files apart.
      checks.push_back({c, variant, variant.name, c->suite + "__" + c->name});
    }
  }
  return checks;
}

}  // namespace rovnice::conform
