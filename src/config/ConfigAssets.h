// Registers the asset types of the configuration tables with the bundle
// reader. The start-up calls it once before the "Config" bundle is read.
#pragma once

namespace siege {

// Bundle entries of type "table" become table categories (ConfigTableLoader).
void RegisterConfigAssetTypes();

}  // namespace siege
