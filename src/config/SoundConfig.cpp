/*
 * Reads a sound's table row into typed fields and writes them back as text. DeSerialize addresses
 * cells by their position in Columns(), so moving a column means changing its index there and its
 * place in CopyValueToExcel.
 */
#include "src/config/SoundConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& SoundConfig::Columns() {
  static const std::vector<std::string> columns{"Id", "ClipName", "ABName", "Duration", "SpatialBlend", "Priority"};
  return columns;
}

void SoundConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  ClipName = row.String(1);
  ABName = row.String(2);
  Duration = row.Float(3);
  SpatialBlend = row.Int(4);
  Priority = row.Int(5);
  row.Finish(*this);
}

std::shared_ptr<IConfig> SoundConfig::Clone() const { return std::make_shared<SoundConfig>(*this); }

std::string SoundConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(ClipName);
  line.Add(ABName);
  line.Add(Duration);
  line.Add(SpatialBlend);
  line.Add(Priority);
  // An extra value behind the six columns; Columns() has no name for it.
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege
