// The HUD, police and death screen driven by what happens in the real "Gameplay" scene.
#include "missions/hud/MissionHudDriver.h"
#include "missions/hud/PoliceWatch.h"
#include "missions/hud/testkit/GameplayTestKit.h"
#include "platform/character/Health.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/traffic/TrafficDriver.h"

using namespace vb;
using namespace testkit;

namespace {

// Loads the scene with the given mission and cash but does not accept the mission; a test that
// needs it live calls callInAndAccept itself.
struct Street : Gameplay {
    explicit Street(int mission = 0, int cash = 0) {
        prefs.setInt("CurrentMission", mission);
        prefs.setInt("TotalCash", cash);
        EXPECT_TRUE(world.loadScene("Gameplay"));
        world.run(0.5f);
    }
    // Someone with hit points standing in the street, tagged as what he is.
    Health& someone(const std::string& tag) {
        Entity& e = world.create(tag);
        e.tag(tag);
        return e.addComponent<Health>();
    }
    // The source may be null, for damage that no one dealt.
    static void hit(Health& h, Entity* by, float amount) {
        Damage d;
        d.amount = amount;
        d.source = by;
        h.applyDamage(d);
    }
    Entity& player() { return named("Player"); }
    int threat() { return named("HudDriver").getComponent<PoliceWatch>()->threat(); }
};

}  // namespace

// Counted from the load, the clock has 0.5 + 2 = 2.5 seconds at the first reading and 3.6 at the
// last, and shows whole seconds only. Had the 3 paused seconds counted, the last reading would be
// 6.
TEST(HudDrivers, TheMissionClockRunsWithGameTimeAndStandsWhilePaused) {
    Street s;
    s.world.run(2.0f);
    EXPECT_EQ(s.text("TimerText"), "00h 00m 02s");
    s.click("PauseButton");
    s.world.run(3.0f);
    EXPECT_EQ(s.text("TimerText"), "00h 00m 02s");
    s.click("PausePanel/No");
    s.world.run(1.1f);
    EXPECT_EQ(s.text("TimerText"), "00h 00m 03s");
}

TEST(HudDrivers, KillCountersFollowThePlayersKills) {
    Street s(1);
    // Two street pedestrians; the player shoots one, something else the other.
    auto pedestrian =
        s.world.engine().assets().load<Template>("templates/pedestrians/pedestrian_casual.json");
    Entity* mine = instantiate(pedestrian, {-100, 0.15f, 0}, Quat(1, 0, 0, 0));
    Entity* other = instantiate(pedestrian, {-110, 0.15f, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(mine && other);
    s.world.run(0.5f);  // on their feet, and seen by the driver's next look round
    // The two shots differ only in their source, so a count of 1 after two deaths shows that the
    // counter goes by who fired.
    auto shoot = [&](Entity& at, Entity* by) {
        Damage d;
        d.amount = 500;
        d.kind = DamageKind::Bullet;
        d.source = by;
        at.getComponentInChildren<Health>()->applyDamage(d);
    };
    shoot(*mine, &s.player());
    shoot(*other, nullptr);
    s.world.run(0.3f);
    EXPECT_EQ(s.text("CivilianKills"), "1");

    s.manager().GangsterKilled();  // as a gangster's death does through the scene
    s.world.step();
    EXPECT_EQ(s.text("GangsterKills"), "1/4");
    EXPECT_EQ(s.threat(), 0);  // a pedestrian's death leaves the police cold
    s.world.run(11.0f);        // the bodies are cleared away before the world goes
}

// Takes the threat from nothing to its maximum and back. The hits are spaced on purpose: two in
// the same moment raise it by one, and two more, each 1.1 seconds after the last, bring it to 1 +
// 1 + 1 = 3.
TEST(HudDrivers, HittingThePoliceRaisesTheThreatUntilTheFineIsPaid) {
    Street s(0, 300);
    Health& officer = s.someone("Police");
    auto car = s.world.engine().assets().load<Template>("templates/vehicles/police_car.json");
    Entity* patrol = instantiate(car, {-60, 0.6f, -140}, Quat(1, 0, 0, 0));
    ASSERT_NE(patrol, nullptr);
    TrafficDriver& police = *patrol->getComponentInChildren<TrafficDriver>();
    police.status = VehicleStatus::PoliceCar;
    // The officer was created after the scene loaded, and a new Health is heard only once a scan
    // has picked it up, so the first hit waits.
    s.world.run(0.3f);
    s.hit(officer, &s.player(), 10);
    s.hit(officer, &s.player(), 10);  // the same burst
    s.world.step();
    EXPECT_EQ(s.threat(), 1);
    EXPECT_TRUE(s.named("PoliceThreat").activeSelf());
    EXPECT_FALSE(s.named("FinePanel").activeSelf());

    s.world.run(1.1f);
    s.hit(officer, &s.player(), 10);
    s.world.run(1.1f);
    s.hit(officer, &s.player(), 10);
    s.world.step();
    EXPECT_EQ(s.threat(), 3);
    EXPECT_TRUE(s.named("FinePanel").activeSelf());  // the maximum offers the fine
    s.world.run(0.6f);
    EXPECT_TRUE(police.chasing());  // and sends the police cars after the player

    s.click("FinePanel/PayFine");
    s.world.step(2);
    // 300 at the start less a fine of 250.
    EXPECT_EQ(s.prefs.getInt("TotalCash"), 50);
    EXPECT_FALSE(s.named("PoliceThreat").activeSelf());
    EXPECT_EQ(s.threat(), 0);
    EXPECT_EQ(s.text("CashText"), "$ 50");
    // The patrol gets the same 0.6 seconds to give up the chase as it had to begin it.
    s.world.run(0.6f);
    EXPECT_FALSE(police.chasing());
}

TEST(HudDrivers, ThePlayersDeathAsksTheFeeAndPayingItGetsHimUp) {
    struct Case {
        int cash, fee, left;
    };
    // With 250 in cash the fee is 100 and 150 remains. With only 40 the fee drops to those 40 and
    // leaves 0, so a player short of cash can still get up.
    for (Case c : {Case{250, 100, 150}, Case{40, 40, 0}}) {
        Street s(0, c.cash);
        Health* health = s.player().getComponent<Health>();
        ASSERT_NE(health, nullptr);
        s.world.step();
        // The blow has no source: the fee is asked whoever caused the death.
        s.hit(*health, nullptr, 1000);
        s.world.step();
        Entity& screen = s.named("PlayerDeadUI");
        EXPECT_TRUE(screen.activeSelf());
        EXPECT_EQ(s.text("PlayerDeadUI/Fine"), std::to_string(c.fee));
        // The pay panel must be up by 5.2 seconds after the death; only then is the fee paid.
        s.world.run(5.2f);
        EXPECT_TRUE(s.named("PlayerDeadUI/PayCashPanel").activeSelf());
        s.click("PlayerDeadUI/PayFee");
        s.world.step();
        EXPECT_FALSE(screen.activeSelf());
        EXPECT_EQ(s.prefs.getInt("TotalCash"), c.left);
        // Paying must revive the same Health, not only close the screen and take the money.
        EXPECT_FALSE(health->isDead());
    }
}

TEST(HudDrivers, AMissionWhoseVehicleIsDestroyedShowsTheFailedCard) {
    Street s(0);
    s.callInAndAccept(0);
    s.world.step(2);
    EXPECT_TRUE(s.named("CarRideUI").activeSelf());  // the car mission's panel group
    // The car is removed outright and not damaged, so no hit comes before its loss.
    s.world.engine().destroy(s.named("Vehicle0"));
    s.world.run(3.1f);
    EXPECT_TRUE(s.named("MissionFailedPanel").activeSelf());
    // The failed card must carry the objective of the mission that was lost, here mission 0.
    EXPECT_EQ(s.text("MissionFailedPanel/Objective"), "Bring the first-aid kit to the drop zone");
}
