/*
 * Turns RTTI type information into readable names, first demangled in full, then cut down to what
 * follows the namespaces.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vb {

std::string demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the buffer is released with free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string shortName(const std::type_info& type) {
    std::string full = demangle(type);
    // Strip leading namespaces but leave template arguments alone.
    size_t angle = full.find('<');
    // For "vb::Ref<vb::Body>" the backward search starts at the angle bracket and finds the first
    // "::", giving "Ref<vb::Body>".
    size_t colon = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace vb
