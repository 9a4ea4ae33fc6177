/*
 * Default row behaviour for classes that override nothing: parsing changes nothing, cloning gives
 * null and printing gives empty text.
 */
#include "src/config/IConfig.h"

namespace siege {

void IConfig::DeSerialize(const ConfigCells&) {}

std::shared_ptr<IConfig> IConfig::Clone() const { return nullptr; }

std::string IConfig::CopyValueToExcel() const { return std::string(); }

}  // namespace siege
