#pragma once
#include <string>
#include <typeinfo>

namespace vb {

std::string demangle(const std::type_info& type);
std::string shortName(const std::type_info& type);  // without namespaces: "vb::RigidBody" -> "RigidBody"

template <class T>
std::string kindNameOf() {
    return shortName(typeid(T));
}

}  // namespace vb
