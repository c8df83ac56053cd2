#pragma once
// A box delivery in the world: when it comes on it opens one collection point, chosen at random, with
// the marker effect on it; once the box is picked up it opens one destination, chosen at random, and
// hands it to the bike's carrier.
#include <vector>

#include "platform/core/Engine.h"

class PickupBox;

class BoxDelivery : public vb::Component {
public:
    static void describe(vb::TypeInfo<BoxDelivery>& t);

    vb::Ref<vb::Entity> ParticleEffect;             // the marker over the current point
    std::vector<vb::Ref<vb::Entity>> GettingPoint;  // collection points
    std::vector<vb::Ref<vb::Entity>> RandomPoints;  // destination points
    vb::Ref<PickupBox> Picker;

    vb::Ref<vb::Entity> GetPoint;
    vb::Ref<vb::Entity> DestinationPoint;
    int SelectedIndexGetting = 0;
    int SelectedIndex = 0;

    void SetDestination();
    void SetParticleEffectPosition(float pos_x, float pos_y, float pos_z);

    void onActivate() override;
};
