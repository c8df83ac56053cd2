/*
 * Turns a Look into the JSON entity list of a segmented character. The bone offsets give the
 * skeleton, and a short-lived writer appends to one shared array: first the root with its
 * components, then a node per bone, then the meshes and accessories that hang from those bones.
 * Entities link by id, a parent being written as "#" plus its id, so the bone names double as the
 * keys the pieces attach to. The clip code reads the same offsets through restPosition, so a
 * change of proportions here moves the feet there.
 */
#include "Body.h"

namespace humanoid {

using B = HumanBone;

// Offsets are in metres and have to agree with the leg constants in Body.h: 0.95 - 0.05 - 0.42 -
// 0.42 leaves the foot bone at 0.06, which is kAnkleHeight. Left and right differ only in the sign
// of X, so edit both sides together.
Vec3 boneOffset(HumanBone bone) {
    switch (bone) {
        case B::Hips:
            return {0.0f, 0.95f, 0.0f};
        case B::Spine:
            return {0.0f, 0.10f, 0.0f};
        case B::Chest:
            return {0.0f, 0.15f, 0.0f};
        case B::Neck:
            return {0.0f, 0.20f, 0.0f};
        case B::Head:
            return {0.0f, 0.10f, 0.0f};
        case B::LeftShoulder:
            return {-0.05f, 0.15f, 0.0f};
        case B::LeftUpperArm:
            return {-0.12f, 0.0f, 0.0f};
        case B::LeftLowerArm:
            return {-0.28f, 0.0f, 0.0f};
        case B::LeftHand:
            return {-0.25f, 0.0f, 0.0f};
        case B::RightShoulder:
            return {0.05f, 0.15f, 0.0f};
        case B::RightUpperArm:
            return {0.12f, 0.0f, 0.0f};
        case B::RightLowerArm:
            return {0.28f, 0.0f, 0.0f};
        case B::RightHand:
            return {0.25f, 0.0f, 0.0f};
        case B::LeftUpperLeg:
            return {-0.10f, -0.05f, 0.0f};
        case B::LeftLowerLeg:
            return {0.0f, -kUpperLeg, 0.0f};
        case B::LeftFoot:
            return {0.0f, -kLowerLeg, 0.0f};
        case B::RightUpperLeg:
            return {0.10f, -0.05f, 0.0f};
        case B::RightLowerLeg:
            return {0.0f, -kUpperLeg, 0.0f};
        case B::RightFoot:
            return {0.0f, -kLowerLeg, 0.0f};
    }
    return {};
}

Vec3 restPosition(HumanBone bone) {
    Vec3 p = boneOffset(bone);
    // Climbs to the bone without a parent, adding offsets on the way. Plain addition is enough
    // because the rest pose has no rotations; for the left upper leg it gives (-0.10, 0.90, 0).
    for (auto parent = vb::humanBoneParent(bone); parent; parent = vb::humanBoneParent(*parent))
        p += boneOffset(*parent);
    return p;
}

namespace {

constexpr const char* kEyes = "#1C1C22";
constexpr const char* kLens = "#141820";

Json vec(const Vec3& v) {
    return Json::array({rounded(v.x), rounded(v.y), rounded(v.z)});
}

// Builds the entity list of one look: the bones, then the pieces hanging from them.
class TemplateWriter {
public:
    explicit TemplateWriter(const Look& look) : look_(look) {}

    // Meant to run once per writer: entities_ and both counters are never reset, so a second call
    // would append the whole body again.
    Json build() {
        Json root = {{"id", "root"}, {"name", look_.name}};
        // The components are filled in before the push_back, which stores a copy; a later change
        // to root would not reach the list. The 1.8 is the height the bone offsets are laid out
        // for.
        root["components"] =
            Json::array({Json{{"type", "HumanoidRig"}, {"height", 1.8}},
                         Json{{"type", "AnimationController"}, {"animator", look_.animator}}});
        entities_.push_back(root);
        // Walks the enum by number, so HumanBone must run without gaps from 0 to kHumanBoneCount -
        // 1. A bone without a parent is tied to the root entity.
        for (int b = 0; b < kHumanBoneCount; ++b) {
            auto bone = static_cast<HumanBone>(b);
            auto parent = vb::humanBoneParent(bone);
            std::string name(vb::humanBoneName(bone));
            entities_.push_back(
                {{"id", name},
                 {"name", name},
                 {"parent", "#" + (parent ? std::string(vb::humanBoneName(*parent)) : "root")},
                 {"position", vec(boneOffset(bone))}});
        }
        torso();
        head();
        // -1 is the left side and +1 the right; the same factor mirrors X positions and picks the
        // bone.
        for (float side : {-1.0f, 1.0f}) {
            arm(side);
            leg(side);
        }
        // The worn accessory passes an empty name and takes that of its kind; spares keep the name
        // given in the look and start inactive.
        accessory(look_.accessory, "", true);
        for (const auto& [name, kind] : look_.spareAccessories) accessory(kind, name, false);
        return {{"entities", entities_}};
    }

private:
    static std::string id(HumanBone b) { return std::string(vb::humanBoneName(b)); }
    static HumanBone side(float s, HumanBone left, HumanBone right) { return s < 0 ? left : right; }

    // A piece: a mesh on an entity of its own, so its scale never reaches the bones below.
    void piece(const std::string& parentId, const std::string& name, const char* mesh, Vec3 center,
               Vec3 scale, const std::string& color, Vec3 rotation = Vec3(0.0f), bool textured = false) {
        Json material = {{"color", color}};
        // A texture replaces the shirt colour with white, so the two are not mixed. Without a
        // texture the flag has no effect and the plain colour stays.
        if (textured && !look_.shirtTexture.empty()) {
            material["color"] = "#FFFFFF";
            material["mainTexture"] = look_.shirtTexture;
        }
        // The running number keeps ids unique even where names repeat, as with two caps that each
        // have a Crown. A piece added early in the order renumbers those after it.
        Json e = {{"id", "piece" + std::to_string(pieces_++)},
                  {"name", name},
                  {"parent", "#" + parentId},
                  {"position", vec(center)}};
        // Only the arm capsules pass a rotation; for other pieces the field is left out.
        if (rotation != Vec3(0.0f)) e["rotation"] = vec(rotation);
        e["scale"] = vec(scale);
        e["components"] =
            Json::array({Json{{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", material}}});
        entities_.push_back(e);
    }

    void torso() {
        // Pelvis and belt derive from the waist: slim gives 0.30, so the pelvis is 0.31 wide and
        // the belt 0.32. The belt must stay the wider and deeper of the two or it sinks into the
        // pelvis.
        float waist = look_.slim ? 0.30f : 0.33f;
        float shoulders = look_.slim ? 0.36f : 0.41f;
        piece(id(B::Hips), "Pelvis", "Box", {0, -0.02f, 0}, {waist + 0.01f, 0.17f, 0.21f}, look_.trousers);
        if (look_.legs == Legs::Skirt)
            piece(id(B::Hips), "Skirt", "Cylinder", {0, -0.16f, 0}, {0.42f, 0.13f, 0.31f}, look_.trousers);
        piece(id(B::Hips), "Belt", "Box", {0, 0.065f, 0}, {waist + 0.02f, 0.03f, 0.215f}, look_.accent);
        piece(id(B::Spine), "Belly", "Box", {0, 0.075f, 0}, {waist, 0.17f, 0.19f}, look_.shirt, {}, true);
        piece(id(B::Chest), "Chest Piece", "Box", {0, 0.1f, 0.005f}, {shoulders, 0.23f, 0.22f}, look_.shirt,
              {}, true);
        piece(id(B::Neck), "Neck Piece", "Cylinder", {0, 0.04f, 0}, {0.09f, 0.05f, 0.09f}, look_.skin);
    }

    void head() {
        const std::string h = id(B::Head);
        piece(h, "Skull", "Sphere", {0, 0.11f, 0.005f}, {0.2f, 0.245f, 0.22f}, look_.skin);
        piece(h, "Nose", "Box", {0, 0.095f, 0.11f}, {0.028f, 0.045f, 0.03f}, look_.skin);
        for (float s : {-1.0f, 1.0f})
            piece(h, s < 0 ? "Left Eye" : "Right Eye", "Box", {s * 0.043f, 0.125f, 0.103f},
                  {0.03f, 0.022f, 0.012f}, kEyes);
        switch (look_.hairStyle) {
            case Hair::Bald:
                break;
            case Hair::Long:
                piece(h, "Hair Back", "Box", {0, 0.05f, -0.06f}, {0.205f, 0.27f, 0.1f}, look_.hair);
                // Long hair is the back panel plus the same cap as short hair, hence the
                // fall-through.
                [[fallthrough]];
            case Hair::Short:
                piece(h, "Hair", "Sphere", {0, 0.15f, -0.015f}, {0.215f, 0.2f, 0.225f}, look_.hair);
                break;
            case Hair::Bun:
                piece(h, "Hair", "Sphere", {0, 0.15f, -0.015f}, {0.215f, 0.2f, 0.225f}, look_.hair);
                piece(h, "Bun", "Sphere", {0, 0.19f, -0.11f}, {0.1f, 0.1f, 0.1f}, look_.hair);
                break;
        }
    }

    void arm(float s) {
        // Short sleeves show skin here, long ones the shirt colour. The forearm never receives the
        // shirt texture, unlike the shoulder and upper arm.
        const std::string& forearm = look_.shortSleeves ? look_.skin : look_.shirt;
        std::string upper = id(side(s, B::LeftUpperArm, B::RightUpperArm));
        std::string lower = id(side(s, B::LeftLowerArm, B::RightLowerArm));
        std::string hand = id(side(s, B::LeftHand, B::RightHand));
        std::string prefix = s < 0 ? "Left " : "Right ";
        piece(upper, prefix + "Shoulder Piece", "Sphere", {s * 0.02f, 0, 0}, {0.115f, 0.115f, 0.115f},
              look_.shirt, {}, true);
        // An unrotated capsule stands along Y, as on the legs, so 90 degrees about Z lays it along
        // the arm. Its centre is half the 0.28 to the elbow; the forearm uses 0.125 of 0.25 in the
        // same way.
        piece(upper, prefix + "Upper Arm Piece", "Capsule", {s * 0.14f, 0, 0}, {0.095f, 0.15f, 0.095f},
              look_.shirt, {0, 0, 90}, true);
        piece(lower, prefix + "Lower Arm Piece", "Capsule", {s * 0.125f, 0, 0}, {0.08f, 0.135f, 0.08f},
              forearm, {0, 0, 90});
        piece(hand, prefix + "Hand Piece", "Box", {s * 0.06f, 0, 0.005f}, {0.11f, 0.04f, 0.08f}, look_.skin);
    }

    void leg(float s) {
        // Trousers cover thigh and shin, shorts only the thigh, and a skirt leaves both in skin
        // colour.
        const std::string& thigh = look_.legs == Legs::Skirt ? look_.skin : look_.trousers;
        const std::string& shin = look_.legs == Legs::Trousers ? look_.trousers : look_.skin;
        std::string prefix = s < 0 ? "Left " : "Right ";
        piece(id(side(s, B::LeftUpperLeg, B::RightUpperLeg)), prefix + "Upper Leg Piece", "Capsule",
              {0, -0.2f, 0}, {0.15f, 0.235f, 0.15f}, thigh);
        piece(id(side(s, B::LeftLowerLeg, B::RightLowerLeg)), prefix + "Lower Leg Piece", "Capsule",
              {0, -0.2f, 0}, {0.115f, 0.225f, 0.115f}, shin);
        piece(id(side(s, B::LeftFoot, B::RightFoot)), prefix + "Foot Piece", "Box", {0, -0.025f, 0.05f},
              {0.1f, 0.07f, 0.25f}, look_.shoes);
    }

    // An accessory is one entity (so it can be switched as a whole) with its pieces under it.
    void accessory(Accessory kind, std::string name, bool active) {
        if (kind == Accessory::None) return;
        HumanBone bone = kind == Accessory::Bag ? B::Chest : B::Head;
        if (name.empty()) name = accessoryName(kind);
        std::string holder = "accessory" + std::to_string(accessories_++);
        // The holder has no position of its own, so the offsets below read as distances from the
        // bone. It is pushed ahead of the pieces that name it as parent.
        Json e = {{"id", holder}, {"name", name}, {"parent", "#" + id(bone)}};
        if (!active) e["active"] = false;
        entities_.push_back(e);
        const std::string& c = look_.accent;
        switch (kind) {
            case Accessory::Cap:
                piece(holder, "Crown", "Sphere", {0, 0.165f, -0.01f}, {0.225f, 0.16f, 0.235f}, c);
                piece(holder, "Peak", "Box", {0, 0.19f, 0.12f}, {0.18f, 0.015f, 0.13f}, c);
                break;
            case Accessory::PoliceCap:
                piece(holder, "Crown", "Cylinder", {0, 0.215f, 0}, {0.235f, 0.04f, 0.25f}, c);
                piece(holder, "Peak", "Box", {0, 0.185f, 0.12f}, {0.18f, 0.015f, 0.1f}, kLens);
                piece(holder, "Badge", "Box", {0, 0.225f, 0.125f}, {0.04f, 0.035f, 0.01f}, "#E8C547");
                break;
            case Accessory::Hat:
                piece(holder, "Brim", "Cylinder", {0, 0.195f, 0}, {0.36f, 0.008f, 0.36f}, c);
                piece(holder, "Crown", "Cylinder", {0, 0.25f, 0}, {0.21f, 0.06f, 0.22f}, c);
                piece(holder, "Band", "Cylinder", {0, 0.215f, 0}, {0.215f, 0.015f, 0.225f}, kLens);
                break;
            case Accessory::Glasses:
                for (float s : {-1.0f, 1.0f})
                    piece(holder, s < 0 ? "Left Lens" : "Right Lens", "Box", {s * 0.046f, 0.125f, 0.112f},
                          {0.062f, 0.036f, 0.012f}, kLens);
                piece(holder, "Bridge", "Box", {0, 0.13f, 0.113f}, {0.04f, 0.01f, 0.01f}, kLens);
                break;
            case Accessory::Bag:
                piece(holder, "Pack", "Box", {0, 0.06f, -0.165f}, {0.26f, 0.3f, 0.11f}, c);
                for (float s : {-1.0f, 1.0f})
                    piece(holder, s < 0 ? "Left Strap" : "Right Strap", "Box", {s * 0.09f, 0.12f, 0.0f},
                          {0.035f, 0.02f, 0.235f}, c);
                break;
            case Accessory::Mask:
                piece(holder, "Face Cover", "Box", {0, 0.125f, 0.098f}, {0.2f, 0.075f, 0.04f}, c);
                piece(holder, "Headband", "Cylinder", {0, 0.17f, 0}, {0.22f, 0.02f, 0.235f}, c);
                break;
            case Accessory::None:
                break;
        }
    }

    // A new kind needs an entry here as well as in accessory(), or its entity ends up with an
    // empty name when the caller gives none.
    static const char* accessoryName(Accessory kind) {
        switch (kind) {
            case Accessory::Cap:
                return "Cap";
            case Accessory::PoliceCap:
                return "Police Cap";
            case Accessory::Hat:
                return "Hat";
            case Accessory::Glasses:
                return "Glasses";
            case Accessory::Bag:
                return "Bag";
            case Accessory::Mask:
                return "Mask";
            case Accessory::None:
                break;
        }
        return "";
    }

    // Held by reference, so the Look has to outlive the writer; lookTemplate meets this by
    // building within one expression.
    const Look& look_;
    Json entities_ = Json::array();
    int pieces_ = 0;
    int accessories_ = 0;
};

}  // namespace

Json lookTemplate(const Look& look) {
    return TemplateWriter(look).build();
}

}  // namespace humanoid
