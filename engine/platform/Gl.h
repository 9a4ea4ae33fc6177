// Gl: the one way engine code reaches OpenGL. The desktop loads its functions
// through libepoxy; the browser build talks to WebGL 2 through Emscripten's
// OpenGL ES 3.0 headers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The first lines of every shader for the current context: GLSL 3.30 on a
// desktop context, GLSL ES 3.00 (with float precision) on ES and WebGL 2.
inline const char* GlslHeader() {
#ifdef __EMSCRIPTEN__
  const bool desktop = false;
#else
  const bool desktop = epoxy_is_desktop_gl();
#endif
  return desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

}  // namespace engine
