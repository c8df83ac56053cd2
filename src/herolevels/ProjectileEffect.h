#pragma once
// A thrown or falling power (ice, stones): flies from where it starts and hurts what it may hurt when it
// first strikes something; then it stops, hides its body and bursts.
#include <string>

#include "platform/core/Engine.h"

class ProjectileEffect : public vb::Component {
public:
    static void describe(vb::TypeInfo<ProjectileEffect>& t);

    std::string TagsToDamage = "Enemy";
    float speed = 0.0f;          // launched along the entity's forward; 0 leaves it to gravity
    vb::Ref<vb::Entity> body;    // hidden on impact
    vb::Ref<vb::Entity> impact;  // shown on impact (a shatter or crater that hurts around it)
    std::string impactEffect;    // particles played where it strikes
    std::string seekTag;         // steers towards the first active entity so tagged, when set
    float turnRate = 90.0f;      // degrees a second it may turn while seeking
    float lifetime = 0.0f;       // destroyed this long after it first starts; 0 keeps it

    bool struck() const { return struck_; }

    void onActivate() override;
    void onFirstRun() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const vb::Collision& collision) override;

private:
    bool struck_ = false;
};
