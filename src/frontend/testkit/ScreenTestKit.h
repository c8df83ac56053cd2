#pragma once
// A headless world for the front-end screens' tests: the screen service, the screens, the ad manager's
// types and the operating-system services (with a launcher that only records what it was asked to
// start), a 1280x720 canvas, and helpers that build widgets on it.
//
// Components that bind their buttons when created are made on an inactive entity, configured, and then
// switched on with goLive().
#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "app/Registrations.h"
#include "frontend/FrontendScreenTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/os/OsServices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace testkit {

struct ScreenTestWorld {
    // The scenes a screen loads come whole (the hero scene brings its arenas, its hero and its enemies),
    // so every type of the game is known.
    vb::TestWorld world{vb::allRegistrations()};
    bool sceneLoaded;  // the scene asked for, if any, is in
    vb::Entity& canvas = makeCanvas();
    std::vector<std::vector<std::string>> launched;  // argument lists the browser opener was given

    // Optionally starts in a scene: a name from the build list (the real main menu brings the screen
    // service) or a file under tests/fixtures.
    explicit ScreenTestWorld(const std::string& start = {}) : sceneLoaded(load(start)) {
        os().setLauncher([this](const std::vector<std::string>& arguments, std::string&) {
            launched.push_back(arguments);
            return true;
        });
    }

    vb::OsServices& os() { return *world.engine().system<vb::OsServices>(); }
    vb::PreferenceStore& prefs() { return vb::PreferenceStore::current(); }

    vb::Entity& panel(const std::string& name, vb::Entity* parent = nullptr) {
        vb::Entity& e = world.create(name, parent ? parent : &canvas);
        e.addComponent<vb::RectTransform>();
        return e;
    }
    template <class W>
    W& widget(const std::string& name, vb::Entity* parent = nullptr) {
        return panel(name, parent).addComponent<W>();
    }
    vb::Text& text(const std::string& name, vb::Entity* parent = nullptr) {
        return widget<vb::Text>(name, parent);
    }
    vb::Image& image(const std::string& name, vb::Entity* parent = nullptr) {
        return widget<vb::Image>(name, parent);
    }
    template <class W = vb::Button>
    W& control(const std::string& name, vb::Entity* parent = nullptr) {
        vb::Entity& e = panel(name, parent);
        e.addComponent<vb::Image>();
        return e.addComponent<W>();
    }
    vb::Button& button(const std::string& name, vb::Entity* parent = nullptr) {
        return control<vb::Button>(name, parent);
    }

    // A component on a switched-off entity, to be configured before goLive() creates it.
    template <class C>
    C& pending(const std::string& name, vb::Entity* parent = nullptr) {
        vb::Entity& e = panel(name, parent);
        e.setActive(false);
        return e.addComponent<C>();
    }
    void goLive(vb::Component& c) { c.entity().setActive(true); }

    bool load(const std::string& scene) {
        if (scene.empty()) return true;
        bool fixture = scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0;
        return fixture ? world.loadFixture(scene) : world.loadScene(scene);
    }

private:
    vb::Entity& makeCanvas() {
        vb::Entity& e = world.create("Canvas");
        e.addComponent<vb::Canvas>();
        return e;
    }
};

}  // namespace testkit
