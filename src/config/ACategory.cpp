/*
 * Empty defaults, so a table overrides only the steps it needs.
 */
#include "src/config/ACategory.h"

namespace siege {

void ACategory::BeginInit() {}

void ACategory::ClearData() {}

}  // namespace siege
