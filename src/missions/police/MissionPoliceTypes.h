#pragma once
namespace vb {
class Registry;
}

// The police threat gauge with its fine panel; also brings in the UI and the store.
void registerMissionPoliceTypes(vb::Registry& registry);
