#pragma once
// Scrolls its renderer's main texture upwards with the game clock; the texture repeats, so it wraps.
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

class repeatBackground : public vb::Component {
public:
    static void describe(vb::TypeInfo<repeatBackground>& t);

    float scrollSpeed = 0.5f;  // texture offsets per second
    vb::Ref<vb::MeshRenderer> rend;

    void onFirstRun() override;
    void onFrame() override;
};
