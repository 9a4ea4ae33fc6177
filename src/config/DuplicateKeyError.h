// DuplicateKeyError: a second row with an id already in its table's index, or
// a second table for a row class already registered. Tables are built
// without duplicates, so this means the data is broken.
#pragma once

#include <stdexcept>
#include <string>

namespace siege {

class DuplicateKeyError : public std::invalid_argument {
public:
  explicit DuplicateKeyError(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace siege
