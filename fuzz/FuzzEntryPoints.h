// FuzzEntryPoints: every loader of outside or stored data, each behind one
// function that takes raw bytes. The fuzz targets and the regression test both
// call these, so a saved crasher replays through exactly the code that found it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace siege::fuzz {

class FuzzEntryPoints {
public:
  using Run = void (*)(std::string_view input);
  struct Target {
    const char* Name;
    Run Feed;
  };

  // Every target, in a fixed order; the names are the fuzz executables' and the regression folders'.
  static const std::vector<Target>& All();
  static const Target* Find(std::string_view name);

  // Once per process: a quiet log, the asset types, the shipped data as assets and `scratchDir`
  // as the data folder, with a bundle folder mirroring the shipped bundles' files.
  static void Prepare(const std::string& scratchDir);
  static const std::string& ScratchDir();
};

}  // namespace siege::fuzz
