/*
 * Ties an entity to an agent in the Detour crowd: settings and destinations go in, position and
 * facing come out. In a frame, beforeCrowdUpdate takes in moves made by others and sets the
 * braking speed, the crowd moves its agents, and afterCrowdUpdate writes the result to the
 * transform and looks for arrival. crowdIndex_ is the link and is negative while there is none.
 * written_ holds the last transform position already dealt with, so any difference from it means
 * that someone else moved the entity. A negative brakeSpeed_ means no braking.
 */
#include "platform/navigation/NavigationAgent.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/navigation/NavigationSystem.h"

namespace vb {

namespace {
constexpr float kArriveTolerance = 0.05f;   // with no stopping distance, this close counts as there
constexpr float kTeleportDistance = 1e-3f;  // the entity moved by someone else
constexpr float kFollowLimit = 1.0f;        // further than this and a follower warps instead
// Keeps a braking agent moving, since the braking formula falls to zero at the stopping distance.
constexpr float kMinBrakeSpeed = 0.2f;
constexpr int kMaxRemainingCorners = 256;
constexpr int kMaxPlannedPolys = 255;  // the crowd's corridors hold fewer than 256

// The states between asking for a path and having it, or failing to get it.
bool targetPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
Vec3 toVec(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}
}  // namespace

void NavigationAgent::describe(TypeInfo<NavigationAgent>& t) {
    t.field("speed", &NavigationAgent::speed_)
        .field("angularSpeed", &NavigationAgent::angularSpeed_)
        .field("acceleration", &NavigationAgent::acceleration_)
        .field("stoppingDistance", &NavigationAgent::stoppingDistance_)
        .field("radius", &NavigationAgent::radius_)
        .field("height", &NavigationAgent::height_)
        .field("baseOffset", &NavigationAgent::baseOffset_)
        .field("autoBraking", &NavigationAgent::autoBraking_)
        .field("areaMask", &NavigationAgent::areaMask_)
        .field("updatePosition", &NavigationAgent::updatePosition_)
        .field("updateRotation", &NavigationAgent::updateRotation_);
}

NavigationSystem* NavigationAgent::system() const {
    return engine().system<NavigationSystem>();
}

// Null while the agent has no place in the crowd or there is no crowd; callers have to check.
const dtCrowdAgent* NavigationAgent::crowdAgent() const {
    NavigationSystem* nav = system();
    if (crowdIndex_ < 0 || !nav || !nav->crowd()) return nullptr;
    return nav->crowd()->getAgent(crowdIndex_);
}

dtCrowdAgent* NavigationAgent::editableAgent() const {
    NavigationSystem* nav = system();
    if (crowdIndex_ < 0 || !nav || !nav->crowd()) return nullptr;
    return nav->crowd()->getEditableAgent(crowdIndex_);
}

// ---- life in the crowd -------------------------------------------------------------------------

void NavigationAgent::onActivate() {
    // A destination does not outlive deactivation; it has to be set again.
    hasDestination_ = false;
    arrived_ = false;
    if (NavigationSystem* nav = system()) nav->addAgent(*this);
}

void NavigationAgent::onDeactivate() {
    if (NavigationSystem* nav = system()) nav->removeAgent(*this);
    hasDestination_ = false;
}

// Adds the agent at the transform's position. It does not take out an earlier entry, so warp does
// that first.
void NavigationAgent::place() {
    NavigationSystem* nav = system();
    // Cleared first, so that leaving early cannot keep an index into a crowd that is gone.
    crowdIndex_ = -1;
    if (!nav || !nav->crowd()) return;
    // Added with empty parameters, because applyParameters needs the index that addAgent returns.
    dtCrowdAgentParams params{};
    // The crowd works with points on the ground: an entity at y = 1.0 with a baseOffset_ of 0.9
    // stands at 0.1.
    const Vec3 position = transform().position() - Vec3(0.0f, baseOffset_, 0.0f);
    crowdIndex_ = nav->crowd()->addAgent(&position.x, &params);
    if (crowdIndex_ < 0) return;
    applyParameters();
    written_ = transform().position();
    brakeSpeed_ = -1.0f;
    // Detour accepts an agent with no polygon near it but marks it invalid, so a good index alone
    // does not mean being on the mesh.
    if (!isOnNavMesh()) {
        if (!warnedOffMesh_)
            log("NavigationAgent on \"" + entity().name() + "\": no navigation mesh near (" +
                std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                std::to_string(position.z) + ")");
        warnedOffMesh_ = true;
        return;
    }
    // A destination still set is planned again from the new place, so it survives a warp.
    if (hasDestination_) requestPath();
}

void NavigationAgent::applyParameters() {
    NavigationSystem* nav = system();
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag) return;
    // Starts from the current values, so fields not set here keep theirs.
    dtCrowdAgentParams p = ag->params;
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    // Braking can only lower the top speed. With speed_ 3.5, a brakeSpeed_ of 2 gives 2, and -1
    // gives 3.5.
    p.maxSpeed = brakeSpeed_ >= 0.0f ? std::min(brakeSpeed_, speed_) : speed_;
    // Both ranges grow with the agent: a radius of 0.5 gives 6 and 15.
    p.collisionQueryRange = radius_ * 12.0f;
    p.pathOptimizationRange = radius_ * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // None gets neither flag, Full gets both, and a level in between only keeps its distance from
    // neighbours.
    if (avoidance_ != Avoidance::None) p.updateFlags |= DT_CROWD_SEPARATION;
    if (avoidance_ == Avoidance::Full) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    // The crowd picks filters by a small index, so the area mask is first turned into one.
    p.queryFilterType = static_cast<unsigned char>(nav->filterFor(areaMask_));
    nav->crowd()->updateAgentParameters(crowdIndex_, &p);
}

// Leaves the crowd and joins it again, which drops the old corridor and velocity. Returns false
// without moving anything if the agent is not in the crowd; if there is no mesh at the new
// position, the entity has moved all the same.
bool NavigationAgent::warp(const Vec3& position) {
    NavigationSystem* nav = system();
    if (!nav || !nav->crowd() || crowdIndex_ < 0) return false;
    nav->crowd()->removeAgent(crowdIndex_);
    transform().position(position);
    place();
    return isOnNavMesh();
}

void NavigationAgent::beforeCrowdUpdate() {
    if (crowdIndex_ < 0) return;
    const Vec3 at = transform().position();
    if (!isOnNavMesh()) {
        // Tries again only after a move, so an agent off the mesh does not search for it on every
        // update.
        if (glm::length(at - written_) > kTeleportDistance) warp(at);  // moved: try again there
        return;
    }
    if (glm::length(at - written_) > kTeleportDistance) {
        dtCrowdAgent* ag = editableAgent();
        const Vec3 ground = at - Vec3(0.0f, baseOffset_, 0.0f);
        // When the agent places the entity, any move from outside is a jump. When it only follows,
        // a gap of up to 1 is made up by sliding, and a larger one warps.
        if (updatePosition_ || glm::length(ground - toVec(ag->npos)) > kFollowLimit) {
            warp(at);
            return;
        }
        // A follower keeps its corridor and slides along the mesh after the entity.
        NavigationSystem* nav = system();
        const dtQueryFilter* filter = nav->crowd()->getFilter(ag->params.queryFilterType);
        ag->corridor.movePosition(&ground.x, &nav->navMesh()->query(), filter);
        // movePosition can stop at the mesh's edge, so the agent takes the corridor's point and
        // not the one asked for; the two have to agree.
        dtVcopy(ag->npos, ag->corridor.getPos());
        written_ = at;
    }
    if (!autoBraking_ || !hasDestination_ || arrived_) return;
    // Ease off so that the agent can stop within its stopping distance at its acceleration.
    bool nearEnd = false;
    float left = distanceToPathEnd(nearEnd);
    // From v² = 2ad: with acceleration 8, 0.75 left and a stopping distance of 0.5, the speed is
    // sqrt(2 · 8 · 0.25) = 2. While the end is not among the steering corners, the distance is too
    // short to go by, so there is no braking.
    float brake = nearEnd
                      ? std::max(kMinBrakeSpeed,
                                 std::sqrt(2.0f * acceleration_ * std::max(0.0f, left - stoppingDistance_)))
                      : -1.0f;
    // A limit at or above the normal speed changes nothing, so it becomes the one value for no
    // braking and the parameters are not sent again for it.
    if (brake >= speed_) brake = -1.0f;
    if (brake != brakeSpeed_) {
        brakeSpeed_ = brake;
        applyParameters();
    }
}

void NavigationAgent::afterCrowdUpdate(float dt) {
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    // Comes before the target state is read below, so a path planned here can count in the same
    // update.
    if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        finishPath();
    // The agent has moved, so the distance kept for this frame no longer holds.
    remainingFrame_ = -1;
    const Vec3 ground = toVec(ag->npos);
    if (updatePosition_) {
        transform().position(ground + Vec3(0.0f, baseOffset_, 0.0f));
        // Remembered so that the next beforeCrowdUpdate does not take the agent's own move for
        // someone else's.
        written_ = transform().position();
    }
    const Vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
    // Below this speed the direction is mostly noise, and a zero vector cannot be normalized.
    if (updateRotation_ && glm::length(flat) > 0.1f) {
        Quat facing = math::lookRotation(glm::normalize(flat));
        // The turn is limited by time, so the turning rate does not depend on the frame rate.
        transform().rotation(math::rotateTowards(transform().rotation(), facing, angularSpeed_ * dt));
    }
    if (!hasDestination_ || arrived_) return;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        resetPath();
        return;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // A corridor that ends in another polygon than the target's stops short of it.
    partial_ = ag->corridor.getLastPoly() != ag->targetRef;
    bool nearEnd = false;
    float left = distanceToPathEnd(nearEnd);
    // With a stopping distance of 0 the tolerance of 0.05 decides, as an exact hit is unlikely.
    if (nearEnd && left <= std::max(stoppingDistance_, kArriveTolerance)) {
        // There (or as near as the mesh allows): stop here; the destination stays.
        arrived_ = true;
        // Kept because remainingDistance returns this value for as long as arrived_ is set.
        remaining_ = left;
        // Without a target the crowd stops steering the agent; hasDestination_ stays set, and
        // arrived_ marks the difference.
        system()->crowd()->resetMoveTarget(crowdIndex_);
        brakeSpeed_ = -1.0f;
        applyParameters();
    }
}

// ---- destinations ------------------------------------------------------------------------------

bool NavigationAgent::destination(const Vec3& target) {
    if (!isActiveAndEnabled() || !isOnNavMesh()) {
        if (!warnedNoDestination_)
            log("NavigationAgent on \"" + entity().name() +
                "\": a destination needs an active agent on the navigation mesh");
        warnedNoDestination_ = true;
        return false;
    }
    // A target that is not finite also ends the path under way.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        resetPath();
        return false;
    }
    // Has to be read before the fields below change: it is the old path's distance, reported while
    // the new path is pending.
    remainingWhenRequested_ = remainingDistance();
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    partial_ = false;
    requestPath();
    // requestPath clears the flag through resetPath if it finds no polygon near the target, so
    // this tells whether the target was accepted.
    return hasDestination_;
}

void NavigationAgent::requestPath() {
    NavigationSystem* nav = system();
    dtCrowdAgent* ag = editableAgent();
    if (!ag) return;
    const dtQueryFilter* filter = nav->crowd()->getFilter(ag->params.queryFilterType);
    dtPolyRef ref = 0;
    Vec3 nearest;
    nav->navMesh()->query().findNearestPoly(&destination_.x, nav->placementExtents(), filter, &ref,
                                            &nearest.x);
    if (!ref) {  // nothing walkable near the target: stand still
        resetPath();
        return;
    }
    // The braking limit belonged to the old end of the path.
    brakeSpeed_ = -1.0f;
    applyParameters();
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef == ref) {
        // Same end polygon as the path under way: slide its end instead of planning again.
        ag->corridor.moveTargetPosition(&nearest.x, &nav->navMesh()->query(), filter);
        // The corridor may have settled on a slightly different end, so the agent's target is
        // taken from it.
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        return;
    }
    nav->crowd()->requestMoveTarget(crowdIndex_, ref, &nearest.x);
}

// The crowd plans a long path a little each update, shared by every agent waiting in its queue; with
// many agents walking across the city that queue starves them for seconds. Past its quick first try,
// the rest is planned here at once.
void NavigationAgent::finishPath() {
    NavigationSystem* nav = system();
    dtCrowdAgent* ag = editableAgent();
    const dtQueryFilter* filter = nav->crowd()->getFilter(ag->params.queryFilterType);
    dtNavMeshQuery& query = nav->navMesh()->query();
    dtPolyRef path[kMaxPlannedPolys];
    int count = 0;
    // Searches from the polygon the agent is in. If the target cannot be reached or the buffer
    // fills up, Detour still gives the path that gets nearest.
    query.findPath(ag->corridor.getFirstPoly(), ag->targetRef, ag->npos, ag->targetPos, filter, path, &count,
                   kMaxPlannedPolys);
    if (count == 0) return;  // the crowd's own planning carries on
    float target[3];
    dtVcopy(target, ag->targetPos);
    // A path that stops short needs an end inside its last polygon, so the target is moved to the
    // nearest point there.
    if (path[count - 1] != ag->targetRef)
        query.closestPointOnPoly(path[count - 1], ag->targetPos, target, nullptr);
    ag->corridor.setCorridor(target, path, count);
    // The walls gathered for avoidance belong to the old corridor, so they are dropped and
    // collected again.
    ag->boundary.reset();
    // isPathPartial does not read this flag; afterCrowdUpdate works partial_ out from the
    // corridor's last polygon.
    ag->partial = false;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
}

void NavigationAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    remainingWhenRequested_ = 0.0f;
    if (crowdAgent()) system()->crowd()->resetMoveTarget(crowdIndex_);
}

// ---- state -------------------------------------------------------------------------------------

bool NavigationAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationAgent::pathPending() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag && hasDestination_ && !arrived_ && targetPending(ag->targetState);
}

bool NavigationAgent::hasPath() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag && hasDestination_ && !arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationAgent::isPathPartial() const {
    // partial_ says nothing about the new path until planning ends, so a pending path is not
    // called partial.
    return hasDestination_ && !pathPending() && partial_;
}

std::vector<NavigationAgent::PathPolygon> NavigationAgent::pathAhead(int count) const {
    std::vector<PathPolygon> out;
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag) return out;
    const dtNavMesh& mesh = system()->navMesh()->detour();
    dtNavMeshQuery& query = system()->navMesh()->query();
    // A count past the end of the path is cut to its length, and zero or less gives an empty list.
    const int n = std::min(count, ag->corridor.getPathCount());
    for (int i = 0; i < n; ++i) {
        const dtPolyRef ref = ag->corridor.getPath()[i];
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // Stops at the first polygon that no longer resolves; the vertex check also keeps the
        // division below from dividing by zero.
        if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly)) || poly->vertCount == 0) break;
        PathPolygon p;
        p.area = poly->getArea();
        for (int v = 0; v < poly->vertCount; ++v) p.middle += toVec(&tile->verts[poly->verts[v] * 3]);
        p.middle /= float(poly->vertCount);
        // Preset to the agent's position, so a failed query leaves a distance of 0.
        Vec3 nearest = toVec(ag->npos);
        query.closestPointOnPoly(ref, ag->npos, &nearest.x, nullptr);
        p.distance = glm::length(nearest - toVec(ag->npos));
        out.push_back(p);
    }
    return out;
}

Vec3 NavigationAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag && hasDestination_ && !arrived_ ? toVec(ag->dvel) : Vec3(0.0f);
}

Vec3 NavigationAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? toVec(ag->vel) : Vec3(0.0f);
}

Vec3 NavigationAgent::nextPosition() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? toVec(ag->npos) + Vec3(0.0f, baseOffset_, 0.0f) : transform().position();
}

// Along the steering corners; nearEnd tells whether they reach the end of the path.
float NavigationAgent::distanceToPathEnd(bool& nearEnd) const {
    const dtCrowdAgent* ag = crowdAgent();
    nearEnd = false;
    // Returns 0 with nearEnd false if there are no corners, so callers must check nearEnd before
    // taking 0 for arrival.
    if (!ag || ag->ncorners == 0) return 0.0f;
    float total = 0.0f;
    Vec3 from = toVec(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 corner = toVec(&ag->cornerVerts[i * 3]);
        total += glm::length(corner - from);
        from = corner;
    }
    // Detour flags the corner that is the path's end; without the flag the corners cover only the
    // nearest stretch.
    nearEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return total;
}

float NavigationAgent::remainingDistance() const {
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag || !hasDestination_) return 0.0f;
    // The order matters: a pending path reports the distance from when it was requested, an
    // arrived agent the one it stopped at, and only then is the path measured, once a frame at
    // most.
    if (pathPending()) return remainingWhenRequested_;
    if (arrived_) return remaining_;
    const int64_t frame = engine().clock().frameCount;
    if (remainingFrame_ == frame) return remaining_;
    // The whole path, not only the steering corners.
    const dtPathCorridor& corridor = ag->corridor;
    float corners[kMaxRemainingCorners * 3];
    int count = 0;
    system()->navMesh()->query().findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                  corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                                  kMaxRemainingCorners);
    float total = 0.0f;
    Vec3 from = toVec(ag->npos);
    for (int i = 0; i < count; ++i) {
        Vec3 corner = toVec(&corners[i * 3]);
        total += glm::length(corner - from);
        from = corner;
    }
    // With the buffer full, the rest is counted as a straight line from the last corner, which can
    // be shorter than the real way. If that corner is the target, it adds 0.
    if (count == kMaxRemainingCorners) total += glm::length(toVec(corridor.getTarget()) - from);
    remaining_ = total;
    remainingFrame_ = frame;
    return total;
}

// ---- settings ----------------------------------------------------------------------------------

void NavigationAgent::speed(float v) {
    speed_ = std::max(0.0f, v);
    applyParameters();
}
void NavigationAgent::acceleration(float v) {
    acceleration_ = std::max(0.0f, v);
    applyParameters();
}
void NavigationAgent::radius(float v) {
    // The floor keeps the radius above zero, and with it the two ranges that applyParameters
    // multiplies from it.
    radius_ = std::max(0.01f, v);
    applyParameters();
}
void NavigationAgent::height(float v) {
    height_ = std::max(0.01f, v);
    applyParameters();
}
void NavigationAgent::avoidance(Avoidance level) {
    if (level == avoidance_) return;
    avoidance_ = level;
    applyParameters();
}
void NavigationAgent::areaMask(int mask) {
    areaMask_ = mask;
    // Switches the crowd's filter for this agent; the path under way is not requested again here.
    applyParameters();
}

}  // namespace vb
