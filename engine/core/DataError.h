// DataError: a data file that does not hold what it must. Carries the file,
// the row or line (1-based, 0 when unknown), the column or field, and what
// was expected, so that start-up and --check-data can name the exact place.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
  DataError(std::string file, int line, std::string field, std::string problem);

  const std::string& File() const { return file; }
  int Line() const { return line; }
  const std::string& Field() const { return field; }
  const std::string& Problem() const { return problem; }

private:
  static std::string Compose(const std::string& file, int line, const std::string& field, const std::string& problem);
  std::string file;
  int line;
  std::string field;
  std::string problem;
};

}  // namespace engine
