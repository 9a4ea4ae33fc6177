// PlayerBotMemory: what the player bot remembers of its towers between its
// decisions. The decision code notes each tower's last classification on the
// tower itself, where an opponent that captures the tower reads it; a player's
// thoughts must not reach the battle (a human player's do not, and a replay
// has only the touches), so the bot thinks with its own notes swapped in.
#pragma once

#include <map>

namespace siege {

class PlayerAI;

class PlayerBotMemory {
public:
  // One tick of `brain` (playing side One) with the bot's own notes on its towers; every
  // tower's own classification is as it was before.
  void Think(PlayerAI& brain, float tickTime);
  // A new battle: nothing is remembered.
  void Forget() { notes.clear(); }

private:
  struct Note {
    int ChangeType = 0;
    int LastNumber = 0;
  };
  // By tower id.
  std::map<int, Note> notes;
};

}  // namespace siege
