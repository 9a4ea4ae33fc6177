// RegisterAssetTypes: tells the bundle reader about every asset type and
// prefab component the game ships. Called once before anything loads.
#pragma once

namespace siege {

void RegisterAssetTypes();

}  // namespace siege
