#pragma once
// The built-in meshes, sized like the usual engine primitives: a unit box, a sphere of diameter 1, a
// capsule and a cylinder 2 high and 1 wide (along Y), a 10 x 10 plane facing up and a unit quad facing -Z.
#include "platform/render/Mesh.h"

namespace vb {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

const Mesh& primitiveMesh(PrimitiveType type);  // made once, shared by every renderer

}  // namespace vb
