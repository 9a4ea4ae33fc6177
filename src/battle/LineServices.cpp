/*
 * Lines in use sit in curUseLine and spare ones in _lines, and the code moves each line between
 * the two. ConnectLine asks the path service for the direction of a pair, takes a spare or makes a
 * new line, and lets ConnectLineData write position, strip, collider and colour. Slicing by id,
 * slicing by swiped object and recycling all go through Park, which blanks the line and queues it
 * for reuse. ConnectLine leaves earlier lines of the same id in place, so a redraw needs
 * SliceAllLine first.
 */
#include "src/battle/LineServices.h"

#include "engine/core/ServiceSet.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "src/base/Define.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/resources/ResourcesService.h"

namespace siege {

void SetLineStrip(engine::LineRenderer& line, const glm::vec3& from, const glm::vec3& to) {
  line.SetPositions({from, to});
  line.OwnMaterial()->SetTextureScale("_MainTex", glm::vec2(glm::distance(from, to), 1.0f));
}

void SetLineColor(engine::LineRenderer& line, const glm::vec4& color) {
  line.startColor = color;
  line.endColor = color;
}

void ClearLineStrip(engine::LineRenderer& line) { line.SetPositionCount(0); }

void ConnectLineData::SetData(BuildAI* tower, const glm::vec3& end, int id, bool withCollider, int sortingOrder) {
  SourceAi = tower;
  EndPos = end;
  glm::vec3 from = tower->Pos();
  glm::vec3 start(from.x, LineServices::LineHeight, from.z);
  glm::vec3 stop(end.x, LineServices::LineHeight, end.z);
  engine::Object* root = GObj.Get();
  root->GetTransform().SetPosition(start);
  SetLineStrip(*LineRenderer, start, stop);
  float length = glm::distance(from, stop);
  // The collider runs along its own y axis from the start of the line, so a length of 4 gives
  // centre y 2 and size y 4. LookAt is skipped when both ends coincide, since a zero span has no
  // direction.
  if (withCollider && BoxCollider) {
    glm::vec3 span = stop - start;
    if (glm::dot(span, span) > 0.0f) root->GetTransform().LookAt(stop);
    BoxCollider->center = glm::vec3(0.0f, 0.5f * length, 0.0f);
    BoxCollider->size = glm::vec3(LineServices::ColliderWidth, length, LineServices::ColliderDepth);
  }
  SetLineColor(*LineRenderer, engine::Service<BattleServices>().GetGroupColor(tower->MyGroupType(), 0));
  LineRenderer->sortingOrder = sortingOrder;
  ConnectId = id;
}

void ConnectLineData::Slice() {
  ClearLineStrip(*LineRenderer);
  if (engine::Object* root = GObj.Get()) root->GetTransform().SetPosition(LineServices::ParkPos);
  if (BoxCollider) BoxCollider->size = glm::vec3(0.0f);
  EndPos = glm::vec3(0.0f);
}

std::shared_ptr<ConnectLineData> LineServices::GetLine() {
  // Spares whose object is gone are dropped here, so the loop ends with a live line or an empty
  // queue.
  while (!_lines.empty()) {
    std::shared_ptr<ConnectLineData> line = _lines.front();
    _lines.pop_front();
    if (line->GObj.Get()) return line;
  }
  auto line = std::make_shared<ConnectLineData>();
  if (!(*engine::FindService<ResourcesService>()).IsABLoaded(ToString(AssetsBundles::Lines)))
    (*engine::FindService<ResourcesService>()).LoadBundle(ToString(AssetsBundles::Lines));
  engine::Object* root = engine::FindService<ResourcesService>()->GetGameObject(ToString(AssetsBundles::Lines), "Bule");
  root->GetTransform().SetParent(&Define::Line()->GetTransform(), false);
  line->GObj = engine::ObjectRef(root);
  if (root->GetTransform().ChildCount() > 0) {
    engine::Object& child = root->GetTransform().GetChild(0)->GetObject();
    line->LineRenderer = child.GetComponent<engine::LineRenderer>();
    line->BoxCollider = child.GetComponent<engine::BoxCollider>();
  }
  // A copy without a child, or whose child has no line renderer, gets one on its root. BoxCollider
  // may stay null, which is why its users test for it.
  if (!line->LineRenderer) line->LineRenderer = root->AddComponent<engine::LineRenderer>();
  return line;
}

std::shared_ptr<ConnectLineData> LineServices::SetData(BuildAI* tower, const glm::vec3& end, int id,
                                                       bool withCollider) {
  std::shared_ptr<ConnectLineData> line = GetLine();
  orderLayer += 1;
  line->SetData(tower, end, id, withCollider, orderLayer);
  curUseLine.push_back(line);
  return line;
}

void LineServices::ConnectLine(BuildAI* source, BuildAI* target, int id) {
  PathDirType dir = engine::Service<BattlePathServices>().GetBattlePathMeg(source, target);
  if (dir == PathDirType::N) return;
  bool playerSource = source->IsGroup(GroupType::One);
  if (dir == PathDirType::Subtend) {
    glm::vec3 middle = (source->Pos() + target->Pos()) * 0.5f;
    if (playerSource) {
      // Collider and EndPos are set for the whole way to the target, then the drawn strip alone is
      // cut back to the middle. With towers at x 0 and 6 the line shows 0 to 3, yet a swipe at x 4
      // still counts as a cut.
      std::shared_ptr<ConnectLineData> half = SetData(source, target->Pos(), id, true);
      glm::vec3 from = source->Pos();
      SetLineStrip(*half->LineRenderer, glm::vec3(from.x, LineHeight, from.z),
                   glm::vec3(middle.x, LineHeight, middle.z));
    } else {
      SetData(source, middle, id, false);
    }
    SetData(target, middle, id, false);
    return;
  }
  SetData(source, target->Pos(), id, playerSource);
}

void LineServices::Park(const std::shared_ptr<ConnectLineData>& line) {
  _lines.push_back(line);
  line->Slice();
}

// Two lines can carry one id when both ends send, so the scan goes on after a match.
void LineServices::SliceAllLine(int id) {
  for (auto it = curUseLine.begin(); it != curUseLine.end();) {
    if ((*it)->ConnectId == id) {
      Park(*it);
      it = curUseLine.erase(it);
    } else {
      ++it;
    }
  }
}

void LineServices::SliceLineFormHash(uint64_t hash, const glm::vec3& point) {
  for (auto it = curUseLine.begin(); it != curUseLine.end(); ++it) {
    std::shared_ptr<ConnectLineData> line = *it;
    if (line->GObj.Id() != hash) continue;
    glm::vec3 toSource = point - line->SourceAi->Pos();
    glm::vec3 toEnd = line->EndPos - point;
    // Measured before Park, which zeroes EndPos. The limit is squared, so cuts within about 1.3
    // units of either end leave the line alone.
    if (glm::dot(toSource, toSource) <= CutEndSquared || glm::dot(toEnd, toEnd) <= CutEndSquared) return;
    engine::Service<BattleHooks>().Sound().PlaySound(CutSound);
    Park(line);
    // The line leaves curUseLine before RemovePath runs, so that call may change the list without
    // upsetting this loop, which returns right after. Park keeps ConnectId, so it can still be
    // read here.
    curUseLine.erase(it);
    engine::Service<BattlePathServices>().RemovePath(line->ConnectId);
    if (engine::Service<BattleHooks>().PlayerData().IsShake()) engine::Service<BattleHooks>().Effects().Vibrate();
    return;
  }
}

void LineServices::RecycleAllLine() {
  for (const auto& line : curUseLine) Park(line);
  curUseLine.clear();
}

}  // namespace siege
