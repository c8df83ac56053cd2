/*
 * Checks how frames, physics steps, delayed calls and sequences follow scaled and real time. A
 * Timer component counts its callbacks and records the frame number each time a sequence passes a
 * wait; the tests then advance a TestWorld and compare the counts. The expected numbers rest on 60
 * frames per second of real time and a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

class Timer : public Component {
public:
    // Gives the two methods the names that the tests pass to invoke() and invokeRepeating().
    static void describe(TypeInfo<Timer>& t) { t.method("Ring", &Timer::Ring).method("Tick", &Timer::Tick); }
    int rings = 0, ticks = 0, physicsSteps = 0, frames = 0;
    // Starts at -1 so that a recorded delta of 0 can be told from a frame that never ran.
    float lastDelta = -1;
    std::vector<int64_t> wokeAt;  // frame numbers at which a sequence went past a wait
    void Ring() { ++rings; }
    void Tick() { ++ticks; }
    void onPhysicsStep() override { ++physicsSteps; }
    void onFrame() override {
        ++frames;
        lastDelta = Time::deltaTime();
    }
    void mark() { wokeAt.push_back(Time::frameCount()); }

    Sequence waitScaled(float s) {
        co_await seconds(s);
        mark();
    }
    Sequence waitReal(float s) {
        co_await realSeconds(s);
        mark();
    }
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            mark();
        }
    }
    // Two waits of different kinds, so a parent that awaits this has to stay suspended across
    // several resumes.
    Sequence inner() {
        co_await nextFrame();
        mark();
        co_await seconds(0.1f);
        mark();
    }
    Sequence outer() {
        co_await inner();
        mark();
    }
};

void registerTimer(Registry& r) {
    r.add<Timer>();
}

// Members initialise in declaration order: the world must exist before the entity, and the entity
// before its component.
struct Fixture {
    TestWorld world{{registerTimer}};
    Entity& e = world.create("E");
    Timer& t = e.addComponent<Timer>();
};

}  // namespace

TEST(TimeScale, ZeroHaltsPhysicsWaitsAndDelayedCallsButNotFramesOrRealTime) {
    Fixture f;
    f.world.step();
    f.t.invoke("Ring", 0.1f);
    f.t.start("scaled", f.t.waitScaled(0.1f));
    f.t.start("real", f.t.waitReal(0.1f));
    // Set after the calls and waits are started, so they are already pending when scaled time
    // halts.
    Time::setTimeScale(0.0f);
    int stepsBefore = f.t.physicsSteps, framesBefore = f.t.frames;
    f.world.run(1.0f);
    EXPECT_EQ(f.t.physicsSteps, stepsBefore);
    // Frames go on at 60 for the second of real time, though each sees a delta of 0.
    EXPECT_EQ(f.t.frames, framesBefore + 60);
    EXPECT_EQ(f.t.lastDelta, 0.0f);
    EXPECT_EQ(f.t.rings, 0);
    EXPECT_EQ(f.t.wokeAt.size(), 1u);  // only the real-time wait
    Time::setTimeScale(1.0f);
    // 0.2 s is 12 frames, enough for the 0.1 s that the delayed call and the scaled wait still
    // have to run.
    f.world.run(0.2f);
    EXPECT_EQ(f.t.rings, 1);
    EXPECT_EQ(f.t.wokeAt.size(), 2u);
    EXPECT_GT(f.t.physicsSteps, stepsBefore);
}

TEST(TimeScale, PhysicsStepsFollowScaledTime) {
    Fixture f;
    f.world.step();
    int before = f.t.physicsSteps;
    Time::setTimeScale(0.5f);
    f.world.run(2.0f);  // one second of scaled time: 50 fixed steps
    // One step of tolerance, since scaled time left over from earlier frames can tip the count
    // either way.
    EXPECT_NEAR(f.t.physicsSteps - before, 50, 1);
    // The first step ran at full speed and adds 1/60 s; the two seconds at half speed add 1.0 s.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f / 60 + 1.0f, 1e-3);
}

TEST(DelayedCalls, InvokeCancelRepeatAndUnknownNames) {
    Fixture f;
    int64_t start = Time::frameCount();
    f.t.invoke("Ring", 0.5f);
    EXPECT_TRUE(f.t.isInvoking("Ring"));
    // 29 frames are about 0.483 s, just short of the 0.5 s delay.
    f.world.step(29);
    EXPECT_EQ(f.t.rings, 0);
    f.world.step();  // frame 30: 0.5 s of game time
    EXPECT_EQ(f.t.rings, 1);
    EXPECT_EQ(Time::frameCount() - start, 30);
    EXPECT_FALSE(f.t.isInvoking());

    f.t.invoke("Ring", 0.1f);
    f.t.invokeRepeating("Tick", 0.0f, 0.25f);
    f.t.cancelInvoke("Ring");
    EXPECT_TRUE(f.t.isInvoking());
    f.world.run(1.0f);
    // Still 1 from the first part of the test: the second call was cancelled before it came due.
    EXPECT_EQ(f.t.rings, 1);
    EXPECT_EQ(f.t.ticks, 5);  // due at 0, 0.25, 0.5, 0.75 and 1.0
    f.t.cancelInvoke();
    EXPECT_FALSE(f.t.isInvoking("Tick"));

    // An unknown name is logged and leaves nothing pending.
    f.t.invoke("NoSuchMethod", 0.0f);
    EXPECT_TRUE(f.world.logged("Delayed call \"NoSuchMethod\" on Timer: no such method"));
    EXPECT_FALSE(f.t.isInvoking());
}

TEST(Sequences, WaitsResumeOnTheExpectedFrames) {
    Fixture f;
    f.world.step();
    int64_t start = Time::frameCount();
    f.t.start("zero", f.t.waitScaled(0.0f));  // a zero wait is the next frame
    f.t.start("second", f.t.waitScaled(1.0f));
    f.world.step();
    ASSERT_EQ(f.t.wokeAt.size(), 1u);
    EXPECT_EQ(f.t.wokeAt[0], start + 1);
    // With the step above this makes 60 frames, exactly 1 s, so the wait must wake on the 60th and
    // not the 61st.
    f.world.step(59);
    ASSERT_EQ(f.t.wokeAt.size(), 2u);
    EXPECT_EQ(f.t.wokeAt[1], start + 60);
}

TEST(Sequences, NestedSequencesRunInsideTheirParent) {
    Fixture f;
    f.world.step();
    int64_t start = Time::frameCount();
    f.t.start("outer", f.t.outer());
    f.world.run(0.5f);
    // inner: next frame, then 0.1 s (6 frames); outer marks in the same resume as inner's end.
    EXPECT_EQ(f.t.wokeAt, (std::vector<int64_t>{start + 1, start + 7, start + 7}));
    // count() leaves out dead entries, so 0 shows that the root sequence finished along with the
    // nested one.
    EXPECT_EQ(f.world.engine().scheduler().count(), 0u);
}

TEST(Sequences, DeactivationStopsThemDisablingDoesNot) {
    Fixture f;
    f.t.start("tick", f.t.everyFrame());
    f.world.step(3);
    // start() runs only up to the first wait, so three steps give three marks.
    EXPECT_EQ(f.t.wokeAt.size(), 3u);
    f.t.enabled(false);
    f.world.step(2);
    // Disabling the component leaves the sequence running, which adds two marks.
    EXPECT_EQ(f.t.wokeAt.size(), 5u);
    f.t.enabled(true);
    f.e.setActive(false);
    f.world.step(2);
    EXPECT_EQ(f.t.wokeAt.size(), 5u);
    f.e.setActive(true);
    f.world.step(2);
    EXPECT_EQ(f.t.wokeAt.size(), 5u);  // a stopped sequence stays stopped

    f.t.start("tick", f.t.everyFrame());
    f.world.step();
    f.t.stop("tick");
    f.world.step(2);
    // The restarted sequence marked once, in the step before stop().
    EXPECT_EQ(f.t.wokeAt.size(), 6u);
    f.t.start("a", f.t.everyFrame());
    f.t.start("b", f.t.everyFrame());
    // Both sequences are stopped while in their first wait, so neither adds a mark.
    f.t.stopAll();
    f.world.step();
    EXPECT_EQ(f.t.wokeAt.size(), 6u);
}
