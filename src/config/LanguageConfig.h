// LanguageConfig: one visible text (Id is the text id) in each of the eleven language columns.
// LanguageHelper picks the column of the stored language.
#pragma once

#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class LanguageConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "LanguageConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  std::string ChineseSimplified;
  std::string ChineseTraditional;
  std::string English;
  std::string Korean;
  std::string German;
  std::string Japanese;
  std::string Italian;
  std::string Spanish;
  std::string French;
  std::string Portuguese;
  std::string Dutch;
};

}  // namespace siege
