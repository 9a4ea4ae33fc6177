/*
 * Assembles an export line field by field. Every Add for a basic type or list calls Separate first
 * and then appends its text.
 */
#include "src/config/ConfigRowWriter.h"

#include "src/config/StringHelper.h"

namespace siege {

void ConfigRowWriter::Separate() {
  // A flag is used instead of testing for empty text, since the first field may itself be empty:
  // "" followed by 5 must give a tab and then 5.
  if (!first) text += '\t';
  first = false;
}

ConfigRowWriter& ConfigRowWriter::Add(int value) {
  Separate();
  text += std::to_string(value);
  return *this;
}

ConfigRowWriter& ConfigRowWriter::Add(float value) {
  Separate();
  text += StringHelper::FloatToString(value);
  return *this;
}

ConfigRowWriter& ConfigRowWriter::Add(const std::string& value) {
  Separate();
  text += value;
  return *this;
}

ConfigRowWriter& ConfigRowWriter::Add(const ConfigList<int>& value) {
  Separate();
  for (size_t i = 0; i < value.size(); ++i) {
    if (i > 0) text += '|';
    text += std::to_string(value[i]);
  }
  return *this;
}

ConfigRowWriter& ConfigRowWriter::Add(const ConfigList<float>& value) {
  Separate();
  for (size_t i = 0; i < value.size(); ++i) {
    if (i > 0) text += '|';
    text += StringHelper::FloatToString(value[i]);
  }
  return *this;
}

}  // namespace siege
