/*
 * Gathers a theme as plain lists of parts and notes. AddLine and AddChord split their text into
 * tokens, turn names into note numbers with Pitch and store them through AddNote, in the order
 * added rather than sorted by time. A bad token throws, but notes stored before it stay.
 */
#include "Score.h"

#include <sstream>
#include <stdexcept>

namespace tools {

void Score::AddPart(int channel, int program, int volume, int pan) { parts.push_back({channel, program, volume, pan}); }

void Score::AddNote(int channel, double startBeat, double beats, int pitch, int velocity) {
  notes.push_back({channel, startBeat, beats, pitch, velocity});
}

double Score::AddLine(int channel, double startBeat, const std::string& line, int velocity, double legato) {
  // Bar lines are only for the reader.
  std::string text = line;
  for (char& c : text) {
    if (c == '|') c = ' ';
  }
  std::istringstream in(text);
  std::string token;
  double beat = startBeat;
  while (in >> token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("a note as NAME:BEATS, got '" + token + "'");
    const double beats = std::stod(token.substr(colon + 1));
    const std::string name = token.substr(0, colon);
    // Legato shortens the sound, not the step: "E5:1 r:0.5" from beat 4 at 0.9 stores a note of
    // 0.9 beats and returns 5.5.
    if (name != "r") AddNote(channel, beat, beats * legato, Pitch(name), velocity);
    beat += beats;
  }
  return beat;
}

void Score::AddChord(int channel, double startBeat, double beats, const std::string& chord, int velocity) {
  std::istringstream in(chord);
  std::string name;
  while (in >> name) AddNote(channel, startBeat, beats, Pitch(name), velocity);
}

double Score::LoopSeconds() const { return loopBeats * (microsecondsPerBeat / 1e6); }

int Score::Pitch(const std::string& name) {
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("a note name, got '" + name + "'");
  int pitch = steps[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++pitch;
    ++i;
  } else if (name[i] == 'b') {
    --pitch;
    ++i;
  }
  // Exactly one octave digit must end the name; the size test comes first because "C#" has nothing
  // left to read.
  if (i >= name.size() || name[i] < '0' || name[i] > '8' || i + 1 != name.size()) {
    throw std::invalid_argument("a note name with an octave, got '" + name + "'");
  }
  // "Bb3" gives 11 - 1 + (3 + 1) * 12 = 58.
  return pitch + (name[i] - '0' + 1) * 12;
}

}  // namespace tools
