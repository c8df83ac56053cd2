/*
 * Decides whether an address may go to the browser by looking at its scheme, its host and its
 * characters, and makes refused addresses fit for a log line.
 */
#include "platform/os/WebAddress.h"

#include <cctype>

namespace vb {

namespace {
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower needs an unsigned char value; a negative char would be undefined behaviour.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
bool isControl(char c) {
    // Without the cast, bytes above 0x7f could be negative where char is signed and would count as
    // control characters.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}
}  // namespace

bool WebAddress::isOpenable(std::string_view address, std::string& why) {
    size_t colon = address.find("://");
    // Without "://" the scheme is empty and refused below, so colon + 3 is only reached with a
    // real position.
    std::string_view scheme = colon == std::string_view::npos ? std::string_view() : address.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) {
        why = "only http and https addresses are opened";
        return false;
    }
    std::string_view rest = address.substr(colon + 3);
    size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) {
        why = "the address names no host";
        return false;
    }
    for (char c : address)
        if (isControl(c)) {
            why = "the address holds control characters";
            return false;
        }
    return true;
}

std::string WebAddress::printable(std::string_view address) {
    std::string out(address);
    for (char& c : out)
        if (isControl(c)) c = '?';
    return out;
}

}  // namespace vb
