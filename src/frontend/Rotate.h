#pragma once
// Spins its entity about one of its own axes by a fixed number of degrees every frame.
#include "platform/core/Engine.h"

class Rotate : public vb::Component {
public:
    enum class Axis { X_axis = 0, Y_axis = 1, Z_axis = 2 };

    static void describe(vb::TypeInfo<Rotate>& t);

    Axis axis = Axis::X_axis;
    float speed = 0.0f;  // degrees per frame, whatever the frame time

    void onFrame() override;
};
