#include "platform/core/Object.h"

#include <atomic>

namespace vb {

namespace {
// Serials are unique for the whole process, so a handle kept in a static from an earlier
// engine (one test's world) never matches an object of a later one.
std::atomic<uint32_t> nextSerial{1};
}  // namespace

Object::~Object() {
    if (slot_ != 0 && ObjectTable::current()) ObjectTable::current()->remove(*this);
}

ObjectTable::ObjectTable() {
    slots_.push_back({});
}

void ObjectTable::add(Object& object) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    object.slot_ = slot;
    object.serial_ = nextSerial.fetch_add(1, std::memory_order_relaxed);
    slots_[slot] = {&object, object.serial_};
}

void ObjectTable::remove(Object& object) {
    if (object.slot_ == 0 || object.slot_ >= slots_.size()) return;
    Slot& s = slots_[object.slot_];
    if (s.object != &object) return;
    s = {};
    free_.push_back(object.slot_);
    object.slot_ = 0;
}

}  // namespace vb
