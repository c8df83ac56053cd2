/*
 * Stores a slot number and serial instead of a pointer and looks the pair up in the current object
 * table on access. With no current table, or a serial that no longer matches, the result is null,
 * so test a handle before dereferencing it.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"

namespace vb {

// A non-owning handle to an entity or component. Reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        // An object not yet in the table has slot 0 and yields an empty handle.
        if (target && target->slot() != 0) {
            slot_ = target->slot();
            serial_ = target->serial();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        ObjectTable* table = ObjectTable::current();
        return table ? static_cast<T*>(table->find(slot_, serial_)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares the stored numbers, so a stale handle differs from an empty one though both equal
    // nullptr.
    bool operator==(const Ref& other) const { return slot_ == other.slot_ && serial_ == other.serial_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { slot_ = serial_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace vb
