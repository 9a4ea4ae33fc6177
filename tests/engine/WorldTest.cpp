/*
 * Checks the world's frame loop through what components and objects show from outside: hook order,
 * activation, deferred destruction, cloning, parenting, scene loads, tweens and curves. Many tests
 * attach a Recorder, clear the journal after set-up and compare the exact list of hooks that one
 * action or frame produced. Awake and OnEnable come as soon as a component is added to an active
 * object, while Start and the update hooks wait for a frame. Frame lengths are chosen on purpose,
 * since they decide how many fixed steps a frame takes.
 */
#include "support/GameTest.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/Tween.h"

#include <string>
#include <vector>

namespace siege::test {
namespace {

// Records every life-cycle call into a shared journal.
class Recorder : public engine::ClonableComponent<Recorder> {
public:
  explicit Recorder(std::vector<std::string>* entries, std::string recorderTag = "r")
      : journal(entries), tag(std::move(recorderTag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update(float) override { Note("Update"); }
  void LateUpdate(float) override { Note("LateUpdate"); }
  void FixedUpdate(float) override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Not owned. Cloning copies the pointer, so a copied component writes to the same journal as its
  // original.
  std::vector<std::string>* journal;
  std::string tag;

private:
  void Note(const char* what) { journal->push_back(tag + ":" + what); }
};

// The journal outlives the world, which calls OnDestroy when the fixture tears it down.
class WorldTest : public GameTest {
protected:
  std::vector<std::string> journal;
};

// The fixed steps of a frame run before Start and Update, so a new component can get FixedUpdate
// before its Start. Start does not come again in the second frame.
TEST_F(WorldTest, FrameRunsPhasesInOrderWithFixedStepsFromAccumulatedTime) {
  engine::Object* object = engine::World::Create("o");
  object->AddComponent<Recorder>(&journal);
  // 0.05 s holds two fixed steps of 0.02 s; the remainder carries over.
  engine::World::Current().Frame(0.05f, false);
  std::vector<std::string> expected = {"r:Awake", "r:OnEnable", "r:FixedUpdate", "r:FixedUpdate",
                                       "r:Start", "r:Update",   "r:LateUpdate"};
  EXPECT_EQ(journal, expected);
  journal.clear();
  engine::World::Current().Frame(0.01f, false);  // 0.01 + 0.01 carried = one step
  expected = {"r:FixedUpdate", "r:Update", "r:LateUpdate"};
  EXPECT_EQ(journal, expected);
}

TEST_F(WorldTest, SlowFrameTakesAtMostFiveFixedSteps) {
  engine::World::Create("o")->AddComponent<Recorder>(&journal);
  // One second would hold 50 steps of 0.02 s; the cap keeps a slow frame from causing ever more
  // work.
  engine::World::Current().Frame(1.0f, false);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:FixedUpdate"), engine::Time::MaxFixedStepsPerFrame);
}

TEST_F(WorldTest, DeactivatingParentDisablesChildrenAndReactivatingEnablesThem) {
  engine::Object* parent = engine::World::Create("parent");
  engine::Object* child = engine::World::Create("child");
  child->GetTransform().SetParent(&parent->GetTransform());
  child->AddComponent<Recorder>(&journal, "child");
  // Drops the Awake and OnEnable from adding the component. No frame has run yet, so Start is
  // still due and appears only after the parent is active again.
  journal.clear();

  parent->SetActive(false);
  // The child's own flag stays true when the parent is switched off; only the combined state
  // changes. That is how the child comes back without being activated itself.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  RunFrames(1, 0.005f);
  EXPECT_EQ(journal, std::vector<std::string>{"child:OnDisable"});

  journal.clear();
  parent->SetActive(true);
  RunFrames(1, 0.005f);  // shorter than a fixed step
  EXPECT_EQ(journal, (std::vector<std::string>{"child:OnEnable", "child:Start", "child:Update", "child:LateUpdate"}));
}

// Both hooks are held back while the object is inactive and then run inside SetActive, without
// waiting for a frame.
TEST_F(WorldTest, ComponentOnInactiveObjectAwakesOnlyWhenActivated) {
  engine::Object* object = engine::World::Create("o");
  object->SetActive(false);
  object->AddComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty());
  object->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  engine::Object* parent = engine::World::Create("parent");
  engine::Object* child = engine::World::Create("child");
  child->GetTransform().SetParent(&parent->GetTransform());
  child->AddComponent<Recorder>(&journal, "child");
  // These references can be asked whether their object still exists, which a raw pointer cannot
  // tell after the frame below.
  engine::ObjectRef parentRef(parent);
  engine::ObjectRef childRef(child);
  size_t before = engine::World::Current().ObjectCount();

  engine::World::Destroy(parent);
  EXPECT_FALSE(parentRef);  // a destroyed object reads as gone at once
  // The object already reads as gone but is still counted, because its removal waits for the end
  // of the frame. The count then drops by two, parent and child.
  EXPECT_EQ(engine::World::Current().ObjectCount(), before);
  journal.clear();
  RunFrames(1, 0.005f);
  EXPECT_EQ(engine::World::Current().ObjectCount(), before - 2);
  EXPECT_FALSE(childRef);
  // The frame still runs for the object; it goes at the end of that frame.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal.back(), "child:OnDestroy");
  EXPECT_EQ(journal[journal.size() - 2], "child:OnDisable");
  EXPECT_EQ(journal[journal.size() - 3], "child:LateUpdate");
}

TEST_F(WorldTest, InstantiateCopiesTreeComponentsAndPoseThenAwakesOnce) {
  engine::Object* original = engine::World::Create("tower");
  original->SetLayer(9);
  original->GetTransform().SetLocalPosition({1, 2, 3});
  engine::Object* top = engine::World::Create("top");
  // With false the local pose is kept instead of the world pose; the local position is set right
  // after in any case.
  top->GetTransform().SetParent(&original->GetTransform(), false);
  top->GetTransform().SetLocalPosition({0, 5, 0});
  top->AddComponent<Recorder>(&journal, "top");
  journal.clear();

  engine::Object* copy = engine::World::Instantiate(*original);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name, "tower");
  EXPECT_EQ(copy->Layer(), 9);
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
  engine::Object& copiedTop = copy->GetTransform().GetChild(0)->GetObject();
  EXPECT_NE(&copiedTop, top);
  EXPECT_NE(copiedTop.GetComponent<Recorder>(), nullptr);
  // The copied child keeps its local height of 5 under the copied root at height 2, which gives 7.
  EXPECT_FLOAT_EQ(copiedTop.GetTransform().Position().y, 7.0f);
  // The journal was cleared before the copy, so these two entries belong to the copied component,
  // and each hook ran once.
  EXPECT_EQ(journal, (std::vector<std::string>{"top:Awake", "top:OnEnable"}));
}

TEST_F(WorldTest, ReparentingKeepsWorldPose) {
  engine::Object* a = engine::World::Create("a");
  a->GetTransform().SetLocalPosition({10, 0, 0});
  a->GetTransform().SetLocalEulerAngles({0, 90, 0});
  engine::Object* b = engine::World::Create("b");
  b->GetTransform().SetLocalPosition({1, 2, 3});
  // With true the local pose is recomputed so that the world pose stays put, even though the
  // parent is both moved and turned by 90 degrees.
  b->GetTransform().SetParent(&a->GetTransform(), true);
  glm::vec3 world = b->GetTransform().Position();
  EXPECT_NEAR(world.x, 1, 1e-4);
  EXPECT_NEAR(world.y, 2, 1e-4);
  EXPECT_NEAR(world.z, 3, 1e-4);
  a->GetTransform().SetLocalPosition({20, 0, 0});  // moving the parent moves the child
  // The parent moved by 10 along x, so the child goes from 1 to 11. The parent's turn does not
  // affect this, because its own position is not rotated by it.
  EXPECT_NEAR(b->GetTransform().Position().x, 11, 1e-4);
}

// Different angle triples can describe the same rotation, so the test compares the rotations and
// not the angles.
TEST_F(WorldTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {20, 130, 10}, {45, 300, 0}};
  for (const glm::vec3& degrees : cases) {
    glm::vec3 back = engine::Transform::QuatToEuler(engine::Transform::EulerToQuat(degrees));
    glm::quat a = engine::Transform::EulerToQuat(degrees);
    glm::quat b = engine::Transform::EulerToQuat(back);
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means
    // equal.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << degrees.x << "," << degrees.y << "," << degrees.z;
  }
}

TEST_F(WorldTest, SceneLoadDestroysObjectsNotKeptAcrossLoads) {
  engine::Object* kept = engine::World::Create("kept");
  engine::World::SetDontDestroyOnLoad(kept);
  // Held by reference and not by pointer, because this object will not survive the load.
  engine::ObjectRef dropped(engine::World::Create("dropped"));
  bool completed = false;
  auto operation = engine::World::Current().LoadSceneAsync("Idle");
  // The load finishes during a frame and not inside LoadSceneAsync, so there is still time to
  // attach the callback here.
  operation->completed = [&](engine::SceneLoadOperation&) { completed = true; };
  EXPECT_FALSE(operation->isDone);
  RunFrames(1);
  EXPECT_TRUE(operation->isDone);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(engine::World::Find("kept"), kept);
}

TEST_F(WorldTest, TweenRunsToTheEndCallsCompletionAndCanBeKilledByTarget) {
  float value = 0.0f;
  int completions = 0;
  int target = 0;
  engine::Tween::To(0.0f, 10.0f, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
  // This completion adds 100, so a final count of 1 shows both that the killed tween never
  // completed and that the other completed once.
  engine::Tween::To(0.0f, 1.0f, 0.5f, [](float) {}).SetTarget(&target).OnComplete([&] { completions += 100; });
  // 15 frames are 0.25 s, half of the tween's length, so the value must lie strictly between its
  // ends. The 30 frames after the kill carry it past 0.5 s.
  RunFrames(15, 1.0f / 60.0f);
  EXPECT_GT(value, 0.0f);
  EXPECT_LT(value, 10.0f);
  EXPECT_EQ(engine::Tween::Kill(&target), 1);
  RunFrames(30, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(WorldTest, TweenIgnoringTimeScaleRunsWhileGameIsStopped) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  engine::Time::timeScale = 0.0f;
  engine::Tween::To(0.0f, 1.0f, 0.1f, [&](float v) { scaled = v; });
  engine::Tween::To(0.0f, 1.0f, 0.1f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale(true);
  // Ten frames of 0.02 s are 0.2 s, twice the tween's length, so the unscaled one has certainly
  // ended.
  RunFrames(10, 0.02f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(WorldTest, AnimationCurveInterpolatesAndClamps) {
  engine::AnimationCurve linear = engine::AnimationCurve::Linear(0, 0, 2, 4);
  struct Case {
    float time;
    float value;
  };
  // The line rises by 2 for each unit of time, so 0.5 gives 1. Times before 0 or after 2 give the
  // value of the nearest end: 0 for -1 and 4 for 3.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 1}, Case{1, 2}, Case{2, 4}, Case{3, 4}}) {
    EXPECT_NEAR(linear.Evaluate(c.time), c.value, 1e-5) << c.time;
  }
  engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // flat tangents start slow
}

// Overrides Start only: the world learns that it needs no per-frame calls.
class StartOnly : public engine::Component {
public:
  void Start() override { ++starts; }
  int starts = 0;
};

// Overrides Update only, so its counter equals the number of frames in which the world called it.
class UpdateOnly : public engine::Component {
public:
  void Update(float) override { ++updates; }
  int updates = 0;
};

TEST_F(WorldTest, ComponentsKeepTheHooksTheyUseAcrossReEnabling) {
  engine::Object* object = engine::World::Create("o");
  auto* startOnly = object->AddComponent<StartOnly>();
  auto* updateOnly = object->AddComponent<UpdateOnly>();
  RunFrames(3);
  EXPECT_EQ(startOnly->starts, 1);
  EXPECT_EQ(updateOnly->updates, 3);
  object->SetActive(false);
  RunFrames(2);
  object->SetActive(true);
  // Switching off and on with no frame in between must leave the component registered for Update
  // exactly once.
  updateOnly->SetEnabled(false);
  updateOnly->SetEnabled(true);
  RunFrames(2);
  EXPECT_EQ(startOnly->starts, 1);
  // Three frames before the deactivation and two after it; the two inactive frames add nothing,
  // and a double registration would give more than 5.
  EXPECT_EQ(updateOnly->updates, 5);
}

// Adding to the object while its components are being updated must not disturb the running pass,
// so the new component gets its first Update one frame later.
TEST_F(WorldTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public engine::Component {
  public:
    void Update(float) override {
      // The check keeps the spawner from adding another component on each later frame.
      if (!child) child = GetObject().AddComponent<UpdateOnly>();
    }
    UpdateOnly* child = nullptr;
  };
  auto* spawner = engine::World::Create("o")->AddComponent<Spawner>();
  RunFrames(1);
  ASSERT_NE(spawner->child, nullptr);
  EXPECT_EQ(spawner->child->updates, 0);
  RunFrames(1);
  EXPECT_EQ(spawner->child->updates, 1);
}

}  // namespace
}  // namespace siege::test
