// MultisampleTarget: the multisampled frame the window's game area is drawn
// into and then resolved onto the window, so roads, soldiers and towers get
// smooth edges whatever the window's own pixel format offers.
#pragma once

namespace engine {

class MultisampleTarget {
public:
  static constexpr int WantedSamples = 4;

  // The owner calls Release while its context is current; the objects die with the context otherwise.
  MultisampleTarget() = default;
  ~MultisampleTarget() = default;
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Binds a multisampled frame of this size for drawing (made or remade on
  // demand); false, with nothing bound, when the driver has none to give.
  bool Begin(int width, int height);
  // Resolves the frame onto the window's frame at (x, y) in GL window coordinates.
  void Resolve(int x, int y);
  // Samples per pixel of the frame drawn last (0 before any, or without multisampling).
  int Samples() const { return samples; }
  // Frees the GL objects; the context must still be current.
  void Release();

private:
  bool Create(int width, int height);
  unsigned frame = 0;
  unsigned colour = 0;
  unsigned depth = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
  bool unavailable = false;
};

}  // namespace engine
