#pragma once
namespace vb {
class Registry;
}

// The completed, failed, death and pause screens; also brings in the UI and the store.
void registerMissionResultTypes(vb::Registry& registry);
