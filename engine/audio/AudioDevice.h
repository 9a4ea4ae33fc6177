// AudioDevice: the process's one OpenAL device and context. Opened on first
// use: the default output if there is one; otherwise an output-less device
// that the engine advances itself each frame (sounds play and finish on time,
// nothing is heard); and if even that fails, silence, in which every source
// reports finished at once. The game never fails for want of a sound card.
#pragma once

#include <cstdint>

namespace engine {

enum class AudioMode { Closed, Device, NullOutput, Silent };

class AudioDevice {
public:
  // Auto tries the real output first; the others force a mode (headless runs and tests).
  enum class Request { Auto, NullOutput, Silent };

  static AudioMode Open(Request request = Request::Auto);
  static void Close();
  static AudioMode Mode();
  // Opens with Auto if nothing is open yet.
  static AudioMode Ensure();
  // Whether AL calls can be made (a real or output-less device).
  static bool HasContext();
  // Runs the output-less device's mixer for `seconds`; nothing for other modes.
  static void Advance(float seconds);
  static int SampleRate();
  // Of the output-less device since it opened: frames in which something could be heard (a
  // sample above dither level). Tests read them to tell music from silence.
  static int64_t AudibleFrames();
  // Changes at every Open: AL names made under an older device are void.
  static int Generation();
};

}  // namespace engine
