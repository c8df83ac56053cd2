#pragma once
// Who controls a vehicle, and which kind of vehicle the chase camera and the HUD are showing.
namespace vb {

enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3, PoliceCar = 4 };

enum class VehicleType { Car = 0, Bike = 1, Tank = 2, Heli = 3, FireBrigade = 4 };

// The driving physics a vehicle uses.
enum class DrivingKind { Car = 0, FireBrigade = 1, Motorbike = 2, Tank = 3 };

}  // namespace vb
