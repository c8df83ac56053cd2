/*
 * Runs one inventory through adding, switching, refusing and locking, then through its ammunition.
 * A small component on each weapon logs the messages it receives, so the test can check their
 * order as well as the final state.
 */
#include "platform/character/Inventory.h"

#include <gtest/gtest.h>

#include "platform/character/CharacterTypes.h"
#include "platform/core/TypeInfo.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {
struct Gun : Component {
    static void describe(TypeInfo<Gun>& t) {
        t.method("OnEquip", &Gun::OnEquip).method("OnUnequip", &Gun::OnUnequip);
    }
    void OnEquip() { calls.push_back("equip " + entity().name()); }
    void OnUnequip() { calls.push_back("unequip " + entity().name()); }
    // Shared by both guns, so the order across weapons is visible. Being static it outlives a
    // test, hence the clear before use.
    static inline std::vector<std::string> calls;
};
}  // namespace

TEST(Inventory, EquipsByIdShowingOnlyThatWeaponAndKeepsTheAmmunitionReserve) {
    TestWorld w({registerCharacterTypes, [](Registry& r) { r.add<Gun>(); }});
    Entity& hero = w.create("Hero");
    auto& inv = hero.addComponent<Inventory>();
    Entity& pistol = w.create("Pistol", &hero);
    Entity& rifle = w.create("Rifle", &hero);
    pistol.addComponent<Gun>();
    rifle.addComponent<Gun>();
    Gun::calls.clear();
    inv.add("pistol", pistol);
    inv.add("rifle", rifle);
    EXPECT_FALSE(pistol.activeSelf());
    EXPECT_TRUE(inv.equip("pistol"));
    EXPECT_TRUE(inv.equip("rifle"));
    EXPECT_FALSE(inv.equip("rocket"));
    EXPECT_EQ(inv.equipped(), "rifle");
    EXPECT_TRUE(rifle.activeSelf());
    EXPECT_FALSE(pistol.activeSelf());
    inv.locked = true;
    EXPECT_FALSE(inv.equip("pistol"));
    // Neither the unknown "rocket" nor the attempt while locked leaves an entry.
    EXPECT_EQ(Gun::calls, (std::vector<std::string>{"equip Pistol", "unequip Pistol", "equip Rifle"}));

    inv.addAmmo(1, 30);
    // A negative count is ignored, so the reserve stays at 30; taking 12 leaves the 18 that the
    // larger request then gets.
    inv.addAmmo(1, -5);
    EXPECT_EQ(inv.takeAmmo(1, 12), 12);
    EXPECT_EQ(inv.takeAmmo(1, 40), 18);
    EXPECT_EQ(inv.ammo(1), 0);
    EXPECT_EQ(inv.takeAmmo(2, 5), 0);
}
