#pragma once
// What every street pedestrian shares: it wanders the navigation mesh between random points inside
// the mesh's bounds, waits at the kerb while the light of the crossing ahead says no, plans again when
// it has got nowhere for a while, and runs from danger. The crowd sets how much care it takes by its
// distance from the player.
#include <limits>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationAgent.h"

enum class PedestrianDetail { Near = 0, Middle = 1, Far = 2 };

class PedestrianWandering : public vb::Component {
public:
    vb::Ref<vb::NavigationAgent> agent;
    vb::Ref<vb::Entity> playerRoot;  // root of the bone hierarchy
    std::vector<vb::Asset<vb::AudioClip>> deathSoundClips;
    vb::Vec3 minBoundsPoint{0.0f};
    vb::Vec3 maxBoundsPoint{0.0f};
    float boundsSize = -std::numeric_limits<float>::infinity();  // negative: not computed yet

    // Every pedestrian alive, in the order they came.
    static const std::vector<PedestrianWandering*>& all();

    virtual void MuckAbout();
    vb::Vec3 GetRandomTargetPoint();
    // true: the bones become a physical ragdoll; false: they freeze with their colliders off.
    void DisableRagdoll(bool active);
    // Runs from a danger at `from` (a shot, a blast).
    virtual void Flee(const vb::Vec3& from) = 0;

    PedestrianDetail detail() const { return detail_; }
    void detail(PedestrianDetail level);
    bool waitingAtCrossing() const { return heldCrossing_ >= 0; }

    const char* reportKind() const override { return "pedestrian"; }
    void onActivate() override;
    void onDeactivate() override;

protected:
    template <class T>
    static void describeWandering(vb::TypeInfo<T>& t);
    // First run, both kinds: the agent moves the entity, the motor turns it.
    void findAgent();
    // The kerb and progress checks, at the rate of the detail level. True while it waits at a light.
    bool checkWay();
    void runFrom(const vb::Vec3& from);
    void playRandom(const std::vector<vb::Asset<vb::AudioClip>>& clips);
    virtual float pace() const;  // speed to walk again at after a wait

private:
    void computeBounds();
    void crossingsAhead(float reach, int& on, int& next) const;
    bool mayCross(int crossing) const;
    bool atKerb(int crossing) const;
    void hold(int crossing);
    void release();
    void watchProgress(float elapsed);

    PedestrianDetail detail_ = PedestrianDetail::Near;
    float checkTimer_ = 0.0f;
    int heldCrossing_ = -1;  // waiting for its light
    float heldSpeed_ = 0.0f;
    vb::Vec3 progressAnchor_{0.0f};
    float stuckFor_ = 0.0f;
};

template <class T>
void PedestrianWandering::describeWandering(vb::TypeInfo<T>& t) {
    t.field("playerRoot", &T::playerRoot)
        .field("deathSoundClips", &T::deathSoundClips)
        .method("MuckAbout", &T::MuckAbout)
        .method("DisableRagdoll", &T::DisableRagdoll);
}
