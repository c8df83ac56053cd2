#pragma once
// What a character carries: weapons by id (each an entity under the character, shown only while
// equipped) and a reserve of ammunition by kind. Equipping sends "OnUnequip" to the weapon put away
// and "OnEquip" to the one taken out; a locked inventory changes nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace vb {

struct InventoryItem {
    std::string id;
    Ref<Entity> weapon;

    static void describe(RecordInfo<InventoryItem>& r);
};

class Inventory : public Component {
public:
    static void describe(TypeInfo<Inventory>& t);

    std::vector<InventoryItem> items;
    std::string startEquipped;  // empty: empty-handed
    bool locked = false;

    bool has(const std::string& id) const;
    void add(const std::string& id, Entity& weapon);
    // False for an unknown id or while locked. An empty id puts the weapon away.
    bool equip(const std::string& id);
    void unequip() { equip(""); }
    const std::string& equipped() const { return equipped_; }
    Entity* equippedWeapon() const;

    int ammo(int kind) const;
    void addAmmo(int kind, int count);
    int takeAmmo(int kind, int wanted);  // what the reserve could give

    Event<Inventory&, const std::string&> equippedChanged;

    void onCreate() override;

private:
    const InventoryItem* find(const std::string& id) const;

    std::string equipped_;
    std::map<int, int> ammo_;
};

}  // namespace vb
