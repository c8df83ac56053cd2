#pragma once
// The kinds of open-world mission; a call point carries one and the HUD picks its panel group by it.

namespace Velbrook {

enum class LevelType : int {
    Ultimate_Killing = 0,
    Kill_Gangsters = 1,
    Vehicle_Steeling_Roaming = 2,
    Bike_Steeling_Roaming = 3,
    Box_Delivery = 4,
    Agent_PickDrop = 5,
    Superman_kill = 6,
};

}  // namespace Velbrook
