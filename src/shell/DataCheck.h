// DataCheck: validates every bundle and table under the assets folder without
// starting the game, printing one line per problem. Drives --check-data.
#pragma once

#include <ostream>
#include <string>

namespace siege {

class DataCheck {
public:
  // Returns the number of problems found.
  static int Run(const std::string& assetsDir, std::ostream& out);
};

}  // namespace siege
