#pragma once
// A fingerprint of the running world for replays: every entity's name, active flag, local pose and
// scale, bit for bit, and every stored preference. Two runs that played the same agree on it frame by
// frame; the first frame where they do not is where a replay went its own way.
#include <cstdint>
#include <string>

namespace vb {

class Engine;

uint64_t stateChecksum(const Engine& engine);
std::string checksumText(uint64_t checksum);  // 16 hex digits

}  // namespace vb
