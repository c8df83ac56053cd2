#include "platform/traffic/VehicleChaseCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/traffic/TrafficTestKit.h"

using namespace vb;
using namespace vb::traffickit;

namespace {

// What the chase camera did while a car drove off, sped up and took a long bend, seen at one frame rate.
struct ChaseRecord {
    std::vector<Vec3> offsets;  // camera minus car at every 1/30 s, comparable across frame rates
    float jitter = 0.0f;        // m/s: the worst of the camera's speed off its own 0.1 s average
    float yawJitter = 0.0f;     // deg/s: the same for how fast it turns
};

// The largest gap between a series and its centred moving average: what judders, not what steers.
template <class T, class Gap>
float worstWobble(const std::vector<T>& series, int halfWindow, Gap gap) {
    float worst = 0.0f;
    for (size_t i = size_t(halfWindow); i + size_t(halfWindow) < series.size(); ++i) {
        T mean{};
        for (size_t k = i - size_t(halfWindow); k <= i + size_t(halfWindow); ++k) mean += series[k];
        worst = std::max(worst, gap(series[i], mean / float(2 * halfWindow + 1)));
    }
    return worst;
}

ChaseRecord chaseAt(int hz) {
    TestWorld world{{registerTrafficTypes}, 3};
    world.frameTime = 1.0f / float(hz);
    makeGround(world);
    DrivingModel& car = makeVehicle(world, Vec3(0, 0.8f, 0));
    auto& camera = world.create("ChaseCamera").addComponent<VehicleChaseCamera>();
    camera.target = &car.entity();
    const Transform& view = camera.transform();
    world.run(1.0f);  // settle on the suspension first, so every rate starts the drive from rest

    ChaseRecord r;
    const float dt = world.frameTime;
    std::vector<Vec3> velocity;
    std::vector<float> yawRate;
    Vec3 lastPos = view.position();
    float lastYaw = yawOf(camera.entity());
    for (int i = 0; i < 7 * hz; ++i) {
        car.throttle = 0.8f;
        car.steer = i >= 3 * hz ? 0.35f : 0.0f;
        world.step();
        velocity.push_back((view.position() - lastPos) / dt);
        yawRate.push_back(math::deltaAngle(lastYaw, yawOf(camera.entity())) / dt);
        lastPos = view.position();
        lastYaw = yawOf(camera.entity());
        if ((i + 1) % (hz / 30) == 0) r.offsets.push_back(view.position() - car.transform().position());
    }
    int halfWindow = hz / 20;
    r.jitter = worstWobble(velocity, halfWindow, [](Vec3 a, Vec3 b) { return glm::distance(a, b); });
    r.yawJitter = worstWobble(yawRate, halfWindow, [](float a, float b) { return std::abs(a - b); });
    return r;
}

}  // namespace

// The car moves in 50 Hz physics steps; the camera must glide between them at any frame rate.
TEST(VehicleChaseCamera, FollowsSmoothlyAndAlongTheSamePathAt30And60And120Hz) {
    ChaseRecord reference = chaseAt(30);
    for (int hz : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        ChaseRecord r = hz == 30 ? reference : chaseAt(hz);
        // Stepping with the physics instead of gliding shows as 0.45 to 1 m/s and 0.5 to 0.8 deg/s here.
        EXPECT_LT(r.jitter, 0.3f);
        EXPECT_LT(r.yawJitter, 0.4f);
        ASSERT_EQ(r.offsets.size(), reference.offsets.size());
        float apart = 0.0f;
        for (size_t k = 0; k < r.offsets.size(); ++k)
            apart = std::max(apart, glm::distance(r.offsets[k], reference.offsets[k]));
        // The same place behind the car (which itself drifts a little between rates in physics).
        EXPECT_LT(apart, 0.8f);
    }
}
