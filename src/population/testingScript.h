#pragma once
// A diagnostic: names in the log everything its entity collides with.
#include "platform/core/Engine.h"

namespace vb {
struct Collision;
}

class testingScript : public vb::Component {
public:
    static void describe(vb::TypeInfo<testingScript>& t);
    void onCollisionEnter(const vb::Collision& collision) override;
};
