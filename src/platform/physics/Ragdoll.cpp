/*
 * Switches a humanoid between animation and physics. While animated, each late frame samples the
 * bones, so a fall can start with the speed they had. Enabling checks the rig, saves the pose,
 * stills the character's own body, gives each part a collider and a body, and then joins them.
 * Each physics step runs the joining again, which replaces only the joints that have been lost.
 * Disabling goes the other way: joints out, bodies and colliders destroyed, own parts and saved
 * pose restored.
 */
#include "platform/physics/Ragdoll.h"

#include <algorithm>

#include "platform/animation/AnimationController.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/SphereCollider.h"

namespace vb {

namespace {

enum class Shape { Box, Capsule, Sphere };
enum class JointKind { None, ConeTwist, Hinge };

// One row per simulated segment. Lengths are for a 1.8 m figure and scale with the rig's height;
// angles are in degrees and turn into radians when the joint is made.
struct PartDesc {
    HumanBone bone;
    HumanBone tip;  // the bone the segment reaches to
    Shape shape;
    float width;  // box width, capsule or sphere radius, at 1.8 m tall
    float mass;   // share of the whole
    int parent;   // part index, -1 for the root part
    JointKind joint;
    HumanBone pivot;  // where the joint to the parent sits
    float low, high;  // hinge limits or cone swing and twist, degrees
    Vec3 hingeAxis;   // in the character's rest frame
};

constexpr float kDeg = 3.14159265f / 180.0f;

// Parents are row indices, which also index bodies_ and colliders_, so moving a row means
// renumbering the parents that point to it. The elbows share one axis and therefore have mirrored
// limits: -3 to 145 on the left, -145 to 3 on the right.
const PartDesc kPartTable[] = {
    {HumanBone::Hips,
     HumanBone::Spine,
     Shape::Box,
     0.30f,
     0.15f,
     -1,
     JointKind::None,
     HumanBone::Hips,
     0,
     0,
     {}},
    {HumanBone::Chest,
     HumanBone::Neck,
     Shape::Box,
     0.34f,
     0.22f,
     0,
     JointKind::ConeTwist,
     HumanBone::Spine,
     25,
     20,
     {}},
    {HumanBone::Head,
     HumanBone::Head,
     Shape::Sphere,
     0.12f,
     0.08f,
     1,
     JointKind::ConeTwist,
     HumanBone::Neck,
     35,
     40,
     {}},
    {HumanBone::LeftUpperArm,
     HumanBone::LeftLowerArm,
     Shape::Capsule,
     0.055f,
     0.03f,
     1,
     JointKind::ConeTwist,
     HumanBone::LeftUpperArm,
     80,
     45,
     {}},
    {HumanBone::LeftLowerArm,
     HumanBone::LeftHand,
     Shape::Capsule,
     0.045f,
     0.025f,
     3,
     JointKind::Hinge,
     HumanBone::LeftLowerArm,
     -3,
     145,
     {0, 1, 0}},
    {HumanBone::RightUpperArm,
     HumanBone::RightLowerArm,
     Shape::Capsule,
     0.055f,
     0.03f,
     1,
     JointKind::ConeTwist,
     HumanBone::RightUpperArm,
     80,
     45,
     {}},
    {HumanBone::RightLowerArm,
     HumanBone::RightHand,
     Shape::Capsule,
     0.045f,
     0.025f,
     5,
     JointKind::Hinge,
     HumanBone::RightLowerArm,
     -145,
     3,
     {0, 1, 0}},
    {HumanBone::LeftUpperLeg,
     HumanBone::LeftLowerLeg,
     Shape::Capsule,
     0.075f,
     0.10f,
     0,
     JointKind::ConeTwist,
     HumanBone::LeftUpperLeg,
     50,
     20,
     {}},
    {HumanBone::LeftLowerLeg,
     HumanBone::LeftFoot,
     Shape::Capsule,
     0.06f,
     0.05f,
     7,
     JointKind::Hinge,
     HumanBone::LeftLowerLeg,
     -3,
     140,
     {1, 0, 0}},
    {HumanBone::RightUpperLeg,
     HumanBone::RightLowerLeg,
     Shape::Capsule,
     0.075f,
     0.10f,
     0,
     JointKind::ConeTwist,
     HumanBone::RightUpperLeg,
     50,
     20,
     {}},
    {HumanBone::RightLowerLeg,
     HumanBone::RightFoot,
     Shape::Capsule,
     0.06f,
     0.05f,
     9,
     JointKind::Hinge,
     HumanBone::RightLowerLeg,
     -3,
     140,
     {1, 0, 0}},
};
// The arrays in the class are sized by kPartCount, which is also 11. A new row needs both numbers
// changed, since the loops index the table and those arrays together.
static_assert(std::size(kPartTable) == 11);

// The shares add up to 0.86, not 1, so addPart divides by this sum to make the parts weigh
// totalMass together.
float shareSum() {
    float s = 0.0f;
    for (const PartDesc& p : kPartTable) s += p.mass;
    return s;
}

btTransform frameAt(const Vec3& position, const Quat& rotation) {
    return Pose{position, rotation}.bt();
}

}  // namespace

// Owns the Bullet constraint, while the world is only handed a reference to it. The body pointers
// record which bodies were joined, so joinParts can tell when a part has got a new one.
struct Ragdoll::Joint {
    std::unique_ptr<btTypedConstraint> constraint;
    size_t part = 0;  // the child part; its parent is kPartTable[part].parent
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
};

void Ragdoll::describe(TypeInfo<Ragdoll>& t) {
    t.field("totalMass", &Ragdoll::totalMass)
        .field("drag", &Ragdoll::drag)
        .field("angularDrag", &Ragdoll::angularDrag)
        .field("friction", &Ragdoll::friction)
        .field("layerName", &Ragdoll::layerName)
        .method("EnableRagdoll", &Ragdoll::EnableRagdoll)
        .method("DisableRagdoll", &Ragdoll::disableRagdoll);
}

Ragdoll::~Ragdoll() = default;

void Ragdoll::onCreate() {
    // The rig is looked up only here, so it has to be on the entity by now. Without one, tracking
    // and enabling return early.
    rig_ = Ref<HumanoidRig>(entity().getComponent<HumanoidRig>());
}

// Matches only bones that start a part. A hand or foot gives null, and so does every bone while
// the ragdoll is off, because the references are emptied then.
RigidBody* Ragdoll::bodyOf(HumanBone bone) const {
    for (size_t i = 0; i < kPartCount; ++i)
        if (kPartTable[i].bone == bone) return bodies_[i].get();
    return nullptr;
}

// Counts linear velocity only, so a part spinning in place does not show. With no bodies the
// result is 0.
float Ragdoll::maxSpeed() const {
    float fastest = 0.0f;
    for (const auto& b : bodies_)
        if (RigidBody* body = b.get()) fastest = std::max(fastest, glm::length(body->velocity()));
    return fastest;
}

// ---- velocity of the animated bones ----------------------------------------------------------

void Ragdoll::trackBones() {
    HumanoidRig* rig = rig_.get();
    if (!rig) return;
    double now = Time::clock().time;
    float dt = static_cast<float>(now - lastTracked_);
    for (size_t i = 0; i < kPartCount; ++i) {
        Transform* bone = rig->boneTransform(kPartTable[i].bone);
        if (!bone) continue;
        Vec3 p = bone->position();
        // Speed is distance over time since the last sample: 0.0833 m in 1/60 s gives 5 m/s. The
        // first sample has nothing to compare with and a standing clock would divide by zero, so
        // both give zero.
        boneVelocity_[i] = (lastTracked_ >= 0.0 && dt > 0.0f) ? (p - lastPosition_[i]) / dt : Vec3(0.0f);
        lastPosition_[i] = p;
    }
    if (dt > 0.0f || lastTracked_ < 0.0) lastTracked_ = now;
}

void Ragdoll::onLateFrame() {
    if (!on_) trackBones();
}

// ---- switching -------------------------------------------------------------------------------

void Ragdoll::enableRagdoll(const Vec3& extraVelocity) {
    HumanoidRig* rig = rig_.get();
    // A second call while on must do nothing, or it would add a second set of bodies and overwrite
    // the saved pose with the fallen one.
    if (on_ || !rig) return;
    // Every bone is checked before anything changes, so a refusal leaves the character as it was.
    // addPart and joinParts rely on this and use the bones without checking them again.
    for (const PartDesc& p : kPartTable)
        if (!rig->hasBone(p.bone) || !rig->hasBone(p.tip) || !rig->hasBone(p.pivot)) {
            log("Ragdoll on \"" + entity().name() + "\": the rig has no bone " +
                std::string(humanBoneName(p.bone)) + "; it stays animated");
            return;
        }
    // Nothing tracked yet: the bones move with the entity's own body, if it has one.
    Vec3 carried(0.0f);
    // Has to be read before ownParts, which sets this body's velocity to zero.
    if (lastTracked_ < 0.0)
        if (RigidBody* own = ownBody()) carried = own->velocity();
    on_ = true;
    // Saves all the humanoid bones, not just those that get a body, and does so before physics
    // moves any of them.
    for (int b = 0; b < kHumanBoneCount; ++b)
        if (Transform* t = rig->boneTransform(static_cast<HumanBone>(b)))
            restPose_[b] = {t->localPosition(), t->localRotation()};
    ownParts(true);
    for (size_t i = 0; i < kPartCount; ++i) {
        addPart(i, *rig);
        // Each part gets its own bone's velocity, so a swinging leg keeps its swing. The untracked
        // case gives all parts the same one.
        Vec3 v = (lastTracked_ >= 0.0 ? boneVelocity_[i] : carried) + extraVelocity;
        bodies_[i]->velocity(v);
    }
    // joinParts passes over a part whose body is not live in the scene, so the new bodies are
    // flushed in first.
    if (PhysicsScene* scene = sceneOf(engine())) scene->flush();
    joinParts();
    // Raised last, so a listener already finds the bodies through bodyOf.
    ragdolled(*this);
}

// Builds the collider and body of one part on its bone. The shape spans the line from the bone to
// its tip, worked out in world space and then turned into the bone's local space.
void Ragdoll::addPart(size_t i, HumanoidRig& rig) {
    const PartDesc& p = kPartTable[i];
    Entity& bone = *rig.bone(p.bone);
    float scale = rig.height / 1.8f;
    Quat toLocal = glm::inverse(bone.transform().rotation());
    Vec3 from = bone.transform().position();
    Vec3 to = rig.bone(p.tip)->transform().position();
    // Hands and feet have no part of their own, so the segment runs on past the wrist or ankle. At
    // 1.8 m, a 0.25 m forearm becomes 0.33 m long with its centre at 0.165 m.
    if (p.tip == HumanBone::LeftHand || p.tip == HumanBone::RightHand || p.tip == HumanBone::LeftFoot ||
        p.tip == HumanBone::RightFoot)
        to += glm::normalize(to - from) * 0.08f * scale;  // hand and foot ride on the segment
    Vec3 segment = toLocal * (to - from);
    Vec3 centre = segment * 0.5f;
    Collider* collider = nullptr;
    switch (p.shape) {
        case Shape::Box: {
            auto& box = bone.addComponent<BoxCollider>();
            // The segment's length goes on the bone's local y axis, with a floor of 0.1 m at full
            // size so that close bones still give a usable box.
            box.size(Vec3(p.width * scale, std::max(glm::length(segment), 0.1f * scale), 0.2f * scale));
            collider = &box;
            break;
        }
        case Shape::Sphere: {
            auto& sphere = bone.addComponent<SphereCollider>();
            sphere.radius(p.width * scale);
            // The head is its own tip, so its segment is zero. The centre is instead put 0.1 m,
            // scaled, above the bone along world up as it is at this moment.
            centre = toLocal * Vec3(0.0f, 0.1f * scale, 0.0f);
            collider = &sphere;
            break;
        }
        case Shape::Capsule: {
            auto& capsule = bone.addComponent<CapsuleCollider>();
            Vec3 a = glm::abs(segment);
            // A capsule lies along one local axis, so the segment's largest component picks it:
            // (0.28, 0.02, 0) gives 0 and (0, -0.4, 0.05) gives 1. Ties go to x, then y.
            capsule.direction(a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2));
            capsule.radius(p.width * scale);
            // One radius is added to the length: a 0.28 m upper arm with radius 0.055 gets a
            // height of 0.335 m.
            capsule.height(glm::length(segment) + p.width * scale);
            collider = &capsule;
            break;
        }
    }
    collider->center(centre);
    auto& body = bone.addComponent<RigidBody>();
    // With the default 70 kg, the hips get 70 * 0.15 / 0.86, about 12.2 kg.
    body.mass(totalMass * p.mass / shareSum());
    body.drag(drag);
    body.angularDrag(angularDrag);
    body.friction(friction);
    bodies_[i] = Ref<RigidBody>(&body);
    colliders_[i] = Ref<Collider>(collider);
}

// Can be called repeatedly: a joint that still links the current bodies is kept, a stale one is
// replaced, and a part with either body not live waits for a later call.
void Ragdoll::joinParts() {
    PhysicsScene* scene = sceneOf(engine());
    HumanoidRig* rig = rig_.get();
    if (!scene || !rig) return;
    Quat rest = transform().rotation();  // the character's frame: hinge axes are given in it
    for (size_t i = 0; i < kPartCount; ++i) {
        const PartDesc& p = kPartTable[i];
        if (p.parent < 0) continue;
        RigidBody* childBody = bodies_[i].get();
        RigidBody* parentBody = bodies_[static_cast<size_t>(p.parent)].get();
        BodyState* cs = childBody ? scene->liveBody(*childBody) : nullptr;
        BodyState* ps = parentBody ? scene->liveBody(*parentBody) : nullptr;
        if (!cs || !ps) continue;
        auto existing = std::find_if(joints_.begin(), joints_.end(), [&](auto& j) { return j->part == i; });
        if (existing != joints_.end()) {
            Joint& j = **existing;
            bool inWorld = false;
            for (int k = 0; k < j.a->getNumConstraintRefs(); ++k)
                inWorld |= j.a->getConstraintRef(k) == j.constraint.get();
            if (j.a == ps->body.get() && j.b == cs->body.get() && inWorld) continue;
            joints_.erase(existing);  // a body was rebuilt, or the world took the joint out with it
        }
        Vec3 pivot = rig->bone(p.pivot)->transform().position();
        Vec3 along = rig->bone(p.tip)->transform().position() - rig->bone(p.bone)->transform().position();
        // The head's bone and tip are the same, and normalizing a zero vector would give no usable
        // direction.
        if (glm::length(along) < 1e-4f) along = transform().up();
        // Bullet's hinge turns about the z axis of its frame and its cone-twist joint twists about
        // x. Forward is therefore turned onto the hinge axis, and right onto the segment.
        Quat frame = p.joint == JointKind::Hinge ? math::fromToRotation(math::forward(), rest * p.hingeAxis)
                                                 : math::fromToRotation(math::right(), glm::normalize(along));
        btTransform world = frameAt(pivot, frame);
        // Bullet wants joint frames relative to each body's centre of mass. Both come from the
        // same world frame, so the joint starts with no error and its angles count from the pose
        // at joining.
        btTransform inA = ps->body->getCenterOfMassTransform().inverse() * world;
        btTransform inB = cs->body->getCenterOfMassTransform().inverse() * world;
        auto joint = std::make_shared<Joint>();
        joint->part = i;
        joint->a = ps->body.get();
        joint->b = cs->body.get();
        if (p.joint == JointKind::Hinge) {
            auto hinge = std::make_unique<btHingeConstraint>(*joint->a, *joint->b, inA, inB);
            hinge->setLimit(p.low * kDeg, p.high * kDeg);
            joint->constraint = std::move(hinge);
        } else {
            auto cone = std::make_unique<btConeTwistConstraint>(*joint->a, *joint->b, inA, inB);
            // One swing limit serves both directions, which makes the cone round. The chest may
            // lean 25 degrees any way and twist 20.
            cone->setLimit(p.low * kDeg, p.low * kDeg, p.high * kDeg);
            joint->constraint = std::move(cone);
        }
        // The search for the joint among the body's constraint references depends on this too:
        // Bullet lists a constraint on its bodies only when collisions between the pair are
        // disabled.
        scene->addJoint(*joint->constraint, false);  // jointed pairs do not collide
        joints_.push_back(std::move(joint));
    }
}

void Ragdoll::onPhysicsStep() {
    if (!on_) return;
    // Joints lost with a rebuilt body, or bodies that joined the world late, are joined again.
    if (PhysicsScene* scene = sceneOf(engine())) scene->flush();
    joinParts();
}

void Ragdoll::unjoin() {
    PhysicsScene* scene = sceneOf(engine());
    for (auto& j : joints_) {
        // With no scene, or one already shut down, there is no world to take joints from, and they
        // are only released.
        if (!scene || scene->shutDown) break;
        for (int k = 0; k < j->a->getNumConstraintRefs(); ++k)
            if (j->a->getConstraintRef(k) == j->constraint.get()) {
                scene->removeJoint(*j->constraint);
                break;
            }
    }
    // Frees the constraints, so it has to come after their removal from the world, which refers to
    // them without owning them.
    joints_.clear();
}

void Ragdoll::disableRagdoll() {
    if (!on_) return;
    // A constraint refers to both of its bodies, so the joints go before the bodies are destroyed.
    unjoin();
    for (size_t i = 0; i < kPartCount; ++i) {
        if (RigidBody* b = bodies_[i].get()) engine().destroy(*b);
        if (Collider* c = colliders_[i].get()) engine().destroy(*c);
        bodies_[i] = {};
        colliders_[i] = {};
    }
    on_ = false;
    ownParts(false);
    // The bones come back to where they were under the character when it fell.
    if (HumanoidRig* rig = rig_.get())
        for (int b = 0; b < kHumanBoneCount; ++b)
            if (Transform* t = rig->boneTransform(static_cast<HumanBone>(b))) {
                // Local values put the pose back relative to the character's present place. The
                // entity itself is not moved to where the body fell.
                t->localPosition(restPose_[b].position);
                t->localRotation(restPose_[b].rotation);
            }
    // Marks the bones as untracked, so the jump from the fallen pose to the restored one is not
    // taken for speed.
    lastTracked_ = -1.0;
}

// The body that carries the character while it is animated: on this entity or the one above it.
RigidBody* Ragdoll::ownBody() const {
    return entity().getComponentInParent<RigidBody>();
}

void Ragdoll::ownParts(bool on) {
    // Switching back uses the body remembered at the fall rather than a new search, so the same
    // one is restored even if the hierarchy has changed.
    if (RigidBody* own = on ? ownBody() : carrier_.get()) {
        if (on) {
            carrier_ = Ref<RigidBody>(own);
            own->velocity(Vec3(0.0f));
        }
        own->isKinematic(on);
        for (Collider* c : own->entity().getComponents<Collider>()) c->enabled(!on);
    }
    // A running animator would write to the same bones that the bodies now move.
    if (AnimationController* anim = getComponent<AnimationController>()) anim->enabled(!on);
    HumanoidRig* rig = rig_.get();
    int layer = engine().layers().layer(layerName);
    if (!rig || layer < 0) return;
    if (on) ownLayers_.assign(kHumanBoneCount, 0);
    for (int b = 0; b < kHumanBoneCount; ++b) {
        Entity* bone = rig->bone(static_cast<HumanBone>(b));
        // ownLayers_ stays empty if the layer did not exist at the time of the fall, and then
        // there is nothing to put back.
        if (!bone || ownLayers_.size() <= static_cast<size_t>(b)) continue;
        if (on) {
            ownLayers_[b] = bone->layer();
            bone->layer(layer);
        } else {
            bone->layer(ownLayers_[b]);
        }
    }
}

void Ragdoll::onDestroy() {
    // Covers a character destroyed while still fallen, whose constraints would otherwise be left
    // in the world.
    unjoin();
}

void Ragdoll::addImpulse(HumanBone bone, const Vec3& impulse) {
    if (RigidBody* body = bodyOf(bone)) body->addForce(impulse, ForceMode::Impulse);
}

}  // namespace vb
