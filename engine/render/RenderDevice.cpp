/*
 * Draws meshes and streamed triangles with OpenGL and keeps GPU copies of meshes and textures,
 * keyed by their ids. BeginFrame adopts the current context, frees copies whose owners have died
 * and stores the frame values; the draw calls then upload what is new or changed, pick a program
 * and draw, until EndFrame resets the state. Outside that pair the draw calls do nothing. Programs
 * are built on first use and kept per context. ForgetMesh and ForgetTexture just queue an id under
 * a mutex, so they need no context.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include "engine/platform/Gl.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// Locations 0 to 4 belong to the mesh's own vertex attributes. The instance matrix takes 5 to 8
// and the four instance vectors 9 to 12, and the vertex shader must declare the same numbers.
constexpr GLuint InstanceFirstLocation = 5;
constexpr GLuint MatrixColumns = 4;
constexpr int VatTextureUnit0 = 0;
constexpr int VatTextureUnit1 = 1;
// Shares unit 0 with the first VAT texture; each draw binds its own texture before drawing, so
// neither relies on what the other left.
constexpr int StreamTextureUnit = 0;

enum class ProgramKind { Stream, LitMesh, UnlitMesh };

// The paint slot of the rim copy appended to baked soldiers' meshes (see ShaderSources).
constexpr float RimPaint = 3.0f;

// A zero `vao` means the GL objects are not made yet. `version` is the mesh version last uploaded,
// and a mismatch triggers a new upload.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  uint64_t version = 0;
  // The mesh's own vertices, and with the rim copy behind them when `rim`.
  GLsizei count = 0;
  GLsizei withRim = 0;
  bool rim = false;
};

struct GpuTexture {
  GLuint name = 0;
  uint64_t version = 0;
};

struct GpuProgram {
  GLuint program = 0;
  std::unordered_map<std::string, GLint> uniforms;
  // Looks a location up once per program and remembers it. A uniform the shader lacks is stored as
  // -1, which glUniform calls silently ignore, so callers may set values that a variant does not
  // use.
  GLint Uniform(const std::string& uniformName) {
    auto it = uniforms.find(uniformName);
    if (it != uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(program, uniformName.c_str());
    uniforms.emplace(uniformName, location);
    return location;
  }
};

// Meshes and textures may die on any path (pools, world resets); their GPU
// copies are released at the next frame, when a context is surely current.
// Kept alive to the very end: static meshes are destroyed after everything else.
struct ForgetList {
  std::mutex mutex;
  std::vector<uint64_t> meshes;
  std::vector<uint64_t> textures;
};

// Made on first use and not deleted, so a mesh destroyed during static destruction still finds a
// live mutex to lock.
ForgetList& Forgotten() {
  static ForgetList* list = new ForgetList();
  return *list;
}

// A failed compile is logged and the shader name is returned all the same; linking it then fails
// and is logged with the program's key.
GLuint Compile(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    Log::Error("shader compile failed: {0}", log);
  }
  return shader;
}

}  // namespace

// Everything tied to one GL context: the object caches, the program cache, the shared buffers and
// the values of the current frame.
struct RenderDevice::Impl {
  void* context = nullptr;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::unordered_map<std::string, GpuProgram> programs;
  GLuint instanceBuffer = 0;
  GLuint streamVao = 0;
  GLuint streamBuffer = 0;
  FrameSetup frame;
  bool inFrame = false;

  // A new context (a new window, or the first one) owns none of the old names.
  void Adopt(void* current) {
    // The usual path: the context is the same as in the last frame and all names stay valid.
    if (context == current) return;
    // The entries are dropped without glDelete calls, since the same numbers may name other
    // objects in the new context.
    meshes.clear();
    textures.clear();
    programs.clear();
    instanceBuffer = streamVao = streamBuffer = 0;
    context = current;
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamBuffer);
    // The vertex array object records the attribute layout together with the buffer bound at each
    // pointer call, so DrawStream later just binds it and refills the buffer.
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
    glBindVertexArray(0);
  }

  void ReleaseForgotten() {
    ForgetList& list = Forgotten();
    std::lock_guard<std::mutex> lock(list.mutex);
    // An id without an entry was not uploaded in this context, or its copy went with an earlier
    // one, so it is skipped. The lock is held until the lists are emptied, so an id queued
    // meanwhile waits for the next frame.
    for (uint64_t id : list.meshes) {
      auto it = meshes.find(id);
      if (it == meshes.end()) continue;
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      meshes.erase(it);
    }
    for (uint64_t id : list.textures) {
      auto it = textures.find(id);
      if (it == textures.end()) continue;
      glDeleteTextures(1, &it->second.name);
      textures.erase(it);
    }
    list.meshes.clear();
    list.textures.clear();
  }

  // Streams have their own vertex layout and no instances. Meshes always take the instanced
  // program, an "Unlit" material only switching its lighting off: the stream program would
  // ignore the instance's matrix and colours and read uniforms and a texture left by others.
  GpuProgram& Program(ProgramKind kind, bool vat) {
    const bool stream = kind == ProgramKind::Stream;
    const bool unlit = kind == ProgramKind::UnlitMesh;
    // The key must separate all variants: a lit mesh with VAT gives "LitVat", an unlit one without
    // it "Unlit".
    const std::string key = stream ? "Stream" : std::string(unlit ? "Unlit" : "Lit") + (vat ? "Vat" : "");
    auto it = programs.find(key);
    if (it != programs.end()) return it->second;
    std::string header = GlslHeader();
    // The mesh variants share one pair of sources, and these defines select the parts that differ.
    if (vat) header += "#define VAT 1\n";
    if (unlit) header += "#define UNLIT 1\n";
    GLuint vs =
        Compile(GL_VERTEX_SHADER, header + (stream ? ShaderSources::StreamVertex() : ShaderSources::LitVertex()));
    GLuint fs =
        Compile(GL_FRAGMENT_SHADER, header + (stream ? ShaderSources::StreamFragment() : ShaderSources::LitFragment()));
    GpuProgram program;
    program.program = glCreateProgram();
    glAttachShader(program.program, vs);
    glAttachShader(program.program, fs);
    glLinkProgram(program.program);
    GLint ok = 0;
    glGetProgramiv(program.program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {0};
      glGetProgramInfoLog(program.program, sizeof(log) - 1, nullptr, log);
      Log::Error("shader link failed ({0}): {1}", key, log);
    }
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // A program that failed to link is cached too, so the error is logged once and not at every
    // draw. References into an unordered_map survive later inserts, so callers can hold the
    // result.
    return programs.emplace(key, std::move(program)).first->second;
  }

  // `rim`: the mesh is also drawn with its dark rim, a copy of its vertices painted RimPaint.
  GpuMesh& Upload(const Mesh& mesh, bool rim = false) {
    // Creates the GL objects on first sight, then refills the vertex buffer when the mesh version
    // changes or a rim is asked for and missing.
    GpuMesh& gpu = meshes[mesh.Id()];
    // A copy with a rim also serves a request without one, because the mesh's own vertices come
    // first and the caller draws just `count` of them.
    if (gpu.vao != 0 && gpu.version == mesh.Version() && (gpu.rim || !rim)) return gpu;
    if (gpu.vao == 0) {
      glGenVertexArrays(1, &gpu.vao);
      glGenBuffers(1, &gpu.vbo);
      glBindVertexArray(gpu.vao);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
      const GLsizei stride = sizeof(MeshVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, paint)));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, bone)));
      // The instance attributes read the one shared instance buffer; its name never changes.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      const GLsizei instanceStride = sizeof(InstanceData);
      for (GLuint column = 0; column < MatrixColumns; ++column) {
        const GLuint location = InstanceFirstLocation + column;
        glEnableVertexAttribArray(location);
        // A matrix attribute is fed as four vec4 columns. Column 2, for example, uses location 7
        // and starts 32 bytes into `model`.
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(glm::vec4) * column));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
      }
      // The order here fixes the locations: color 9, dark 10, tint 11, params 12.
      const size_t tail[] = {offsetof(InstanceData, color), offsetof(InstanceData, dark), offsetof(InstanceData, tint),
                             offsetof(InstanceData, params)};
      for (GLuint i = 0; i < 4; ++i) {
        const GLuint location = InstanceFirstLocation + MatrixColumns + i;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, instanceStride, reinterpret_cast<void*>(tail[i]));
        glVertexAttribDivisor(location, 1);
      }
      glBindVertexArray(0);
    }
    std::vector<MeshVertex> rimmed;
    if (rim) {
      rimmed.reserve(mesh.vertices.size() * 2);
      rimmed = mesh.vertices;
      // The loop variable is a copy on purpose, so repainting it leaves the mesh itself unchanged.
      for (MeshVertex vertex : mesh.vertices) {
        vertex.paint = RimPaint;
        rimmed.push_back(vertex);
      }
    }
    const std::vector<MeshVertex>& upload = rim ? rimmed : mesh.vertices;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(MeshVertex)), upload.data(),
                 GL_STATIC_DRAW);
    gpu.version = mesh.Version();
    // A mesh of 300 vertices uploaded with a rim gives `count` 300 and `withRim` 600; without a
    // rim both are 300.
    gpu.count = static_cast<GLsizei>(mesh.vertices.size());
    gpu.withRim = static_cast<GLsizei>(upload.size());
    gpu.rim = rim;
    return gpu;
  }

  // Binds the texture to whichever unit is active when it uploads, so callers select their unit
  // first. Filter and wrap settings are applied during an upload, so a change to them shows once
  // the texture's version moves on.
  GLuint Upload(const Texture& texture) {
    GpuTexture& gpu = textures[texture.Id()];
    if (gpu.name != 0 && gpu.version == texture.Version()) return gpu.name;
    if (gpu.name == 0) glGenTextures(1, &gpu.name);
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    const GLint filter = texture.nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // GL's default minifying filter expects mipmaps. Just level 0 is supplied, so without this
    // setting the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    gpu.version = texture.Version();
    return gpu.name;
  }

  // Additive adds the source times its alpha to what is there; alpha blending also dims what is
  // there. With source 0.4, alpha 0.5 and background 0.5, additive gives 0.7 and alpha blending
  // 0.45.
  void ApplyBlend(int blendMode, bool depthWrite) {
    if (blendMode == static_cast<int>(BlendMode::Opaque)) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (blendMode == static_cast<int>(BlendMode::Additive)) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  }

  void SetFrameUniforms(GpuProgram& program) {
    // glm stores matrices by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &frame.viewProjection[0][0]);
  }
};

RenderDevice& RenderDevice::Get() {
  static RenderDevice device;
  return device;
}

RenderDevice::RenderDevice() : impl(std::make_unique<Impl>()) {}

// The process ends with the context already gone; GL names die with it.
RenderDevice::~RenderDevice() = default;

bool RenderDevice::ContextAvailable() { return SDL_GL_GetCurrentContext() != nullptr; }

// Touches no GL, so a mesh may call it from any thread and without a context.
void RenderDevice::ForgetMesh(uint64_t id) {
  ForgetList& list = Forgotten();
  std::lock_guard<std::mutex> lock(list.mutex);
  list.meshes.push_back(id);
}

void RenderDevice::ForgetTexture(uint64_t id) {
  ForgetList& list = Forgotten();
  std::lock_guard<std::mutex> lock(list.mutex);
  list.textures.push_back(id);
}

// Adopt must run before ReleaseForgotten: with the old caches still in place, the deletes would
// hit unrelated objects of a new context. The draw count is reset even when there is no context.
bool RenderDevice::BeginFrame(int x, int y, int width, int height, const FrameSetup& setup) {
  drawCalls = 0;
  void* current = SDL_GL_GetCurrentContext();
  if (!current) return false;
  impl->Adopt(current);
  impl->ReleaseForgotten();
  impl->frame = setup;
  impl->inFrame = true;
  glViewport(x, y, width, height);
  if (setup.clear) {
    // glClear ignores the viewport but obeys the scissor box, so this keeps the clear inside the
    // given rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  } else {
    // Colour already drawn stays while depth starts afresh. The depth mask also governs glClear,
    // and a blended draw may have left it off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so something drawn later on the same plane still shows.
  glDepthFunc(GL_LEQUAL);
  // Meshes are seen from both sides: mirrored scales and open shapes stay solid.
  glDisable(GL_CULL_FACE);
  return true;
}

void RenderDevice::DrawInstanced(const Mesh& mesh, const Material& material, const InstanceData* instances,
                                 size_t count) {
  if (!impl->inFrame || count == 0 || mesh.vertices.empty()) return;
  const bool vat = material.ShaderName() == "LitVat";
  const bool unlit = material.ShaderName() == "Unlit";
  // Baked soldiers get a dark rim in the same draw: their bodies again, swollen and set back behind themselves.
  const bool rim = vat && !unlit;
  impl->ApplyBlend(static_cast<int>(material.blend), material.depthWrite);
  GpuMesh& gpu = impl->Upload(mesh, rim);
  // Upload may bind other array buffers, so the instance buffer is bound after it. All meshes
  // share this buffer, and each draw replaces its whole content.
  glBindBuffer(GL_ARRAY_BUFFER, impl->instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), instances, GL_STREAM_DRAW);
  glBindVertexArray(gpu.vao);
  UseMeshProgram(unlit ? static_cast<int>(ProgramKind::UnlitMesh) : static_cast<int>(ProgramKind::LitMesh), vat,
                 material);
  // With a rim, each instance draws the body and its repainted copy in one range, which still
  // counts as one draw call.
  glDrawArraysInstanced(GL_TRIANGLES, 0, rim ? gpu.withRim : gpu.count, static_cast<GLsizei>(count));
  ++drawCalls;
  glBindVertexArray(0);
}

// `kind` travels as an int because ProgramKind is known to this source alone and not to the
// header.
void RenderDevice::UseMeshProgram(int kind, bool vat, const Material& material) {
  GpuProgram& program = impl->Program(static_cast<ProgramKind>(kind), vat);
  glUseProgram(program.program);
  impl->SetFrameUniforms(program);
  const FrameSetup& f = impl->frame;
  glUniform3fv(program.Uniform("uLightDirection"), 1, &f.lightDirection[0]);
  glUniform3fv(program.Uniform("uViewDirection"), 1, &f.viewDirection[0]);
  glUniform3fv(program.Uniform("uViewOrigin"), 1, &f.viewOrigin[0]);
  glUniform3fv(program.Uniform("uLightColor"), 1, &f.lightColor[0]);
  glUniform3fv(program.Uniform("uAmbient"), 1, &f.ambient[0]);
  glUniform1f(program.Uniform("_VertexPosOffset"), ShaderProperties::GetGlobalFloat("_VertexPosOffset"));
  // The uniforms below feed the VAT variant; the other mesh programs are complete at this point.
  if (!vat) return;
  glUniform1f(program.Uniform("_posMax"), material.GetFloat("_posMax"));
  glUniform1f(program.Uniform("_posMin"), material.GetFloat("_posMin"));
  glUniform1f(program.Uniform("_numOfFrames"), material.GetFloat("_numOfFrames"));
  glUniform1f(program.Uniform("_speed"), material.GetFloat("_speed"));
  const char* names[] = {"_PosTex0", "_PosTex1"};
  const int units[] = {VatTextureUnit0, VatTextureUnit1};
  for (int i = 0; i < 2; ++i) {
    glActiveTexture(GL_TEXTURE0 + units[i]);
    auto texture = material.GetTexture(names[i]);
    // The unit was made active just above, since both Upload and this bind act on the active unit.
    // A missing texture binds 0, which clears what an earlier draw left there.
    glBindTexture(GL_TEXTURE_2D, texture ? impl->Upload(*texture) : 0);
    glUniform1i(program.Uniform(names[i]), units[i]);
  }
}

void RenderDevice::DrawStream(const StreamVertex* vertices, size_t count, const Texture* texture, int blendMode) {
  if (!impl->inFrame || count == 0) return;
  GpuProgram& program = impl->Program(ProgramKind::Stream, false);
  glUseProgram(program.program);
  impl->SetFrameUniforms(program);
  // Colour and tiling are already in the vertices, so these neutral values keep the shader from
  // applying them twice.
  const glm::vec4 white(1.0f);
  const glm::vec4 identityScale(1.0f, 1.0f, 0.0f, 0.0f);
  glUniform4fv(program.Uniform("uColor"), 1, &white[0]);
  glUniform4fv(program.Uniform("uTextureScale"), 1, &identityScale[0]);
  glUniform1f(program.Uniform("uHasTexture"), texture ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0 + StreamTextureUnit);
  glBindTexture(GL_TEXTURE_2D, texture ? impl->Upload(*texture) : 0);
  glUniform1i(program.Uniform("_MainTex"), StreamTextureUnit);
  // Streamed triangles are tested against depth but do not write it, so overlapping transparent
  // quads blend instead of hiding one another.
  impl->ApplyBlend(blendMode, false);
  glBindVertexArray(impl->streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl->streamBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(StreamVertex)), vertices, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glBindVertexArray(0);
  ++drawCalls;
}

// Puts back the state that the draws changed and closes the frame; draw calls are then ignored
// until the next successful BeginFrame.
void RenderDevice::EndFrame() {
  if (!impl->inFrame) return;
  impl->inFrame = false;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
}

std::vector<uint8_t> RenderDevice::ReadPixels(int x, int y, int width, int height) {
  if (!ContextAvailable() || width <= 0 || height <= 0) return {};
  // Four bytes per pixel, so 2 by 3 pixels give 24 bytes. The sizes are widened before multiplying
  // so that a large area does not overflow int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace engine
