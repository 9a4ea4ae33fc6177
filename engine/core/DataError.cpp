/*
 * Builds the what() text from the same four parts that the error stores.
 */
#include "engine/core/DataError.h"

namespace engine {

// The base is initialised first, so Compose reads the strings before the members move them away.
DataError::DataError(std::string f, int l, std::string fld, std::string p)
    : std::runtime_error(Compose(f, l, fld, p)),
      file(std::move(f)),
      line(l),
      field(std::move(fld)),
      problem(std::move(p)) {}

std::string DataError::Compose(const std::string& file, int line, const std::string& field,
                               const std::string& problem) {
  std::string text = file;
  if (line > 0) text += ":" + std::to_string(line);
  if (!field.empty()) text += ": " + field;
  text += ": " + problem;
  return text;
}

}  // namespace engine
