/*
 * Tests how posted input events become the state that one frame sees. The Inject calls only queue;
 * BeginFrame, wrapped as Frame, applies the queue, works out touch phases and deltas, and drops
 * touches whose end has been shown. So a test posts events, calls Frame, and then reads. Input is
 * static and shared, which is why the last test checks that a fresh context clears it.
 */
#include "engine/platform/Input.h"
#include "tests/support/TestContext.h"

#include "support/GameTest.h"

#include <stdexcept>

namespace siege::test {
namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::TouchPhase;

class InputTest : public GameTest {
protected:
  static void Frame() { Input::BeginFrame(); }
  // The index is the place in this frame's touch list, while fingerId is the small id the game
  // sees. The two can differ once a finger has lifted.
  static void ExpectTouch(int index, int fingerId, TouchPhase phase, glm::vec2 position, glm::vec2 delta) {
    const engine::Touch touch = Input::GetTouch(index);
    EXPECT_EQ(touch.fingerId, fingerId);
    EXPECT_EQ(touch.phase, phase);
    EXPECT_FLOAT_EQ(touch.position.x, position.x);
    EXPECT_FLOAT_EQ(touch.position.y, position.y);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, delta.x);
    EXPECT_FLOAT_EQ(touch.deltaPosition.y, delta.y);
  }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameAtATime) {
  Input::InjectTouch(7, TouchPhase::Began, {10.0f, 20.0f});
  EXPECT_EQ(Input::TouchCount(), 0) << "posted events wait for the next frame";
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // The injected id 7 is replaced by the lowest free one, here 0.
  ExpectTouch(0, 0, TouchPhase::Began, {10.0f, 20.0f}, {0.0f, 0.0f});

  Frame();
  ExpectTouch(0, 0, TouchPhase::Stationary, {10.0f, 20.0f}, {0.0f, 0.0f});

  Input::InjectTouch(7, TouchPhase::Moved, {15.0f, 18.0f});
  Input::InjectTouch(7, TouchPhase::Moved, {25.0f, 30.0f});
  Frame();
  // Both moves fall into one frame: the last position wins, and the delta runs from the position
  // of the previous frame, so 25 - 10 = 15 and 30 - 20 = 10.
  ExpectTouch(0, 0, TouchPhase::Moved, {25.0f, 30.0f}, {15.0f, 10.0f});

  Input::InjectTouch(7, TouchPhase::Ended, {26.0f, 30.0f});
  Frame();
  ExpectTouch(0, 0, TouchPhase::Ended, {26.0f, 30.0f}, {1.0f, 0.0f});

  // An ended touch stays listed for one frame, so that the game can see the end, and is gone in
  // the next.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
  Input::InjectTouch(1, TouchPhase::Began, {5.0f, 5.0f});
  // Began and Ended arrive in the same frame. The end is held back for one frame, since otherwise
  // the game would miss either the press or the release.
  Input::InjectTouch(1, TouchPhase::Ended, {6.0f, 5.0f});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingersGetTheLowestFreeIdInLandingOrder) {
  Input::InjectTouch(100, TouchPhase::Began, {1.0f, 1.0f});
  Input::InjectTouch(200, TouchPhase::Began, {2.0f, 2.0f});
  Frame();
  Input::InjectTouch(100, TouchPhase::Ended, {1.0f, 1.0f});
  // This frame shows finger 100 as Ended; the one after it removes the touch and frees id 0.
  Frame();
  Frame();
  Input::InjectTouch(300, TouchPhase::Began, {3.0f, 3.0f});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // The list keeps landing order, so finger 200 with id 1 now comes first and the new finger
  // follows with id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the id freed by the lifted finger is reused";
  EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 3.0f);
}

TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerCountsForItsWholeLife) {
  Input::SetMultiTouchEnabled(false);
  // Both fingers land in the same frame, and the order of posting decides which one counts.
  Input::InjectTouch(1, TouchPhase::Began, {1.0f, 1.0f});
  Input::InjectTouch(2, TouchPhase::Began, {2.0f, 2.0f});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  Input::InjectTouch(1, TouchPhase::Ended, {1.0f, 1.0f});
  // The ignored finger keeps moving while the first lifts; a move must not turn it into a touch.
  Input::InjectTouch(2, TouchPhase::Moved, {9.0f, 9.0f});
  Frame();
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "the second finger stays ignored after the first lifts";
  Input::InjectTouch(2, TouchPhase::Ended, {9.0f, 9.0f});
  // With no accepted finger left, a new landing counts again, even though multi-touch is still
  // off.
  Input::InjectTouch(3, TouchPhase::Began, {4.0f, 4.0f});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 4.0f);
}

TEST_F(InputTest, LeftMouseButtonActsAsTheFirstTouchAndReportsEdges) {
  Input::InjectMouseMove({40.0f, 50.0f});
  // The left button drives two views at once: the button state, with its one-frame edges, and a
  // touch with finger id 0.
  Input::InjectMouse(MouseButton::Left, true, {40.0f, 50.0f});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  ExpectTouch(0, 0, TouchPhase::Began, {40.0f, 50.0f}, {0.0f, 0.0f});

  Input::InjectMouseMove({45.0f, 60.0f});
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The delta comes from the mouse move: 45 - 40 = 5 and 60 - 50 = 10.
  ExpectTouch(0, 0, TouchPhase::Moved, {45.0f, 60.0f}, {5.0f, 10.0f});
  EXPECT_FLOAT_EQ(Input::MousePosition().y, 60.0f);

  Input::InjectMouse(MouseButton::Left, false, {45.0f, 60.0f});
  Frame();
  // The frame of the release already reads as not held, while the touch is still listed as Ended.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseMakesNoTouchWhileAFingerIsDownAndOtherButtonsNever) {
  Input::InjectTouch(1, TouchPhase::Began, {1.0f, 1.0f});
  // The finger landed first, so the left button press adds no second touch, though its button
  // state still changes.
  Input::InjectMouse(MouseButton::Left, true, {50.0f, 50.0f});
  Input::InjectMouse(MouseButton::Right, true, {50.0f, 50.0f});
  Frame();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  // An index that stands for no button gives false and does not throw, unlike GetTouch with a bad
  // index.
  EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read as up";
}

TEST_F(InputTest, KeysReportDownAndUpOnlyInTheirFrame) {
  Input::InjectKey(Key::Escape, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::F12));
  Frame();
  // Down is an edge for one frame only, while GetKey stays true until the release is applied.
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Input::InjectKey(Key::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputTest, CancelAllShowsCanceledTouchesAndReleasesEverything) {
  Input::InjectTouch(1, TouchPhase::Began, {1.0f, 1.0f});
  Input::InjectKey(Key::Space, true);
  Frame();
  // Finger 2 is still queued when CancelAll runs, so the two fingers are in different states: one
  // already shown, one not yet seen by the game.
  Input::InjectTouch(2, TouchPhase::Began, {2.0f, 2.0f});
  Input::CancelAll();
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began) << "a finger that just landed shows Began first";
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  Frame();
  // Finger 1 has gone after its Canceled frame, and finger 2 shows its own cancel one frame after
  // its Began.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // Finger 1 is still on the glass as far as the device knows, so its late moves must not start a
  // touch.
  Input::InjectTouch(1, TouchPhase::Moved, {5.0f, 5.0f});
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "events of a canceled finger are dropped";
}

TEST_F(InputTest, GetTouchOutsideTheListThrows) {
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  Input::InjectTouch(1, TouchPhase::Began, {1.0f, 1.0f});
  Frame();
  EXPECT_NO_THROW(Input::GetTouch(0));
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  // A negative index must be refused as well, not turned into a large or wrapped one.
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, RegistryTearDownStartsTheNextTestWithNoFingersAndMultiTouchOn) {
  Input::SetMultiTouchEnabled(false);
  Input::InjectTouch(1, TouchPhase::Began, {1.0f, 1.0f});
  Input::InjectMouse(MouseButton::Left, true, {1.0f, 1.0f});
  Frame();
  // This key is posted but not yet applied, so the fresh context has to empty the queue as well as
  // the current state. Otherwise the next Frame would press F11.
  Input::InjectKey(Key::F11, true);
  siege::test::FreshContext();
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(Key::F11));
  EXPECT_TRUE(Input::MultiTouchEnabled());
}

}  // namespace
}  // namespace siege::test
