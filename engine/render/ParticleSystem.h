// ParticleSystem: a CPU particle emitter drawn as camera-facing quads. It
// emits over time and in bursts for `duration` seconds (again and again when
// looping), moves particles with speed and gravity, and shrinks and fades
// them over their life. Stopped means no longer emitting and no particle
// alive. Effect objects hold one per quality tier child ("Low", "Middle", "High").
#pragma once

#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <random>
#include <vector>

namespace engine {

enum class ParticleShape { Sphere, Cone, Ring };

struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

class ParticleSystem : public Renderer {
public:
  ParticleSystem();

  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  float startLifetime = 0.8f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float endSizeFactor = 0.3f;
  float gravityModifier = 0.0f;
  float rateOverTime = 0.0f;
  int maxParticles = 500;
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0.2f;
  float coneAngle = 25.0f;
  std::vector<ParticleBurst> bursts;

  void Play();
  void Stop();
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return playing; }
  bool IsStopped() const { return !playing && particles.empty(); }

  void OnEnable() override;
  void Update(float dt) override;
  void Collect(RenderQueue& queue, const Camera& camera) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleSystem>(*this); }

  // Advances the simulation; Update calls it with the frame time.
  void Simulate(float dt);

private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float life;
  };
  float Random01();
  glm::vec3 EmitDirection();

  std::vector<Particle> particles;
  std::minstd_rand random{0x5151};
  float elapsed = 0.0f;
  float emitCarry = 0.0f;
  size_t nextBurst = 0;
  bool playing = false;
};

}  // namespace engine
