// sound-synth: makes every sound effect of the sound table as a short mono
// WAV in the Sound bundle and writes the bundle's manifest of clip entries.
#include "Synth.h"

#include <sndfile.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : SIEGELINE_SOURCE_DATA_DIR "/bundles/sound";
  std::filesystem::create_directories(out);
  nlohmann::ordered_json manifest;
  manifest["assets"] = nlohmann::ordered_json::array();
  for (const std::string& name : tools::Synth::EffectNames()) {
    // Effect sets this through its reference parameter; Render then turns it into the sample
    // count, so 0.07 s becomes 1543 samples.
    float seconds = 0.0f;
    const auto voices = tools::Synth::Effect(name, seconds);
    const auto samples = tools::Synth::Render(voices, seconds);
    SF_INFO info{};
    info.samplerate = tools::Synth::SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const std::string path = (out / (name + ".wav")).string();
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
      // With no handle to ask, the null argument fetches the library's error from the failed open.
      // Returning here also skips the manifest, which is written only after every sound.
      std::cerr << "cannot write " << path << ": " << sf_strerror(nullptr) << "\n";
      return 1;
    }
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    // Three name and value pairs in braces make one JSON object, appended as a single array
    // element.
    manifest["assets"].push_back({{"key", name}, {"type", "clip"}, {"file", name + ".wav"}});
  }
  std::ofstream(out / "sound.json") << manifest.dump(2) << "\n";
  std::cout << "wrote " << tools::Synth::EffectNames().size() << " sounds into " << out << "\n";
  return 0;
}
