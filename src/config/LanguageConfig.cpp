/*
 * Maps the text id and eleven language columns to fields and back. Columns, DeSerialize and
 * CopyValueToExcel each spell out the same order, and a new language has to be added to all three
 * at the same position.
 */
#include "src/config/LanguageConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

// The table loader compares the file's header with these names one by one, so renaming or moving
// one here calls for the same change in the table file.
const std::vector<std::string>& LanguageConfig::Columns() {
  static const std::vector<std::string> columns{"Id",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "English",
                                                "Korean",
                                                "German",
                                                "Japanese",
                                                "Italian",
                                                "Spanish",
                                                "French",
                                                "Portuguese",
                                                "Dutch"};
  return columns;
}

// Every column after Id is text, so two swapped indexes would raise no error; the texts would
// simply appear under the wrong language.
void LanguageConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  ChineseSimplified = row.String(1);
  ChineseTraditional = row.String(2);
  English = row.String(3);
  Korean = row.String(4);
  German = row.String(5);
  Japanese = row.String(6);
  Italian = row.String(7);
  Spanish = row.String(8);
  French = row.String(9);
  Portuguese = row.String(10);
  Dutch = row.String(11);
  row.Finish(*this);
}

// Copies every field, ConfigName and IsEmpty included; the strings are separate from this row's.
std::shared_ptr<IConfig> LanguageConfig::Clone() const { return std::make_shared<LanguageConfig>(*this); }

std::string LanguageConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(ChineseSimplified);
  line.Add(ChineseTraditional);
  line.Add(English);
  line.Add(Korean);
  line.Add(German);
  line.Add(Japanese);
  line.Add(Italian);
  line.Add(Spanish);
  line.Add(French);
  line.Add(Portuguese);
  line.Add(Dutch);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege
