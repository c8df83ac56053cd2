#pragma once
// Blows up as soon as it first runs: an explosive barrel's broken version carries it, so the barrel
// goes off the moment it breaks. The blast hurts and throws what stands near, and sets off other
// explosives that it breaks.
#include <string>

#include "platform/core/Engine.h"

class Explosive : public vb::Component {
public:
    static void describe(vb::TypeInfo<Explosive>& t);

    float radius = 6.0f;
    float force = 900.0f;
    float damage = 70.0f;
    std::string effect = "explosion";

    void onFirstRun() override;
};
