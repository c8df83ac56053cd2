/*
 * Tracks the equipped weapon by id and the ammunition by kind. The weapon entity is looked up in
 * items whenever it is needed, so a weapon that is gone simply yields null. Switching puts the old
 * weapon away before the new one comes out, and raises equippedChanged last.
 */
#include "platform/character/Inventory.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"

namespace vb {

void InventoryItem::describe(RecordInfo<InventoryItem>& r) {
    r.field("id", &InventoryItem::id).field("weapon", &InventoryItem::weapon);
}

void Inventory::describe(TypeInfo<Inventory>& t) {
    t.field("items", &Inventory::items)
        .field("startEquipped", &Inventory::startEquipped)
        .field("locked", &Inventory::locked)
        .method("Unequip", &Inventory::unequip);
}

// Hides the listed weapons first, so that only the starting one is shown afterwards.
void Inventory::onCreate() {
    for (const InventoryItem& item : items)
        if (Entity* w = item.weapon.get()) w->setActive(false);
    if (!startEquipped.empty()) equip(startEquipped);
}

// The pointer goes into the items vector and is valid only until that vector changes.
const InventoryItem* Inventory::find(const std::string& id) const {
    auto it = std::find_if(items.begin(), items.end(), [&](const InventoryItem& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

bool Inventory::has(const std::string& id) const {
    return find(id) != nullptr;
}

// A duplicate id is ignored, and the entity passed with it is left as it was.
void Inventory::add(const std::string& id, Entity& weapon) {
    if (has(id)) return;
    weapon.setActive(false);
    items.push_back({id, Ref<Entity>(&weapon)});
}

Entity* Inventory::equippedWeapon() const {
    const InventoryItem* item = find(equipped_);
    return item ? item->weapon.get() : nullptr;
}

bool Inventory::equip(const std::string& id) {
    // Asking for what is already equipped succeeds without messages or an event; while locked the
    // answer is false even then.
    if (locked || id == equipped_) return !locked && (id.empty() || has(id));
    if (!id.empty() && !has(id)) return false;
    if (Entity* old = equippedWeapon()) {
        // Sent while the old weapon is still active; the new one is likewise activated before its
        // "OnEquip".
        engine().sendMessage(*old, "OnUnequip");
        old->setActive(false);
    }
    equipped_ = id;
    if (Entity* now = equippedWeapon()) {
        now->setActive(true);
        engine().sendMessage(*now, "OnEquip");
    }
    equippedChanged(*this, equipped_);
    return true;
}

int Inventory::ammo(int kind) const {
    // Uses find rather than indexing, so that asking about an unknown kind adds no entry.
    auto it = ammo_.find(kind);
    return it == ammo_.end() ? 0 : it->second;
}

void Inventory::addAmmo(int kind, int count) {
    if (count > 0) ammo_[kind] += count;
}

int Inventory::takeAmmo(int kind, int wanted) {
    // With 18 in reserve, a request for 40 gives 18; a negative request gives 0.
    int given = std::clamp(wanted, 0, ammo(kind));
    if (given > 0) ammo_[kind] -= given;
    return given;
}

}  // namespace vb
