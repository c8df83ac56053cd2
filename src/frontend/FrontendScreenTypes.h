#pragma once
namespace vb {
class Registry;
}

// The front end's screens, stores and loaders; also brings in the screen service they talk to, the
// operating-system services and the renderer types their previews use.
void registerFrontendScreenTypes(vb::Registry& registry);
