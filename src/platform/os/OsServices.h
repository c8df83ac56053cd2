#pragma once
// The operating-system services the game asks for: open a web address in the desktop's browser, open
// this application's app store page, the product name and package id (assets/config/app.json), and
// quitting through the engine's clean shutdown.
//
// Addresses go to the browser opener ("xdg-open") as one argument of an argument list, never through a
// shell. Tests swap the launcher to see that list without starting anything.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"
#include "platform/os/AppInfo.h"
#include "platform/os/ProcessLauncher.h"

namespace vb {

class Registry;

class OsServices : public System {
public:
    static constexpr const char* kConfigFile = "config/app.json";
    static constexpr const char* kBrowserOpener = "xdg-open";
    // Starts arguments[0] with the rest as its arguments; false, with the reason, when it cannot.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments, std::string& error)>;

    explicit OsServices(Engine& engine);
    static OsServices& current();  // the running engine's; registerOsTypes must have run

    const AppInfo& app() const { return app_; }
    const std::string& productName() const { return app_.productName; }
    const std::string& packageId() const { return app_.packageId; }

    // True when the browser opener was started; anything but an http or https address is refused
    // with a log line.
    bool openUrl(std::string_view address);
    // The store page address for our package id; empty when the settings cannot make one.
    std::string storePageAddress() const;
    bool openStorePage();
    // Ends the run the clean way: the main loop stops after this frame and every component hears the
    // application quit.
    void quit();

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

    void endFrame() override { processes_.reapFinished(); }
    void shutdown() override { processes_.reapFinished(); }

private:
    AppInfo app_;
    ProcessLauncher processes_;
    Launcher launcher_;
};

void registerOsTypes(Registry& registry);

}  // namespace vb
