/*
 * Builds a Standard MIDI File in memory and optionally saves it. Write collects events at absolute
 * ticks, in any order, for a conductor track and for each part; Track sorts them, turns the ticks
 * into delta times and wraps the bytes in a chunk. All tracks are given the same end tick.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tools {
namespace {

struct Event {
  int64_t tick;
  int order;  // note-offs before note-ons at the same tick, so a repeated note is struck again
  std::vector<uint8_t> bytes;
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Seven bits go in each byte, highest group first, with the top bit set on all but the last: 480
// becomes 0x83 0x60. Five bytes are enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int count = 0;
  do {
    bytes[count++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (count-- > 0) out.push_back(static_cast<uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0)));
}

// Callers round absolute positions, not gaps between notes, so rounding errors do not add up along
// a track.
int64_t Ticks(double beats) { return std::llround(beats * MidiWriter::TicksPerBeat); }

std::vector<uint8_t> Track(std::vector<Event> events, int64_t endTick) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  int64_t now = 0;
  for (const Event& e : events) {
    // The sort above keeps this difference from going negative between events; the first one is
    // measured from tick 0, so no event may start before it.
    PutVarLen(body, static_cast<uint32_t>(e.tick - now));
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    now = e.tick;
  }
  // A note that ends after endTick makes the difference negative; the track then ends right after
  // its last event.
  PutVarLen(body, static_cast<uint32_t>(std::max<int64_t>(0, endTick - now)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

std::vector<uint8_t> MidiWriter::Write(const Score& score, double tailSeconds) {
  const int64_t loopEnd = Ticks(score.loopBeats);
  // Seconds become beats through the tempo: 2 s at 500000 microseconds per beat is 4 beats, or
  // 1920 ticks.
  const int64_t endTick = loopEnd + Ticks(tailSeconds * 1e6 / score.microsecondsPerBeat);
  std::vector<std::vector<uint8_t>> tracks;

  const auto tempo = static_cast<uint32_t>(score.microsecondsPerBeat);
  // The tempo event has three bytes for the value, so 500000 is stored as 07 A1 20 and anything
  // above 0xFFFFFF would lose its high bits.
  std::vector<Event> conductor = {
      {0, 0, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}},
      {0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}},
      // A harmless controller at the very end keeps a renderer going until the tail has rung out.
      {endTick, 1, {0xBF, 110, 0}}};
  tracks.push_back(Track(conductor, endTick));

  for (const ScorePart& part : score.parts) {
    const auto ch = static_cast<uint8_t>(part.channel);
    // Order 0 puts the channel setup ahead of notes that start on tick 0.
    std::vector<Event> events = {{0, 0, {uint8_t(0xB0 | ch), 7, uint8_t(part.volume)}},
                                 {0, 0, {uint8_t(0xB0 | ch), 10, uint8_t(part.pan)}},
                                 {0, 0, {uint8_t(0xB0 | ch), 91, 40}}};
    if (part.channel != Score::DrumChannel) events.push_back({0, 0, {uint8_t(0xC0 | ch), uint8_t(part.program)}});
    for (const ScoreNote& n : score.notes) {
      // Notes are matched by channel: those on a channel without a part are not written, and two
      // parts sharing a channel would each write them all.
      if (n.channel != part.channel) continue;
      const int64_t on = Ticks(n.startBeat);
      // At least one tick long, since at equal ticks the note-off would sort before its own
      // note-on and leave the note sounding.
      const int64_t off = std::max(on + 1, Ticks(n.startBeat + n.beats));
      events.push_back({on, 2, {uint8_t(0x90 | ch), uint8_t(n.pitch), uint8_t(n.velocity)}});
      events.push_back({off, 1, {uint8_t(0x80 | ch), uint8_t(n.pitch), 0}});
    }
    tracks.push_back(Track(events, endTick));
  }

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // The count includes the conductor track; both header numbers are stored high byte first.
  file.push_back(static_cast<uint8_t>(tracks.size() >> 8));
  file.push_back(static_cast<uint8_t>(tracks.size()));
  file.push_back(static_cast<uint8_t>(TicksPerBeat >> 8));
  file.push_back(static_cast<uint8_t>(TicksPerBeat));
  for (const auto& t : tracks) file.insert(file.end(), t.begin(), t.end());
  return file;
}

void MidiWriter::WriteFile(const Score& score, double tailSeconds, const std::string& path) {
  const auto bytes = Write(score, tailSeconds);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools
