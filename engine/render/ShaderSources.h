// ShaderSources: the GLSL of the built-in shaders, written to the subset that
// GLSL 3.30 core and GLSL ES 3.00 share. The device prepends the version line
// and the keyword defines ("VAT", "UNLIT") when it compiles a program.
#pragma once

namespace engine {

struct ShaderSources {
  static const char* LitVertex();
  static const char* LitFragment();
  static const char* StreamVertex();
  static const char* StreamFragment();
};

}  // namespace engine
