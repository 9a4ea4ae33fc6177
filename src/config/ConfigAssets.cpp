/*
 * Connects the bundle reader's loader registry to the table loader.
 */
#include "src/config/ConfigAssets.h"

#include "engine/core/Asset.h"
#include "src/config/ConfigTableLoader.h"

namespace siege {

void RegisterConfigAssetTypes() { engine::AssetLoaders::Register("table", ConfigTableLoader::Load); }

}  // namespace siege
