// music-maker: the build's music step. "midi THEME OUT.mid" writes a theme's
// score (with a ring-out after the loop) for a General MIDI renderer; "loop
// THEME IN.wav OUT.ogg" folds that rendering into the seamless loop the game
// streams.
#include "LoopFolder.h"
#include "MidiWriter.h"
#include "Themes.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr double TailSeconds = 4.0;
constexpr float TargetRms = 0.12f;
constexpr float MaxPeak = 0.89f;
constexpr double OggQuality = 0.15;

int Usage() {
  std::cerr << "usage: music-maker midi THEME OUT.mid | music-maker loop THEME IN.wav OUT.ogg\n"
               "themes: menu_theme battle_theme\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "midi" && argc == 4) {
      tools::MidiWriter::WriteFile(tools::Themes::Make(argv[2]), TailSeconds, argv[3]);
      return 0;
    }
    if (command == "loop" && argc == 5) {
      const tools::Score score = tools::Themes::Make(argv[2]);
      int channels = 0;
      int rate = 0;
      const auto rendered = tools::LoopFolder::ReadWav(argv[3], channels, rate);
      const auto loopFrames = static_cast<int64_t>(std::llround(score.LoopSeconds() * rate));
      if (rendered.size() < static_cast<size_t>(loopFrames) * static_cast<size_t>(channels)) {
        std::cerr << argv[3] << ": the rendering is shorter than the loop (" << score.LoopSeconds() << " s)\n";
        return 1;
      }
      auto loop = tools::LoopFolder::Fold(rendered, channels, loopFrames);
      tools::LoopFolder::Level(loop, TargetRms, MaxPeak);
      tools::LoopFolder::WriteOgg(argv[4], loop, channels, rate, OggQuality);
      std::cout << "music-maker: " << argv[2] << " " << score.LoopSeconds() << " s loop -> " << argv[4] << "\n";
      return 0;
    }
    return Usage();
  } catch (const std::exception& error) {
    std::cerr << "music-maker: " << error.what() << "\n";
    return 1;
  }
}
