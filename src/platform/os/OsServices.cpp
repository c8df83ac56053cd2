/*
 * Connects the application settings and the process launcher to the engine as one system. The
 * settings are read once, during construction, and their errors go to the log. openStorePage
 * builds its address from them and goes through openUrl, so that address meets the same check as
 * one passed in directly.
 */
#include "platform/os/OsServices.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/os/WebAddress.h"

namespace vb {

namespace {
AppInfo readAppInfo(Engine& engine) {
    std::vector<std::string> errors;
    AppInfo info = AppInfo::load(engine.options().assetsDir / OsServices::kConfigFile,
                                 std::string("assets/") + OsServices::kConfigFile, errors);
    for (const std::string& line : errors) log(line);
    return info;
}
}  // namespace

OsServices::OsServices(Engine& engine) : System(engine), app_(readAppInfo(engine)) {
    // The default launcher goes through processes_, so the children it starts are the ones
    // endFrame and shutdown reap.
    launcher_ = [this](const std::vector<std::string>& arguments, std::string& error) {
        return processes_.launch(arguments, error);
    };
}

OsServices& OsServices::current() {
    OsServices* os = Engine::current().system<OsServices>();
    if (!os)
        throw std::logic_error("operating-system services used in an engine made without registerOsTypes");
    return *os;
}

bool OsServices::openUrl(std::string_view address) {
    std::string why;
    if (!WebAddress::isOpenable(address, why)) {
        // A refused address may hold line breaks or other control characters, so it is made
        // printable for the log; further down it has passed the check and is logged as it is.
        log("Refused to open \"" + WebAddress::printable(address) + "\": " + why);
        return false;
    }
    std::string error;
    if (!launcher_({kBrowserOpener, std::string(address)}, error)) {
        log("Could not open \"" + std::string(address) + "\": " + error);
        return false;
    }
    return true;
}

std::string OsServices::storePageAddress() const {
    const std::string slot = AppInfo::kPackageIdSlot;
    size_t at = app_.storePage.find(slot);
    // parse leaves packageId empty when it is missing or malformed, and the empty id fails this
    // check too, so no address with a hole in it is returned.
    if (at == std::string::npos || !AppInfo::isValidPackageId(app_.packageId)) return {};
    std::string address = app_.storePage;
    address.replace(at, slot.size(), app_.packageId);
    return address;
}

bool OsServices::openStorePage() {
    std::string address = storePageAddress();
    if (address.empty()) {
        log(std::string("No app store page to open: assets/") + kConfigFile +
            " needs a \"storePage\" with {packageId} and a valid \"packageId\"");
        return false;
    }
    return openUrl(address);
}

void OsServices::quit() {
    engine().requestQuit();
}

void registerOsTypes(Registry& registry) {
    registry.system<OsServices>();
}

}  // namespace vb
