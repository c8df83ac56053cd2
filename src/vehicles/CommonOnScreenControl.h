#pragma once
// Marks an on-screen control; it has no behaviour of its own.
#include "platform/core/Engine.h"

class CommonOnScreenControl : public vb::Component {
public:
    static void describe(vb::TypeInfo<CommonOnScreenControl>&) {}
};
