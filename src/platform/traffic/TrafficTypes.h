#pragma once
namespace vb {
class Registry;
// Driving model, traffic AI, chase camera, input hub, lanes and the population spawner; also brings
// in physics, audio, input and rendering (vehicle templates draw themselves).
void registerTrafficTypes(Registry& registry);
}  // namespace vb
