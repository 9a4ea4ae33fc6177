/*
 * Builds each theme as a Score by laying notes on one timeline, counted in beats from the start of
 * the loop. A theme sets its tempo and parts, then hands a chord table to Accompany, which walks
 * it and adds arpeggio, bass and held chords. Melody, drums and ornaments are placed on top at
 * beat positions worked out separately, so only matching arithmetic keeps them in step with the
 * chords. A change to a bar's chords therefore calls for a look at the melody text and the bass
 * pattern too.
 */
#include "Themes.h"

#include <initializer_list>
#include <stdexcept>

namespace tools {
namespace {

// General MIDI programs, 0-based.
constexpr int Glockenspiel = 9;
constexpr int AcousticBass = 32;
constexpr int Cello = 42;
constexpr int PizzicatoStrings = 45;
constexpr int Harp = 46;
constexpr int Timpani = 47;
constexpr int Strings = 48;
constexpr int FrenchHorn = 60;
constexpr int BrassSection = 61;
constexpr int Flute = 73;

// General MIDI drum keys.
constexpr int Kick = 36;
constexpr int SideStick = 37;
constexpr int Snare = 38;
constexpr int ClosedHat = 42;
constexpr int Crash = 49;
constexpr int Shaker = 82;

constexpr int BeatsPerBar = 4;
constexpr int Bars = 16;

struct Chord {
  const char* root;  // with its octave: the bass plays it an octave lower
  bool minor;
  // Whole or half beats: Arpeggio cuts beats * 2 down to a whole count, so 1.75 beats would get
  // only 3 notes.
  double beats;
};

using Bar = std::vector<Chord>;

int Third(const Chord& c) { return c.minor ? 3 : 4; }

// Calls `each(chord, startBeat)` for every chord of the progression, one bar after another.
template <typename F>
void ForEachChord(const std::vector<Bar>& bars, F each) {
  double beat = 0.0;
  for (const Bar& bar : bars) {
    double inBar = 0.0;
    for (const Chord& chord : bar) {
      each(chord, beat + inBar);
      inBar += chord.beats;
    }
    // The next bar starts four beats on whatever this bar's chords add up to, so a wrong chord
    // length leaves a gap or an overlap here but does not shift later bars.
    beat += BeatsPerBar;
  }
}

// Eighth notes over the chord from `offsets` (0 root, 1 third, 2 fifth; +3 per octave).
void Arpeggio(Score& s, int channel, const Chord& c, double start, const std::vector<int>& offsets, int velocity,
              double legato) {
  const int root = Score::Pitch(c.root);
  const int tones[] = {0, Third(c), 7};
  for (int step = 0; step < static_cast<int>(c.beats * 2); ++step) {
    // The pattern restarts with each chord and wraps when it runs out, so `offsets` must not be
    // empty. A 2-beat chord plays just the first four entries of an eight-entry pattern.
    const int o = offsets[static_cast<size_t>(step) % offsets.size()];
    const int accent = step % 2 == 0 ? 8 : 0;
    // Offset 4 on a major chord is tones[1] + 12, which is 16 semitones above the root. Offsets
    // must not be negative, as o % 3 indexes the array.
    s.AddNote(channel, start + step * 0.5, 0.5 * legato, root + tones[o % 3] + 12 * (o / 3), velocity + accent);
  }
}

void Pad(Score& s, int channel, const Chord& c, double start, int velocity) {
  const int root = Score::Pitch(c.root);
  // Stopping at 97% (3.88 beats of a 4-beat chord) releases the notes before the next chord, which
  // may strike the same pitches again.
  for (int tone : {0, Third(c), 7}) s.AddNote(channel, start, c.beats * 0.97, root + tone, velocity);
}

struct Part {
  int channel;
  int program;
  int volume;
  int pan;
};

// A 16-bar loop at the tempo, with its parts (the drums' program is 0).
Score NewScore(int microsecondsPerBeat, std::initializer_list<Part> parts) {
  Score s;
  s.microsecondsPerBeat = microsecondsPerBeat;
  // 16 * 4 = 64 beats, which the chord table, melody and drums of a theme must all fill: 38.4 s at
  // 600000 microseconds a beat, 28.8 s at 450000.
  s.loopBeats = Bars * BeatsPerBar;
  for (const Part& p : parts) s.AddPart(p.channel, p.program, p.volume, p.pan);
  return s;
}

// What plays under the melody on every chord: an arpeggio, the theme's bass (given the root an
// octave down) and a held chord, in that order.
struct Accompaniment {
  int arpChannel;
  std::vector<int> arpOffsets;
  int arpVelocity;
  // A share of an eighth note: 1.6 holds each note 0.8 beats, ringing over the next, while 0.45
  // cuts it to 0.225.
  double arpLegato;
  int padChannel;
  int padVelocity;
};

template <typename F>
void Accompany(Score& s, const std::vector<Bar>& bars, const Accompaniment& a, F bass) {
  ForEachChord(bars, [&](const Chord& c, double start) {
    Arpeggio(s, a.arpChannel, c, start, a.arpOffsets, a.arpVelocity, a.arpLegato);
    bass(c, start, Score::Pitch(c.root) - 12);
    Pad(s, a.padChannel, c, start, a.padVelocity);
  });
}

}  // namespace

// A name added here needs its own branch in Make, since nothing else ties the two together.
const std::vector<std::string>& Themes::Names() {
  static const std::vector<std::string> names = {"menu_theme", "battle_theme"};
  return names;
}

// Builds a fresh score on each call. The loop command in main.cpp calls it again just for the loop
// length, so a WAV rendered before a tempo change no longer fits.
Score Themes::Make(const std::string& name) {
  if (name == "menu_theme") return Menu();
  if (name == "battle_theme") return Battle();
  throw std::invalid_argument("a theme name (menu_theme, battle_theme), got '" + name + "'");
}

Score Themes::Menu() {
  // The values are used as channel numbers, so they must stay distinct from one another and from
  // Score::DrumChannel.
  enum { Melody, Arp, Bass, Bell, Pads };
  // 100 beats a minute; a whole number of samples per beat at 44.1 kHz.
  Score s = NewScore(600000, {{Melody, Flute, 92, 70},
                              {Arp, Harp, 84, 44},
                              {Bass, PizzicatoStrings, 96, 64},
                              {Bell, Glockenspiel, 52, 84},
                              {Pads, Strings, 46, 64},
                              {Score::DrumChannel, 0, 58, 64}});

  const std::vector<Bar> bars = {
      {{"C4", false, 4}}, {{"A3", true, 4}},  {{"F3", false, 4}},
      {{"G3", false, 4}}, {{"C4", false, 4}}, {{"E3", true, 4}},
      {{"F3", false, 4}}, {{"G3", false, 4}}, {{"F3", false, 4}},
      {{"G3", false, 4}}, {{"E3", true, 4}},  {{"A3", true, 4}},
      {{"D3", true, 4}},  {{"G3", false, 4}}, {{"C4", false, 2}, {"F3", false, 2}},
      {{"G3", false, 4}},
  };
  Accompany(s, bars, {Arp, {0, 2, 3, 4, 5, 4, 3, 2}, 62, 1.6, Pads, 50}, [&](const Chord& c, double start, int root) {
    s.AddNote(Bass, start, 1.0, root, 88);
    // In the split bar the C chord starts at beat 56 and F at 58; without this test the fifth of C
    // would sound at 58, under the F chord.
    if (c.beats >= 4) s.AddNote(Bass, start + 2, 1.0, root + 7, 76);
  });

  // Each bar's lengths add up to 4, as in 1 + 1 + 1.5 + 0.5, so the sixteen bars end exactly at
  // beat 64.
  s.AddLine(Melody, 0,
            "E5:1 G5:1 C6:1.5 B5:0.5 | A5:2 E5:1 C5:1 | F5:1 A5:1 C6:1 A5:1 | G5:3 r:1 |"
            "E5:1 G5:1 C6:1 D6:1 | E6:1.5 D6:0.5 B5:1 G5:1 | A5:1 C6:1 B5:1 A5:1 | G5:2 D5:1 r:1 |"
            "A5:1.5 G5:0.5 F5:1 A5:1 | B5:1.5 A5:0.5 G5:1 D5:1 | G5:1.5 F5:0.5 E5:1 G5:1 | C6:2 A5:2 |"
            "F5:1 A5:1 D6:1.5 C6:0.5 | B5:1 G5:1 D5:1 G5:1 | E5:1 G5:1 A5:1 C6:1 | D6:2 B5:1 G5:0.5 r:0.5",
            84);
  // A bell answers the end of each four-bar phrase.
  for (int phrase = 0; phrase < 4; ++phrase) {
    // A phrase is 16 beats and its last bar starts at 12, so 13 is that bar's second beat: phrase
    // 1 rings at 29 and is done by 31.
    s.AddLine(Bell, phrase * 16 + 13, phrase % 2 == 0 ? "G6:0.5 E6:0.5 C6:1" : "D6:0.5 B5:0.5 G5:1", 70);
  }
  for (int bar = 0; bar < Bars; ++bar) {
    const double b = bar * BeatsPerBar;
    s.AddNote(Score::DrumChannel, b, 0.25, Kick, 62);
    s.AddNote(Score::DrumChannel, b + 2, 0.25, SideStick, 48);
    for (int e = 0; e < 8; ++e) s.AddNote(Score::DrumChannel, b + e * 0.5, 0.25, Shaker, e % 2 == 0 ? 50 : 34);
  }
  return s;
}

Score Themes::Battle() {
  enum { Melody, Ostinato, Bass, Timp, Horns };
  // 133 beats a minute; a whole number of samples per beat at 44.1 kHz.
  Score s = NewScore(450000, {{Melody, BrassSection, 100, 64},
                              {Ostinato, Strings, 80, 40},
                              {Bass, Cello, 92, 76},
                              {Timp, Timpani, 88, 64},
                              {Horns, FrenchHorn, 58, 88},
                              {Score::DrumChannel, 0, 76, 64}});

  const std::vector<Bar> bars = {
      {{"D4", true, 4}},
      {{"D4", true, 4}},
      {{"Bb3", false, 4}},
      {{"C4", false, 4}},
      {{"D4", true, 4}},
      {{"D4", true, 4}},
      {{"Bb3", false, 2}, {"C4", false, 2}},
      {{"A3", false, 4}},
      {{"G3", true, 4}},
      {{"D4", true, 4}},
      {{"Bb3", false, 4}},
      {{"F3", false, 4}},
      {{"G3", true, 4}},
      {{"D4", true, 4}},
      {{"Bb3", false, 2}, {"C4", false, 2}},
      {{"A3", false, 4}},
  };
  Accompany(s, bars, {Ostinato, {0, 3, 2, 3, 1, 3, 2, 3}, 70, 0.45, Horns, 54},
            [&](const Chord& c, double start, int root) {
              for (int e = 0; e < static_cast<int>(c.beats * 2); ++e) {
                // A root above 50 drops one more octave: 50 stays, 51 becomes 39.
                s.AddNote(Bass, start + e * 0.5, 0.3, root - (root > 50 ? 12 : 0), e % 2 == 0 ? 92 : 70);
              }
            });

  s.AddLine(Melody, 0,
            "D5:1.5 A4:0.5 D5:1 F5:1 | E5:0.5 F5:0.5 E5:1 D5:1 A4:1 | Bb4:1.5 D5:0.5 F5:1 Bb5:1 |"
            "A5:1 G5:1 E5:1 C5:1 | D5:1.5 A4:0.5 D5:1 F5:1 | A5:1.5 G5:0.5 F5:1 E5:1 |"
            "F5:1 D5:1 E5:1 G5:1 | A5:3 r:1 | G5:1.5 Bb5:0.5 A5:1 G5:1 | F5:1.5 E5:0.5 D5:1 A4:1 |"
            "Bb4:1 D5:1 F5:1 Bb5:1 | A5:1.5 G5:0.5 F5:1 C5:1 | D5:1 G5:1 Bb5:1 D6:1 | C6:1 A5:1 F5:1 D5:1 |"
            "Bb5:1 A5:1 G5:1 E5:1 | C#5:1 E5:1 A5:1.5 r:0.5",
            96, 0.85);

  // A second walk over the same table puts a timpani stroke on every chord change, so the split
  // bars get two.
  ForEachChord(bars, [&](const Chord& c, double start) {
    const int root = Score::Pitch(c.root) - 12;
    s.AddNote(Timp, start, 0.5, root, 100);
  });
  for (int bar = 0; bar < Bars; ++bar) {
    const double b = bar * BeatsPerBar;
    // True for bars 7 and 15, the last of each eight-bar half.
    const bool fill = bar % 8 == 7;
    s.AddNote(Score::DrumChannel, b, 0.25, Kick, 96);
    s.AddNote(Score::DrumChannel, b + 2, 0.25, Kick, 88);
    s.AddNote(Score::DrumChannel, b + 1, 0.25, Snare, 84);
    // The roll below begins on this same beat, so a fill bar leaves out the plain stroke rather
    // than striking the snare twice at once.
    if (!fill) s.AddNote(Score::DrumChannel, b + 3, 0.25, Snare, 88);
    for (int e = 0; e < 8; ++e) s.AddNote(Score::DrumChannel, b + e * 0.5, 0.25, ClosedHat, e % 2 == 0 ? 64 : 44);
    // Bars 0 and 8 each follow a fill, bar 0 by way of the loop's wrap.
    if (bar % 8 == 0) s.AddNote(Score::DrumChannel, b, 1.0, Crash, 80);
    // Eight strokes 0.125 beats apart climb from velocity 60 to 95; the last ends at b + 3.975,
    // just inside the bar.
    if (fill) {
      // A snare roll and timpani into the next phrase.
      for (int n = 0; n < 8; ++n) s.AddNote(Score::DrumChannel, b + 3 + n * 0.125, 0.1, Snare, 60 + n * 5);
      s.AddLine(Timp, b + 3, "A2:0.5 A2:0.25 A2:0.25", 96);
    }
  }
  return s;
}

}  // namespace tools
