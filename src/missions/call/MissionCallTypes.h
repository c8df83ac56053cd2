#pragma once
namespace vb {
class Registry;
}

// The incoming call, the briefing typewriters and the mission card; also brings in the UI and the store.
void registerMissionCallTypes(vb::Registry& registry);
