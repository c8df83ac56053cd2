#pragma once
namespace vb {
class Registry;
}

// The front end's types; also brings in the interface, input and game state they stand on.
void registerFrontendTypes(vb::Registry& registry);
