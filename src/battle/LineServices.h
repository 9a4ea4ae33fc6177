// LineServices: draws one coloured line per sending direction of every path
// (two half lines for a path on which both ends send), removes them when the
// direction ends, and cuts the player's line that a swipe crosses. Line
// objects are copies of asset "Bule" of bundle Lines, reused first-in first-out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class LineRenderer;
}  // namespace engine

namespace siege {

class BuildAI;

// Writes a line's two ends, side colour, sorting order and arrow repeat (once per unit of length).
void SetLineStrip(engine::LineRenderer& line, const glm::vec3& from, const glm::vec3& to);
void SetLineColor(engine::LineRenderer& line, const glm::vec4& color);
void ClearLineStrip(engine::LineRenderer& line);

struct ConnectLineData {
  engine::ObjectRef GObj;
  engine::LineRenderer* LineRenderer = nullptr;
  engine::BoxCollider* BoxCollider = nullptr;
  int ConnectId = 0;
  BuildAI* SourceAi = nullptr;
  glm::vec3 EndPos{0.0f};

  void SetData(BuildAI* tower, const glm::vec3& end, int id, bool withCollider, int sortingOrder);
  void Slice();
};

class LineServices {
public:
  static constexpr glm::vec3 ParkPos{-2000.0f, 0.0f, 0.0f};
  // Cuts this close (squared) to either end of a line are ignored.
  static constexpr float CutEndSquared = 1.7f;
  static constexpr int CutSound = 10013;
  static constexpr float LineHeight = 0.1f;
  static constexpr float ColliderWidth = 0.7f;
  static constexpr float ColliderDepth = 1.0f;

  int orderLayer = -1;

  void ConnectLine(BuildAI* source, BuildAI* target, int id);
  void SliceAllLine(int id);
  void SliceLineFormHash(uint64_t hash, const glm::vec3& point);
  void RecycleAllLine();

  const std::vector<std::shared_ptr<ConnectLineData>>& CurUseLine() const { return curUseLine; }

private:
  std::shared_ptr<ConnectLineData> GetLine();
  std::shared_ptr<ConnectLineData> SetData(BuildAI* tower, const glm::vec3& end, int id, bool withCollider);
  void Park(const std::shared_ptr<ConnectLineData>& line);

  std::deque<std::shared_ptr<ConnectLineData>> _lines;
  std::vector<std::shared_ptr<ConnectLineData>> curUseLine;
};

}  // namespace siege
