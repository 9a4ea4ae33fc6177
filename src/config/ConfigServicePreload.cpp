// PreLoad() lives apart from the rest of ConfigService because it is the only
// part that reaches the resource service.
#include "src/config/ConfigService.h"

#include "engine/core/ServiceSet.h"
#include "src/resources/ResourcesService.h"

namespace siege {

void ConfigService::PreLoad() {
  ResourcesService* resources = engine::FindService<ResourcesService>();
  if (resources == nullptr) throw std::runtime_error("ConfigService.PreLoad: the resource service is not created");
  resources->LoadBundle("Config");
  PreLoad(resources->GetAllAsset("Config"));
}

}  // namespace siege
