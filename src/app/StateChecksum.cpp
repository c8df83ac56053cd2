/*
 * Reduces the state of the world to one 64-bit number and prints it as text. Entities go in first,
 * in the engine's order, then the stored preferences; the sum depends on that order as well as on
 * the values.
 */
#include "app/StateChecksum.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceSystem.h"

namespace vb {

namespace {

// FNV-1a, 64 bits: quick, and any change of one bit moves the sum.
class Fnv {
public:
    void bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) sum_ = (sum_ ^ p[i]) * 1099511628211ull;
    }
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        // Adds the terminating zero byte as a separator, so "ab" then "c" does not sum like "a"
        // then "bc".
        bytes("", 1);
    }
    template <class T>
    void value(const T& v) {
        // Raw bytes stand for the value only in such types; a string would add its pointer.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    uint64_t sum() const { return sum_; }

private:
    uint64_t sum_ = 14695981039346656037ull;
};

}  // namespace

uint64_t stateChecksum(const Engine& engine) {
    Fnv f;
    f.value(engine.entities().size());
    for (const auto& e : engine.entities()) {
        if (e->destroyed()) continue;
        const Transform& t = e->transform();
        f.text(e->name());
        f.value(e->activeSelf());
        Vec3 p = t.localPosition(), s = t.localScale();
        Quat r = t.localRotation();
        f.value(p);
        f.value(r);
        f.value(s);
    }
    if (auto* prefs = engine.system<PreferenceSystem>())
        for (const auto& [key, value] : prefs->store().values()) {
            f.text(key);
            std::visit(
                [&](const auto& v) {
                    // Strings go in by their characters, other types by their bytes.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                        f.text(v);
                    else
                        f.value(v);
                },
                value);
        }
    return f.sum();
}

std::string checksumText(uint64_t checksum) {
    // Sixteen digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
    return hex;
}

}  // namespace vb
