#pragma once
// Test support for the mission zones: a headless world with a mission manager wired to plain panels,
// kinematic bodies to move into zones, and zones built in code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "missions/manager/CustomGameManager.h"
#include "missions/zones/MissionZoneTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/UiSystem.h"

namespace testkit {

inline const std::vector<vb::RegisterFn> kTypes = {vb::registerPhysicsTypes, vb::registerAnimationTypes,
                                                   vb::registerUiTypes, vb::registerRenderTypes,
                                                   registerMissionZoneTypes};

// Stands in for the minimap marker a zone switches off.
struct MarkerProbe : vb::Component {};

struct ZoneWorld {
    explicit ZoneWorld(int mission) {
        prefs.setInt("CurrentMission", mission);
        vb::Entity& host = hidden("GameManager");
        manager = &host.addComponent<CustomGameManager>();
        manager->MissionHandlerPanel = offer = &hidden("MissionPanel");
        manager->ShowHidePanel = showHide = &hidden("ShowHidePanel");
        manager->CongratulationScreen = completed = &hidden("CongratulationScreen");
        for (int i = 0; i < CustomGameManager::kMissionCount; ++i) {
            ends.push_back(&hidden("End" + std::to_string(i)));
            manager->MissionEndObject.emplace_back(ends.back());
        }
        manager->MissionCash = {500, 600, 300, 800, 900, 1000, 1200, 1500};
        anchor = &world.create("ZoneAnchor");
        anchor->tag("Parent");
        anchor->transform().position({0, 0, -50});
        host.setActive(true);
        world.step();
    }

    vb::TestWorld world{kTypes};
    vb::PreferenceStore& prefs = vb::PreferenceStore::current();
    CustomGameManager* manager = nullptr;
    vb::Entity *offer = nullptr, *showHide = nullptr, *completed = nullptr, *anchor = nullptr;
    std::vector<vb::Entity*> ends;

    vb::Entity& hidden(const std::string& name, vb::Entity* parent = nullptr) {
        vb::Entity& e = world.create(name, parent);
        e.setActive(false);
        return e;
    }
    vb::Entity& tagged(const std::string& name, const std::string& tag, vb::Vec3 at) {
        vb::Entity& e = world.create(name);
        e.tag(tag);
        e.transform().position(at);
        return e;
    }
    // A kinematic body with a 1-unit box, moved by setting its position.
    vb::Entity& body(const std::string& name, const std::string& tag, vb::Vec3 at) {
        vb::Entity& e = hidden(name);
        e.tag(tag);
        e.transform().position(at);
        e.addComponent<vb::RigidBody>().isKinematic(true);
        e.addComponent<vb::BoxCollider>();
        e.setActive(true);
        return e;
    }
    // A static trigger of the given shape carrying the zone component Z and a marker.
    template <class Z, class Shape = vb::BoxCollider>
    Z& zone(const std::string& name, vb::Vec3 at) {
        vb::Entity& e = hidden(name);
        e.transform().position(at);
        e.addComponent<Shape>().isTrigger(true);
        Z& z = e.addComponent<Z>();
        if constexpr (requires { z.minimapMarker; }) z.minimapMarker = &e.addComponent<MarkerProbe>();
        e.setActive(true);
        return z;
    }

    // Steps until the condition holds; the number of frames it took, or -1 after max frames.
    int framesUntil(const std::function<bool()>& condition, int max = 8) {
        for (int frame = 1; frame <= max; ++frame) {
            world.step();
            if (condition()) return frame;
        }
        return -1;
    }
    // Moves e to `at` and steps until a physics step has seen it there (the frame of its reports).
    void driveTo(vb::Entity& e, vb::Vec3 at) {
        e.transform().position(at);
        double before = vb::Time::clock().fixedTime;
        while (vb::Time::clock().fixedTime == before) world.step();
    }
};

inline vb::Component* markerOf(const vb::Entity& e) {
    return e.getComponent<MarkerProbe>();
}

}  // namespace testkit
