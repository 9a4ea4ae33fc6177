/*
 * Builds drawing components from the JSON fields of a prefab. The registration function at the end
 * ties each type name to a maker, and a maker creates its component, overwrites the fields the
 * JSON names and hands over ownership. Mesh, line and particle makers take their material from one
 * process-wide cache, so equal descriptions end up with the same object. Bad colours and unknown
 * mesh or sprite names raise a DataError that carries `where`.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/DataError.h"
#include "engine/core/Prefab.h"
#include "engine/render/BannerSelector.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"

#include <map>

namespace engine {
namespace {

using Json = nlohmann::json;

// A missing key gives the fallback, while a present value of the wrong kind or length throws.
// Alpha defaults to one: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
glm::vec4 ReadColor(const Json& fields, const char* key, const glm::vec4& fallback, const std::string& where) {
  if (!fields.contains(key)) return fallback;
  const Json& v = fields[key];
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw DataError(where, 0, key, "a colour [r, g, b(, a)]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

// A missing or unknown name quietly gives the caller's fallback, which differs by component:
// opaque for meshes, alpha for lines, additive for particles.
BlendMode ReadBlend(const Json& fields, BlendMode fallback) {
  const std::string blend = fields.value("blend", std::string());
  if (blend == "alpha") return BlendMode::Alpha;
  if (blend == "additive") return BlendMode::Additive;
  if (blend == "opaque") return BlendMode::Opaque;
  return fallback;
}

// One shared material per description, so prefab copies batch together.
std::shared_ptr<Material> SharedMaterial(const std::string& shader, const glm::vec4& color, BlendMode blend,
                                         const std::string& texture) {
  // The cache holds a reference to each material until the process ends. Changing a material
  // obtained here changes it for every renderer built from the same description.
  static std::map<std::string, std::shared_ptr<Material>> materials;
  // Each input that shapes the material must be part of the key, or two different descriptions
  // would share one. std::to_string writes six decimals, so colours that differ by less than that
  // can fall on the same entry.
  const std::string key = shader + "|" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                          std::to_string(color.b) + "," + std::to_string(color.a) + "|" +
                          std::to_string(static_cast<int>(blend)) + "|" + texture;
  auto& slot = materials[key];
  // The slot is a reference into the map and is null on the first request, so filling it here also
  // stores the material for later calls.
  if (!slot) {
    slot = std::make_shared<Material>(shader, key);
    slot->blend = blend;
    slot->SetColor("_Color", color);
    if (!texture.empty()) slot->SetTexture("_MainTex", TextureLibrary::Instance().Get(texture));
  }
  return slot;
}

// The renderer's current values serve as fallbacks, so absent fields leave its defaults alone.
void ReadRendererFields(Renderer& renderer, const Json& fields) {
  renderer.sortingLayerName = fields.value("sortingLayer", renderer.sortingLayerName);
  renderer.sortingOrder = fields.value("sortingOrder", renderer.sortingOrder);
}

std::unique_ptr<Component> MakeMeshRenderer(const Json& fields, const std::string& where) {
  auto renderer = std::make_unique<MeshRenderer>();
  const std::string meshName = fields.value("mesh", std::string());
  renderer->mesh = MeshLibrary::Instance().Get(meshName);
  // Failing here, with the name in the message, means that a renderer returned by this maker has a
  // mesh.
  if (!renderer->mesh) throw DataError(where, 0, "mesh", "a mesh of the mesh library, got \"" + meshName + "\"");
  const std::string shader = fields.value("shader", std::string("Lit"));
  renderer->SetSharedMaterial(SharedMaterial(shader, ReadColor(fields, "color", glm::vec4(1.0f), where),
                                             ReadBlend(fields, BlendMode::Opaque), ""));
  ReadRendererFields(*renderer, fields);
  return renderer;
}

std::unique_ptr<Component> MakeLineRenderer(const Json& fields, const std::string& where) {
  auto renderer = std::make_unique<LineRenderer>();
  renderer->startWidth = fields.value("startWidth", renderer->startWidth);
  renderer->endWidth = fields.value("endWidth", renderer->endWidth);
  // Lines default to alpha blending and the "LineArrow" texture when the prefab names neither.
  renderer->SetSharedMaterial(SharedMaterial("Unlit", ReadColor(fields, "color", glm::vec4(1.0f), where),
                                             ReadBlend(fields, BlendMode::Alpha),
                                             fields.value("texture", std::string("LineArrow"))));
  ReadRendererFields(*renderer, fields);
  return renderer;
}

std::unique_ptr<Component> MakeSpriteRenderer(const Json& fields, const std::string& where) {
  auto renderer = std::make_unique<SpriteRenderer>();
  const std::string sprite = fields.value("sprite", std::string());
  renderer->sprite = TextureLibrary::Instance().Get(sprite);
  // A sprite left out of the prefab may stay null, to be set later; a name that was given but not
  // found is an error.
  if (!sprite.empty() && !renderer->sprite)
    throw DataError(where, 0, "sprite", "a known sprite, got \"" + sprite + "\"");
  renderer->color = ReadColor(fields, "color", glm::vec4(1.0f), where);
  if (fields.value("sliced", false)) renderer->drawMode = SpriteDrawMode::Sliced;
  if (fields.contains("size")) renderer->size = {fields["size"][0].get<float>(), fields["size"][1].get<float>()};
  ReadRendererFields(*renderer, fields);
  return renderer;
}

std::unique_ptr<Component> MakeTrailRenderer(const Json& fields, const std::string& where) {
  auto renderer = std::make_unique<TrailRenderer>();
  renderer->time = fields.value("time", renderer->time);
  renderer->startWidth = fields.value("startWidth", renderer->startWidth);
  renderer->endWidth = fields.value("endWidth", renderer->endWidth);
  // Both colours fall back to the component's own defaults rather than to white, and no material
  // is assigned here.
  renderer->startColor = ReadColor(fields, "startColor", renderer->startColor, where);
  renderer->endColor = ReadColor(fields, "endColor", renderer->endColor, where);
  ReadRendererFields(*renderer, fields);
  return renderer;
}

std::unique_ptr<Component> MakeParticleSystem(const Json& fields, const std::string& where) {
  auto ps = std::make_unique<ParticleSystem>();
  ps->duration = fields.value("duration", ps->duration);
  ps->loop = fields.value("loop", ps->loop);
  ps->playOnAwake = fields.value("playOnAwake", ps->playOnAwake);
  // Several JSON names are shorter than the fields they fill: "lifetime" goes to startLifetime,
  // "endSize" to endSizeFactor, "color" to startColor.
  ps->startLifetime = fields.value("lifetime", ps->startLifetime);
  ps->startSpeed = fields.value("speed", ps->startSpeed);
  ps->startSize = fields.value("size", ps->startSize);
  ps->endSizeFactor = fields.value("endSize", ps->endSizeFactor);
  ps->gravityModifier = fields.value("gravity", ps->gravityModifier);
  ps->rateOverTime = fields.value("rate", ps->rateOverTime);
  ps->maxParticles = fields.value("maxParticles", ps->maxParticles);
  ps->shapeRadius = fields.value("radius", ps->shapeRadius);
  ps->coneAngle = fields.value("coneAngle", ps->coneAngle);
  ps->startColor = ReadColor(fields, "color", ps->startColor, where);
  ps->endColor = ReadColor(fields, "endColor", ps->endColor, where);
  const std::string shape = fields.value("shape", std::string("sphere"));
  // An unknown shape name falls through to the sphere without an error.
  ps->shape = shape == "cone" ? ParticleShape::Cone : (shape == "ring" ? ParticleShape::Ring : ParticleShape::Sphere);
  if (fields.contains("bursts")) {
    // Each burst is a pair of time and count: [0.5, 20] asks for 20 particles at 0.5 seconds. at()
    // throws when either element is missing.
    for (const auto& burst : fields["bursts"]) ps->bursts.push_back({burst.at(0).get<float>(), burst.at(1).get<int>()});
  }
  // The tint lives in startColor and endColor, so the material stays white and systems of
  // different colours can share it.
  ps->SetSharedMaterial(SharedMaterial("Unlit", glm::vec4(1.0f), ReadBlend(fields, BlendMode::Additive),
                                       fields.value("texture", std::string("Particle"))));
  ReadRendererFields(*ps, fields);
  return ps;
}

std::unique_ptr<Component> MakeCamera(const Json& fields, const std::string& where) {
  auto camera = std::make_unique<Camera>();
  camera->fieldOfView = fields.value("fieldOfView", camera->fieldOfView);
  camera->nearClipPlane = fields.value("near", camera->nearClipPlane);
  camera->farClipPlane = fields.value("far", camera->farClipPlane);
  camera->backgroundColor = ReadColor(fields, "background", camera->backgroundColor, where);
  return camera;
}

// The factory wants one signature for all makers, hence the parameter that is not used here.
std::unique_ptr<Component> MakeBanner(const Json& fields, const std::string& /*where*/) {
  auto banner = std::make_unique<BannerSelector>();
  banner->Side = fields.value("side", banner->Side);
  return banner;
}

}  // namespace

void RegisterRenderComponents() {
  ComponentFactory::Register("MeshRenderer", MakeMeshRenderer);
  ComponentFactory::Register("LineRenderer", MakeLineRenderer);
  ComponentFactory::Register("SpriteRenderer", MakeSpriteRenderer);
  ComponentFactory::Register("TrailRenderer", MakeTrailRenderer);
  ComponentFactory::Register("ParticleSystem", MakeParticleSystem);
  ComponentFactory::Register("Camera", MakeCamera);
  ComponentFactory::Register("BannerSelector", MakeBanner);
}

}  // namespace engine
