/*
 * Works on the shared list of active pedestrians in two independent ways. A countdown in the frame
 * callback regroups them by distance from a viewer and sets their detail level. The static danger
 * call uses no crowd instance and starts flights from a point.
 */
#include "population/PedestrianCrowd.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Camera.h"
#include "population/PedestrianWandering.h"
#include "vehicles/AIContoller.h"

using namespace vb;

namespace {

// Height is ignored: an offset of (3, 50, 4) counts as 5.
float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Where the player looks from: the manager's viewer, else the player, else the main camera.
const Entity* viewer(const Engine& engine) {
    if (AIContoller* m = AIContoller::manager; m && m->viewer()) return m->viewer();
    if (const Entity* player = engine.findWithTag("Player")) return player;
    const Camera* camera = Camera::main();
    return camera ? &camera->entity() : nullptr;
}

}  // namespace

void PedestrianCrowd::describe(TypeInfo<PedestrianCrowd>& t) {
    t.field("nearDistance", &PedestrianCrowd::nearDistance)
        .field("farDistance", &PedestrianCrowd::farDistance)
        .field("regroupSeconds", &PedestrianCrowd::regroupSeconds);
}

void PedestrianCrowd::raiseDanger(const Vec3& point, float radius) {
    // Copied: a flight may end a pedestrian's life on this list.
    std::vector<PedestrianWandering*> near;
    // Distance here includes height, unlike in regroup.
    for (PedestrianWandering* p : PedestrianWandering::all())
        if (glm::length(p->transform().position() - point) <= radius) near.push_back(p);
    for (PedestrianWandering* p : near) p->Flee(point);
}

void PedestrianCrowd::onFrame() {
    timer_ -= Time::deltaTime();
    if (timer_ > 0.0f) return;
    // The timer starts at zero, so the first frame with any elapsed time regroups at once. Later
    // waits restart in full, without carrying over the overshoot.
    timer_ = regroupSeconds;
    regroup();
}

void PedestrianCrowd::regroup() {
    const Entity* from = viewer(engine());
    // Without a viewer the pedestrians keep the levels they had.
    if (!from) return;
    const Vec3 at = from->transform().position();
    for (PedestrianWandering* p : PedestrianWandering::all()) {
        float d = flatDistance(p->transform().position(), at);
        // Both limits are inclusive: with the defaults, 40 is Near, 90 is Middle and 91 is Far.
        p->detail(d <= nearDistance  ? PedestrianDetail::Near
                  : d <= farDistance ? PedestrianDetail::Middle
                                     : PedestrianDetail::Far);
    }
}
