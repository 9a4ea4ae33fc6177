// UiGlRenderer: paints a UiDrawList with GL 3.3 core (GLES 3.0 compatible):
// one shader that draws anti-aliased rectangles, rounded rectangles and
// ellipses from a signed distance, and glyphs from the atlas, in batches
// split only where the clip rectangle changes. Made on first draw, in the
// thread and context of the window.
#pragma once

#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

class UiGlRenderer {
public:
  UiGlRenderer();
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // False when the shader could not be built; drawing is then skipped.
  bool Ready() const { return program != 0; }
  void Draw(const UiDrawList& list, int viewportX, int viewportY, int width, int height, float pixelScale);
  int LastDrawCalls() const { return drawCalls; }

private:
  struct Vertex {
    float x, y;    // design units
    float lx, ly;  // position within the shape, or texture coordinates
    float w, h;    // shape size
    float radius, stroke;
    float r, g, b, a;
    float sr, sg, sb, sa;
    float mode;  // 0 rect / round rect, 1 ellipse, 2 glyph
  };

  void UploadAtlas();
  void Flush(std::vector<Vertex>& vertices);

  unsigned program = 0;
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned atlasTexture = 0;
  uint64_t atlasGeneration = 0;
  int uniformViewport = -1;
  int uniformScale = -1;
  int uniformAtlas = -1;
  int drawCalls = 0;
};

}  // namespace engine
