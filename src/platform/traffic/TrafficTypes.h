#pragma once
namespace vb {
class Registry;
// Driving model, traffic AI, chase camera, input hub, lanes and the population spawner; also brings
// in physics, audio and input.
void registerTrafficTypes(Registry& registry);
}  // namespace vb
