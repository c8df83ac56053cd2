/*
 * Runs the traffic AI on a simulated street grid and judges it by where the cars end up over many
 * steps. Each test builds its own Streets, puts cars on lanes by lane id and distance along the
 * lane, then steps the world and reads back lane, position and lane error. With a frame time of
 * 0.02 s, 6000 steps make 120 s, which is how the loop counts and time limits fit together. Turns
 * are drawn at random, so the checks use bounds, not exact routes.
 */
#include "platform/traffic/TrafficDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/traffic/TrafficTestKit.h"

using namespace vb;
using namespace vb::traffickit;

namespace {

struct Streets {
    TestWorld world{{registerTrafficTypes}, 3};
    TrafficNetwork* net = nullptr;
    explicit Streets(const TrafficGridSpec& spec = {}) {
        world.frameTime = 0.02f;
        makeGround(world, 1400.0f, Vec3(200, 0, 200));
        net = &makeGrid(world, spec);
    }
    // The lane id must exist, since the lookup is dereferenced unchecked. The yaw comes from
    // atan2(x, z), so a lane along +z gives 0 degrees and one along +x gives 90. Placing the
    // driver on the lane spares it the search for the nearest one, which could pick another lane.
    TrafficDriver& car(int lane, float s, VehicleStatus status = VehicleStatus::AI) {
        const Lane& l = *net->lane(lane);
        Vec3 p = net->pointAt(l, s) + Vec3(0, 0.8f, 0);
        Vec3 d = net->directionAt(l, s);
        DrivingModel& m = makeVehicle(world, p, DrivingKind::Car, glm::degrees(std::atan2(d.x, d.z)), status);
        auto& driver = *m.entity().getComponent<TrafficDriver>();
        driver.placeOnLane(lane, s);
        return driver;
    }
};

float gapBetween(const TrafficDriver& a, const TrafficDriver& b) {
    return glm::distance(a.transform().position(), b.transform().position());
}

}  // namespace

TEST(TrafficDriver, DrivesAKilometreThroughSixCrossingsOnItsLaneAndStopsAtRed) {
    TrafficGridSpec spec;
    spec.green = 6.0f;  // short phases, so the route meets red lights
    spec.amber = 2.0f;
    Streets st(spec);
    TrafficDriver& d = st.car(0, 5.0f);
    float travelled = 0.0f, worstError = 0.0f;
    Vec3 last = d.transform().position();
    std::set<int> crossings;
    int passes = 0, lastLane = d.lane();
    bool stoppedAtRed = false, ranARed = false, frontOver = false;
    for (int i = 0; i < 12000 && travelled < 1000.0f; ++i) {
        st.world.step();
        Vec3 p = d.transform().position();
        travelled += glm::distance(p, last);
        last = p;
        // The first 51 steps, about a second, are left out so that settling after the spawn does
        // not count as lane error.
        if (i > 50) worstError = std::max(worstError, d.laneError());
        const Lane* l = st.net->lane(d.lane());
        if (d.lane() != lastLane) {
            if (l->junction) {
                ++passes;
                crossings.insert(st.net->junctionOf(l->id));
            }
            lastLane = d.lane();
            frontOver = false;
        }
        // The moment the front bumper passes the stop line, the light must not be red.
        if (!l->junction && !frontOver && d.laneS() + d.halfLength >= st.net->length(*l)) {
            // Tested once per lane, as the flag is cleared on a lane change. A light that turns
            // red after the bumper has crossed is therefore no offence.
            frontOver = true;
            if (st.net->signal(*l) == SignalState::Red) ranARed = true;
        }
        // The AI plans to halt with its centre 2.3 + 1.0 = 3.3 m before the lane's end, so 6 m
        // leaves some slack.
        auto* m = d.entity().getComponent<DrivingModel>();
        if (!l->junction && std::abs(m->forwardSpeed()) < 0.1f && st.net->length(*l) - d.laneS() < 6.0f &&
            st.net->signal(*l) == SignalState::Red)
            stoppedAtRed = true;
    }
    EXPECT_GE(travelled, 1000.0f);
    EXPECT_GE(passes, 6);
    EXPECT_GE(crossings.size(), 3u);
    EXPECT_LE(worstError, 1.5f);
    EXPECT_TRUE(stoppedAtRed);
    EXPECT_FALSE(ranARed);
}

// The cars start 30 m apart with the slower one in front. Without the upper bound the test would
// also pass if the fast car never came near.
TEST(TrafficDriver, TwoCarsOnOneLaneNeverTouch) {
    Streets st;
    TrafficDriver& slow = st.car(0, 40.0f);
    slow.speedFactor = 0.4f;
    TrafficDriver& fast = st.car(0, 10.0f);
    float closest = 1e9f;
    for (int i = 0; i < 3000; ++i) {
        st.world.step();
        closest = std::min(closest, gapBetween(slow, fast));
    }
    EXPECT_GT(closest, 4.8f);   // more than a car's length, centre to centre
    EXPECT_LT(closest, 20.0f);  // and it did catch up
}

TEST(TrafficDriver, BlockedCarBacksOutAndPassesTheObstacle) {
    Streets st;
    TrafficDriver& d = st.car(0, 5.0f);
    const Lane& lane = *st.net->lane(0);
    Vec3 at = st.net->pointAt(lane, 60.0f);
    makeBlock(st.world, "BrokenDown", at + Vec3(0, 0.8f, 0), Vec3(2.0f, 1.5f, 4.4f), 9,
              math::lookRotation(st.net->directionAt(lane, 60.0f)));
    bool reversed = false;
    // Distance restarts on a new lane, so the lane id is checked along with it; the step limit
    // ends the wait after 30 s.
    for (int i = 0; i < 1500 && !(d.lane() == 0 && d.laneS() > 80.0f); ++i) {
        st.world.step();
        reversed = reversed || d.reversingOut();
    }
    EXPECT_TRUE(reversed);
    EXPECT_GT(d.laneS(), 80.0f);
    EXPECT_EQ(d.lane(), 0);
    // The sideways offset is held for 16 m of driving and then shrinks at 1.5 m/s, so the car
    // needs this time to return to the centre line.
    st.world.run(6.0f);
    EXPECT_LT(d.laneError(), 1.0f);  // back on its lane afterwards
}

TEST(TrafficDriver, PoliceCarChasesAPositionWithItsSiren) {
    Streets st;
    TrafficDriver& cop = st.car(0, 5.0f, VehicleStatus::PoliceCar);
    auto& siren = cop.entity().addComponent<AudioSource>();
    siren.clip = st.world.engine().assets().load<AudioClip>("audio/engine_hum.wav");
    siren.loop = true;
    // Must be set before chase(), which starts the siren only if the driver already has one.
    cop.siren = &siren;
    Vec3 goal(60.0f, 0.0f, 70.0f);
    cop.chase(goal);
    float start = glm::distance(cop.transform().position(), goal);
    st.world.run(15.0f);
    EXPECT_TRUE(siren.isPlaying());
    // The car must end within 15 m of the goal and also nearer than it began, so a close start
    // cannot pass by itself.
    EXPECT_LT(glm::distance(cop.transform().position(), goal), std::min(15.0f, start));
}

TEST(TrafficDriver, BusyCrossingsKeepFlowing) {
    TrafficGridSpec spec;
    spec.columns = 3;
    spec.rows = 2;
    spec.spacing = 110.0f;
    Streets st(spec);
    std::vector<TrafficDriver*> cars;
    for (const Lane& l : st.net->lanes())
        if (!l.junction) {
            cars.push_back(&st.car(l.id, 10.0f));
            cars.push_back(&st.car(l.id, 40.0f));
        }
    std::map<int, std::vector<double>> passes;
    std::map<TrafficDriver*, int> lastLane;
    for (int i = 0; i < 6000; ++i) {
        st.world.step();
        for (TrafficDriver* c : cars) {
            int lane = c->lane();
            // A first lookup yields lane 0. That causes no false pass, because the cars start on
            // road lanes and only junction lanes are counted.
            if (lane != lastLane[c]) {
                if (const Lane* l = st.net->lane(lane); l && l->junction)
                    passes[st.net->junctionOf(l->id)].push_back(st.world.engine().clock().time);
                lastLane[c] = lane;
            }
        }
    }
    // A crossing that no car entered has no entry in the map, so the loop below would skip it
    // silently.
    ASSERT_EQ(passes.size(), 6u);
    for (auto& [junction, times] : passes) {
        double previous = 0.0;
        for (double t : times) {
            EXPECT_LT(t - previous, 60.0) << "junction " << junction;
            previous = t;
        }
        // Covers the wait from the last pass to the end of the run at 120 s; starting at zero
        // above covers the wait before the first.
        EXPECT_LT(120.0 - previous, 60.0) << "junction " << junction;
    }
}
