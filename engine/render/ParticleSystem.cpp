/*
 * Simulates short-lived particles on the CPU and draws them as camera-facing quads. Play resets
 * the emission clock; each Simulate step then ages and moves the live particles, removes expired
 * ones and emits new ones from bursts and a steady rate. Particles are stored in world space, so
 * they do not follow the object after birth. Stop ends emission only, while Clear removes what is
 * already in the air.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/StreamGeometry.h"
#include "engine/render/TextureLibrary.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Scaled by gravityModifier, so zero lets particles drift and a negative value makes them rise.
constexpr float Gravity = 9.81f;

}  // namespace

ParticleSystem::ParticleSystem() {
  auto particleMaterial = std::make_shared<Material>("Unlit", "Particle");
  particleMaterial->blend = BlendMode::Additive;
  particleMaterial->SetTexture("_MainTex", TextureLibrary::Instance().Get("Particle"));
  SetSharedMaterial(particleMaterial);
  sortingLayerName = "Effect";
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Every activation of a pooled effect starts it again, as effects taken from a pool expect.
  if (playOnAwake) {
    Clear();
    Play();
  }
}

void ParticleSystem::Play() {
  // Calling this while already playing changes nothing, so the clock and the burst position
  // survive repeated calls.
  if (playing) return;
  playing = true;
  elapsed = 0.0f;
  emitCarry = 0.0f;
  nextBurst = 0;
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

float ParticleSystem::Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

glm::vec3 ParticleSystem::EmitDirection() {
  const float turn = Random01() * glm::two_pi<float>();
  switch (shape) {
    case ParticleShape::Cone: {
      // The tilt is measured from the local y axis, so coneAngle is half of the cone's full
      // opening.
      const float tilt = glm::radians(coneAngle) * Random01();
      return {std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn)};
    }
    case ParticleShape::Ring: return {std::cos(turn), 0.15f, std::sin(turn)};
    default: {
      // A uniform height with a matching circle radius spreads directions evenly over the sphere,
      // without crowding at the poles. A y of 0.6 gives r = 0.8; the max keeps rounding from
      // putting a negative number under the root.
      const float y = Random01() * 2.0f - 1.0f;
      const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      return {r * std::cos(turn), y, r * std::sin(turn)};
    }
  }
}

void ParticleSystem::Emit(int count) {
  const glm::mat4& world = GetTransform().LocalToWorld();
  for (int i = 0; i < count && particles.size() < static_cast<size_t>(maxParticles); ++i) {
    // Normalizing after the transform removes the object's scale from the speed, and evens out
    // ring directions, which are not unit length.
    const glm::vec3 direction = glm::normalize(glm::mat3(world) * EmitDirection());
    Particle p;
    p.position = glm::vec3(world * glm::vec4(0, 0, 0, 1)) + direction * shapeRadius * Random01();
    p.velocity = direction * startSpeed * (0.6f + 0.4f * Random01());
    p.age = 0.0f;
    p.life = startLifetime * (0.75f + 0.25f * Random01());
    particles.push_back(p);
  }
}

void ParticleSystem::Update(float dt) { Simulate(dt); }

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity.y -= Gravity * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission, so their places under maxParticles are free for this
  // step's new ones.
  particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                  particles.end());
  if (!playing) return;
  const float before = elapsed;
  elapsed += dt;
  // Bursts must be sorted by ascending time, because the scan stops at the first one still ahead.
  // nextBurst remembers the position so that a burst is not repeated within one pass.
  for (; nextBurst < bursts.size() && bursts[nextBurst].time <= elapsed; ++nextBurst) {
    if (bursts[nextBurst].time >= before || before == 0.0f) Emit(bursts[nextBurst].count);
  }
  // The fraction is carried over so that low rates still emit. At 20 per second and steps of 0.03,
  // the first step reaches 0.6 and emits none; the second reaches 1.2, emits one and keeps 0.2.
  emitCarry += rateOverTime * dt;
  const int whole = static_cast<int>(emitCarry);
  emitCarry -= static_cast<float>(whole);
  Emit(whole);
  if (elapsed >= duration) {
    if (loop) {
      elapsed = 0.0f;
      nextBurst = 0;
    } else {
      playing = false;
    }
  }
}

void ParticleSystem::Collect(RenderQueue& queue, const Camera& camera) {
  if (particles.empty()) return;
  const Transform& eye = camera.GetTransform();
  // Using the camera's own right and up axes makes each quad face the view.
  const glm::vec3 right = eye.Right();
  const glm::vec3 up = eye.Up();
  const Material* shared = SharedMaterial().get();
  const MaterialPropertyBlock* propertyBlock = HasPropertyBlock() ? &PropertyBlock() : nullptr;
  const glm::vec4 tint = StreamGeometry::MaterialColor(shared, propertyBlock);
  queue.BeginStream(shared ? shared->GetTexture("_MainTex") : nullptr,
                    static_cast<int>(shared ? shared->blend : BlendMode::Additive), SortingLayerId(), sortingOrder);
  for (const Particle& p : particles) {
    const float t = p.age / p.life;
    // Size runs linearly from startSize to startSize times endSizeFactor: 2 with a factor of 0.5
    // is 1.5 at half life.
    const float size = startSize * (1.0f + (endSizeFactor - 1.0f) * t);
    StreamGeometry::Billboard(queue, p.position, right, up, size, (startColor + (endColor - startColor) * t) * tint);
  }
}

}  // namespace engine
