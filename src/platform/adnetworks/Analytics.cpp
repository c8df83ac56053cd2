/*
 * Keeps event names in order of arrival and logs each one.
 */
#include "platform/adnetworks/Analytics.h"

#include "platform/core/Log.h"

namespace vb {

void Analytics::customEvent(std::string_view name) {
    sent_.emplace_back(name);
    log("Analytics: custom event \"" + std::string(name) + "\"");
}

}  // namespace vb
