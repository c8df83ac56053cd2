/*
 * Picks a random pickup point when activated and a random destination when SetDestination() is
 * called. Both go through choose(), which leaves one point of a list switched on, and the
 * destination is handed on to the PickupBox.
 */
#include "missions/pickup/BoxDelivery.h"

#include "missions/pickup/PickupBox.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"

namespace {
// Switches every point of the list, the chosen one on and the rest off, in list order.
vb::Entity* choose(const std::vector<vb::Ref<vb::Entity>>& points, int chosen) {
    // Stays null if the chosen slot holds no entity or chosen is -1. With three points and chosen
    // 1, points 0 and 2 go off and point 1 goes on.
    vb::Entity* picked = nullptr;
    for (size_t i = 0; i < points.size(); ++i) {
        vb::Entity* point = points[i].get();
        if (!point) continue;
        point->setActive(static_cast<int>(i) == chosen);
        if (static_cast<int>(i) == chosen) picked = point;
    }
    return picked;
}

int pickIndex(size_t count) {
    // An empty list gives -1, which matches no index in choose().
    return count ? vb::Random::shared().range(0, static_cast<int>(count)) : -1;
}
}  // namespace

void BoxDelivery::describe(vb::TypeInfo<BoxDelivery>& t) {
    t.field("ParticleEffect", &BoxDelivery::ParticleEffect)
        .field("GettingPoint", &BoxDelivery::GettingPoint)
        .field("RandomPoints", &BoxDelivery::RandomPoints)
        .field("Picker", &BoxDelivery::Picker)
        .method("SetDestination", &BoxDelivery::SetDestination);
}

void BoxDelivery::onActivate() {
    SelectedIndexGetting = pickIndex(GettingPoint.size());
    GetPoint = choose(GettingPoint, SelectedIndexGetting);
    if (vb::Entity* point = GetPoint.get()) {
        vb::Vec3 p = point->transform().position();
        SetParticleEffectPosition(p.x, p.y, p.z);
    }
    // -1 switches every destination off until SetDestination() picks one.
    choose(RandomPoints, -1);
}

void BoxDelivery::SetDestination() {
    SelectedIndex = pickIndex(RandomPoints.size());
    DestinationPoint = choose(RandomPoints, SelectedIndex);
    // The picker keeps its own handle, so it has to be updated with each new choice.
    if (PickupBox* picker = Picker.get()) picker->DestinationPoint = DestinationPoint;
}

void BoxDelivery::SetParticleEffectPosition(float pos_x, float pos_y, float pos_z) {
    if (vb::Entity* effect = ParticleEffect.get()) effect->transform().position({pos_x, pos_y, pos_z});
}
