/*
 * Links humanoid bones to the entities under a character and can create those entities itself.
 * findBones stores the entity and its rest rotation by bone, and the lookups read them, running
 * the search first if it has not happened. Building a skeleton ends in the same search, so new and
 * existing bones are reached the same way. The rest rotation is whatever a bone holds at the
 * moment of the search, so search before posing.
 */
#include "platform/animation/HumanoidRig.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void HumanoidRig::describe(TypeInfo<HumanoidRig>& t) {
    t.field("buildSkeleton", &HumanoidRig::buildSkeleton).field("height", &HumanoidRig::height);
}

// Both branches end in findBones, which replaces what an earlier lookup cached.
void HumanoidRig::onCreate() {
    if (buildSkeleton)
        buildDefaultSkeleton();
    else
        findBones();
}

Entity* HumanoidRig::bone(HumanBone which) const {
    if (!found_) findBones();
    return bones_[index(which)].get();
}

Transform* HumanoidRig::boneTransform(HumanBone which) const {
    Entity* e = bone(which);
    return e ? &e->transform() : nullptr;
}

void HumanoidRig::findBones() const {
    // Set even if bones are missing, so an absent bone stays null without a new search per lookup
    // until findBones is called again.
    found_ = true;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Entity* e = entity().findDescendant(humanBoneName(static_cast<HumanBone>(i)));
        bones_[i] = Ref<Entity>(e);
        rest_[i] = e ? e->transform().localRotation() : Quat(1, 0, 0, 0);
    }
}

void HumanoidRig::resetPose() {
    if (!found_) findBones();
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Entity* e = bones_[i].get()) e->transform().localRotation(rest_[i]);
}

namespace {
// Where each bone sits relative to its parent bone, for a character 1.8 units tall in a T-pose
// (+X is the character's right, +Y up, +Z forward).
struct BonePlacement {
    HumanBone bone;
    Vec3 offset;
};
constexpr float kReferenceHeight = 1.8f;
// Adding the offsets down a chain gives the height above the entity: a foot sits at 0.95 - 0.05 -
// 0.42 - 0.42 = 0.06, the head at 1.5.
const BonePlacement kPlacements[] = {
    {HumanBone::Hips, {0.0f, 0.95f, 0.0f}},
    {HumanBone::Spine, {0.0f, 0.10f, 0.0f}},
    {HumanBone::Chest, {0.0f, 0.15f, 0.0f}},
    {HumanBone::Neck, {0.0f, 0.20f, 0.0f}},
    {HumanBone::Head, {0.0f, 0.10f, 0.0f}},
    {HumanBone::LeftShoulder, {-0.05f, 0.15f, 0.0f}},
    {HumanBone::LeftUpperArm, {-0.12f, 0.0f, 0.0f}},
    {HumanBone::LeftLowerArm, {-0.28f, 0.0f, 0.0f}},
    {HumanBone::LeftHand, {-0.25f, 0.0f, 0.0f}},
    {HumanBone::RightShoulder, {0.05f, 0.15f, 0.0f}},
    {HumanBone::RightUpperArm, {0.12f, 0.0f, 0.0f}},
    {HumanBone::RightLowerArm, {0.28f, 0.0f, 0.0f}},
    {HumanBone::RightHand, {0.25f, 0.0f, 0.0f}},
    {HumanBone::LeftUpperLeg, {-0.10f, -0.05f, 0.0f}},
    {HumanBone::LeftLowerLeg, {0.0f, -0.42f, 0.0f}},
    {HumanBone::LeftFoot, {0.0f, -0.42f, 0.0f}},
    {HumanBone::RightUpperLeg, {0.10f, -0.05f, 0.0f}},
    {HumanBone::RightLowerLeg, {0.0f, -0.42f, 0.0f}},
    {HumanBone::RightFoot, {0.0f, -0.42f, 0.0f}},
};
}  // namespace

void HumanoidRig::buildDefaultSkeleton() {
    // A Hips anywhere below counts as a skeleton; building another would leave duplicate names for
    // findDescendant.
    if (entity().findDescendant("Hips")) {
        findBones();
        return;
    }
    std::array<Entity*, kHumanBoneCount> made{};
    // Height 0.9 gives scale 0.5, which puts Hips at 0.475 instead of 0.95.
    float scale = height / kReferenceHeight;
    // Parents come before their children in the table.
    for (const BonePlacement& p : kPlacements) {
        auto parentBone = humanBoneParent(p.bone);
        Entity* parent = parentBone ? made[index(*parentBone)] : &entity();
        Entity& e = engine().createEntity(std::string(humanBoneName(p.bone)), parent);
        e.transform().localPosition(p.offset * scale);
        made[index(p.bone)] = &e;
    }
    findBones();
}

}  // namespace vb
