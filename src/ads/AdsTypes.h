#pragma once
namespace vb {
class Registry;
}

// The boot and ad placement types; also brings in the ad networks they drive.
void registerAdsTypes(vb::Registry& registry);
