#pragma once
// Entities and components live in one slot table; handles name a slot and the serial it held,
// so a handle to something destroyed reads as empty, even across engines.
#include <cstdint>
#include <vector>

namespace vb {

class Object {
public:
    virtual ~Object();
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t serial() const { return serial_; }

private:
    friend class ObjectTable;
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

class ObjectTable {
public:
    ObjectTable();
    void add(Object& object);
    void remove(Object& object);
    Object* find(uint32_t slot, uint32_t serial) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.serial == serial ? s.object : nullptr;
    }

    // The table of the engine that is running now; handles resolve through it.
    static ObjectTable* current() { return current_; }
    static void makeCurrent(ObjectTable* table) { current_ = table; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t serial = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    static inline ObjectTable* current_ = nullptr;
};

}  // namespace vb
