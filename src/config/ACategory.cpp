#include "src/config/ACategory.h"

namespace siege {

void ACategory::BeginInit() {}

void ACategory::EndInit() {}

void ACategory::ConvertToContentList(const std::vector<std::shared_ptr<IConfig>>&) {}

void ACategory::ClearData() {}

}  // namespace siege
