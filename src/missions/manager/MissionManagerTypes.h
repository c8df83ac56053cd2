#pragma once
namespace vb {
class Registry;
}

// The mission manager, the mission record and its kinds; also brings in the store they rely on.
void registerMissionManagerTypes(vb::Registry& registry);
