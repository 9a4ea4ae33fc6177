// Score: one theme as notes on General MIDI channels, in beats, with the
// tempo and the length of the loop. Parts are written in a short text
// form ("E5:1 G5:0.5 r:0.5 | ..."), one token per note or rest.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct ScoreNote {
  int channel = 0;
  double startBeat = 0.0;
  double beats = 1.0;
  int pitch = 60;  // MIDI note number
  int velocity = 90;
};

struct ScorePart {
  int channel = 0;
  int program = 0;  // General MIDI program, 0-based; ignored on the drum channel
  int volume = 100;
  int pan = 64;
};

class Score {
public:
  static constexpr int DrumChannel = 9;

  int microsecondsPerBeat = 500000;
  int loopBeats = 64;
  std::vector<ScorePart> parts;
  std::vector<ScoreNote> notes;

  void AddPart(int channel, int program, int volume, int pan);
  // Adds the tokens of `line` from `startBeat`, each note lasting `legato` of its written length.
  // Returns the beat after the last token. Throws std::invalid_argument on a bad token.
  double AddLine(int channel, double startBeat, const std::string& line, int velocity, double legato = 0.9);
  // Adds one chord (note names separated by spaces) held for `beats`.
  void AddChord(int channel, double startBeat, double beats, const std::string& chord, int velocity);
  void AddNote(int channel, double startBeat, double beats, int pitch, int velocity);

  double LoopSeconds() const;
  // "C4" = 60, "F#5", "Bb3"; throws std::invalid_argument on anything else.
  static int Pitch(const std::string& name);
};

}  // namespace tools
