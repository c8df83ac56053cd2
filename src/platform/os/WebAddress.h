#pragma once
// Which addresses the game hands to the desktop's browser: http and https ones with a host, nothing
// else (no file:, javascript:, custom schemes or relative paths).
#include <string>
#include <string_view>

namespace vb {

struct WebAddress {
    // False, with the reason, for anything that is not an http or https address.
    static bool isOpenable(std::string_view address, std::string& why);
    // The address as a log line can show it: control characters become '?'.
    static std::string printable(std::string_view address);
};

}  // namespace vb
