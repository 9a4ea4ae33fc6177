// The libFuzzer entry of one target; SIEGELINE_FUZZ_TARGET names it at build time.
#include "fuzz/FuzzEntryPoints.h"

#include "engine/platform/FileSystem.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const siege::fuzz::FuzzEntryPoints::Target* target = nullptr;

void RemoveScratch() {
  std::error_code error;
  std::filesystem::remove_all(siege::fuzz::FuzzEntryPoints::ScratchDir(), error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Each fuzzing process (libFuzzer may run several) gets its own scratch folder.
  std::string scratch = (std::filesystem::temp_directory_path() /
                         ("siegeline-fuzz-" + std::string(SIEGELINE_FUZZ_TARGET) + "-" + std::to_string(getpid())))
                            .string();
  std::filesystem::create_directories(scratch);
  siege::fuzz::FuzzEntryPoints::Prepare(scratch);
  engine::FileSystem::SetDurable(false);
  std::atexit(&RemoveScratch);
  target = siege::fuzz::FuzzEntryPoints::Find(SIEGELINE_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "unknown fuzz target %s\n", SIEGELINE_FUZZ_TARGET);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  target->Feed(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
