/*
 * Keeps the HUD in step with play by polling: onFrame advances the clock, then the follow methods
 * compare the manager, the stored balance and the scene with what was last drawn and redraw on a
 * difference. Deaths arrive in two ways, through the HealthWatch callback and through a periodic
 * sweep of pedestrian controllers. followAcceptance latches the live mission's kind and vehicle,
 * which followRide and followFailure then rely on. The vehicle and passenger checks share failed_,
 * so this component calls GameOverFunction at most once.
 */
#include "missions/hud/MissionHudDriver.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "missions/manager/CustomGameManager.h"
#include "missions/zones/MissionPoint.h"
#include "missions/zones/MissionStartScript.h"
#include "platform/core/TypeInfo.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/traffic/TrafficDriver.h"
#include "population/AICharacterControl.h"
#include "state/PrefKeys.h"

namespace {
constexpr float kScanSeconds = 0.25f;  // how often Health components spawned since are picked up

CustomGameManager* manager() {
    return CustomGameManager::Instance.get();
}

// The result may be null, so callers have to allow for a mission without an entry.
vb::Entity* liveEntry(const std::vector<vb::Ref<vb::Entity>>& list) {
    return CustomGameManager::entryFor(list, CustomGameManager::currentMissionNumber);
}

bool isActive(const vb::Ref<vb::Entity>& e) {
    return e && e->activeInHierarchy();
}

bool isActive(const vb::Entity* e) {
    return e && e->activeInHierarchy();
}
}  // namespace

void MissionHudDriver::describe(vb::TypeInfo<MissionHudDriver>& t) {
    t.field("Hud", &MissionHudDriver::Hud)
        .field("Objectives", &MissionHudDriver::Objectives)
        .field("Descriptions", &MissionHudDriver::Descriptions)
        .field("FailedMessage", &MissionHudDriver::FailedMessage)
        .field("RideTime", &MissionHudDriver::RideTime)
        .field("CivilianTags", &MissionHudDriver::CivilianTags);
}

void MissionHudDriver::onFirstRun() {
    healths_.onDeath = [this](vb::Entity& dead, vb::Entity* killer) { onDeath(dead, killer); };
    healths_.scan(engine());
    // The manager has drawn the starting balance; the line is redrawn when the balance moves.
    shownCash_ = vb::PreferenceStore::current().getInt(PrefKeys::TotalCash, 0);
    if (UIGamePlayManager* hud = Hud.get()) {
        hud->ResetMissionUI();
        hud->UpdateCivilianKillsCount(0);
        hud->SetTimer(0.0f);
    }
}

void MissionHudDriver::onCreate() {
    // The callback captures this, so onDestroy has to take the section out again. Removal goes by
    // id because PoliceWatch registers a section under the same "hud" name.
    reportId_ = engine().reportSections().add("hud", [this](nlohmann::json& j) {
        auto shown = [](const auto& ref) { return ref && ref->entity().activeInHierarchy(); };
        auto text = [](const vb::Ref<vb::Text>& t) { return t ? t->text : std::string(); };
        UIGamePlayManager* hud = Hud.get();
        if (!hud) return;
        j["clock"] = text(hud->TimerTxt);
        j["cash"] = text(hud->CashTxt);
        j["civilianKills"] = civilians_;
        j["gangsterKills"] = manager() ? manager()->killed : 0;
        j["deathScreen"] = shown(hud->playerDeadUI);
        j["completedCard"] = shown(hud->MissionCompleted);
        j["failedCard"] = shown(hud->MissionFailed);
        j["missionAccepted"] = accepted_;
    });
}

void MissionHudDriver::onDestroy() {
    engine().reportSections().remove(reportId_);
    healths_.clear();
}

void MissionHudDriver::onFrame() {
    UIGamePlayManager* hud = Hud.get();
    // The follow methods below use Hud without testing it again, so this return has to come before
    // them.
    if (!hud) return;
    // Game time: a paused game hands in 0 and the clock stands.
    clock_ += vb::Time::deltaTime();
    hud->SetTimer(clock_);
    // Unscaled time keeps the scans coming while the game clock stands still.
    if ((sinceScan_ += vb::Time::unscaledDeltaTime()) >= kScanSeconds) {
        sinceScan_ = 0.0f;
        healths_.scan(engine());
        countPedestrianDeaths();
    }
    followCash();
    followKills();
    followOffer();
    // Acceptance comes before the ride step, so the riding clock sees the mission's kind in the
    // same frame. The cards come before the failure step, so a vehicle lost in the frame the
    // completed card opens does not fail the mission.
    followAcceptance();
    followRide();
    followCards();
    followFailure();
}

void MissionHudDriver::followCash() {
    int cash = vb::PreferenceStore::current().getInt(PrefKeys::TotalCash, 0);
    if (cash == shownCash_) return;
    shownCash_ = cash;
    Hud->UpdateCollectedCash(cash);
}

void MissionHudDriver::followKills() {
    CustomGameManager* m = manager();
    // shownKills_ starts at -1, so the first pass with a manager draws the line even at 0 kills.
    if (!m || m->killed == shownKills_) return;
    shownKills_ = m->killed;
    Hud->UpdateTargetKillsCount(m->killed, m->killThreshold());
}

// The call rings each time the offer opens; the dialogue's own buttons put it away.
void MissionHudDriver::followOffer() {
    CustomGameManager* m = manager();
    bool open = m && isActive(m->MissionHandlerPanel);
    if (open && !offerOpen_) Hud->SetCallerStatus(true);
    offerOpen_ = open;
}

// Acceptance is read from the scene: the live mission's start object has become active. accepted_
// is not cleared again in this class, so the kind and vehicle are taken once.
void MissionHudDriver::followAcceptance() {
    CustomGameManager* m = manager();
    if (accepted_ || !m || !isActive(liveEntry(m->MissionStartObject))) return;
    accepted_ = true;
    vehicle_ = liveEntry(m->Vehicles);
    // Remembers that there was a vehicle at all. Later an empty vehicle_ alone could not tell a
    // destroyed vehicle from a mission that never had one.
    hadVehicle_ = vehicle_ != nullptr;
    // Without a MissionPoint kind_ keeps its default, Ultimate_Killing, and followRide runs no
    // riding clock.
    if (vb::Entity* objects = liveEntry(m->MissionObjects))
        if (auto* point = objects->getComponentInChildren<MissionPoint>(true)) kind_ = point->typeOfLevel;
    Hud->UpdateMissionMainUI(kind_);
}

void MissionHudDriver::followRide() {
    // Driving, the player sits on the seat of a vehicle.
    vb::Entity* player = engine().findWithTag("Player");
    bool onFoot = isActive(player) && !player->root().compareTag("Vehicle");
    // onFoot_ starts out false, so shootShown_ forces the first update even when the player begins
    // off his feet.
    if (onFoot != onFoot_ || !shootShown_) {
        onFoot_ = onFoot;
        shootShown_ = true;
        Hud->SetShootBtnStatus(onFoot);
    }
    bool car = kind_ == Velbrook::LevelType::Vehicle_Steeling_Roaming;
    bool bike = kind_ == Velbrook::LevelType::Bike_Steeling_Roaming;
    if (!accepted_ || !(car || bike)) return;
    bool riding = !onFoot;
    // Time on foot does not count; the clock holds its value and resumes when the player rides
    // again.
    if (riding) rideClock_ += vb::Time::deltaTime();
    // Whole seconds limit the redraws. With RideTime at 180, 0.5 s ridden leaves 179.5 and gives
    // 179, which stays until more than 1 s has been ridden. Getting on or off redraws at once
    // through rideEnabled_.
    int second = static_cast<int>(std::floor(RideTime - rideClock_));
    if (second == shownRideSecond_ && riding == rideEnabled_) return;
    shownRideSecond_ = second;
    rideEnabled_ = riding;
    if (car)
        Hud->SetCarTimer(RideTime, rideClock_, riding);
    else
        Hud->SetBikeTimer(RideTime, rideClock_, riding);
}

// A mission number outside the list gives an empty string: number 3 with three entries is already
// past the end. The empty string is static, so the returned reference stays valid.
const std::string& MissionHudDriver::textFor(const std::vector<std::string>& list) const {
    static const std::string none;
    int i = CustomGameManager::currentMissionNumber;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : none;
}

void MissionHudDriver::followCards() {
    CustomGameManager* m = manager();
    if (!m) return;
    if (UICompletedMission* card = Hud->MissionCompleted.get()) {
        bool shown = isActive(&card->entity());
        // Filled once per opening, on the change from hidden to shown. Repeating the call each
        // frame would hand the card its texts again while it is up.
        if (shown && !completedShown_) {
            int i = CustomGameManager::currentMissionNumber;
            int reward = i >= 0 && i < static_cast<int>(m->MissionCash.size())
                             ? m->MissionCash[static_cast<size_t>(i)]
                             : 0;
            card->SetScreenAttributes(textFor(Objectives), textFor(Descriptions), reward);
            // Where the card shows the manager's reward line, that line keeps the manager's "$" form.
            if (vb::Text* line = m->MissionReward.get()) line->text = "$" + std::to_string(reward);
        }
        completedShown_ = shown;
    }
    if (UIFailedMission* card = Hud->MissionFailed.get()) {
        bool shown = isActive(&card->entity());
        if (shown && !failedShown_) card->SetScreenAttributes(textFor(Objectives), FailedMessage, 0);
        failedShown_ = shown;
    }
}

// A vehicle mission fails once its vehicle is gone, unless it has already been completed.
void MissionHudDriver::followFailure() {
    if (!accepted_ || failed_ || completedShown_) return;
    vb::Entity* vehicle = vehicle_.get();
    auto* health = vehicle ? vehicle->getComponent<vb::Health>() : nullptr;
    // Either sign is enough: the entity is gone, or it is still there with its Health dead. A
    // vehicle without Health can fail the mission only by disappearing.
    if ((hadVehicle_ && !vehicle) || (health && health->isDead())) {
        // Set before the call, so neither this check nor the passenger check in onDeath can end
        // the mission a second time.
        failed_ = true;
        if (CustomGameManager* m = manager()) m->GameOverFunction();
    }
}

// A street pedestrian's rules drop his controller the moment he dies and take the body away later, so
// a controller gone from a body still there is a death.
void MissionHudDriver::countPedestrianDeaths() {
    // The predicate also does the counting. A live controller stays in the list; one that is gone
    // leaves it whether or not the death counts, so each loss is judged once.
    std::erase_if(walkers_, [&](const Walker& w) {
        if (w.controller) return false;
        // With the body gone as well, the pedestrian was removed rather than killed as far as can
        // be told here, and nothing is counted.
        if (vb::Entity* body = w.body.get(); body && killedByPlayer(*body))
            Hud->UpdateCivilianKillsCount(++civilians_);
        return true;
    });
    for (AICharacterControl* p : engine().findAll<AICharacterControl>(true)) {
        bool known = std::any_of(walkers_.begin(), walkers_.end(),
                                 [&](const Walker& w) { return w.controller.get() == p; });
        // One who is already dead when first seen is not listed, or the later loss of his
        // controller would count as a new death.
        if (!known && !p->isDead()) walkers_.push_back({p, &p->entity()});
    }
}

// The last blow came from the player, or he is driving the car that is right there.
bool MissionHudDriver::killedByPlayer(vb::Entity& pedestrian) const {
    constexpr float kRunOverReach = 12.0f;  // the car may have rolled on a little since
    if (auto* health = pedestrian.getComponentInChildren<vb::Health>(true))
        if (HealthWatch::byPlayer(healths_.lastSource(*health))) return true;
    // Reached when the last recorded blow was not the player's. Distance then decides: a
    // player-driven car 9 m from the body counts, one 15 m away does not.
    for (auto* driver : engine().findAll<vb::TrafficDriver>()) {
        if (driver->status != vb::VehicleStatus::Player) continue;
        float d = glm::distance(driver->entity().transform().position(), pedestrian.transform().position());
        if (d <= kRunOverReach) return true;
    }
    return false;
}

// Two separate judgements: a civilian kill needs both a listed tag and the player as killer, while
// a passenger's death ends the mission whoever caused it.
void MissionHudDriver::onDeath(vb::Entity& dead, vb::Entity* killer) {
    if (std::any_of(CivilianTags.begin(), CivilianTags.end(),
                    [&](const auto& tag) { return dead.compareTag(tag); }) &&
        HealthWatch::byPlayer(killer)) {
        Hud->UpdateCivilianKillsCount(++civilians_);
    }
    // A passenger of the live mission dying ends it.
    CustomGameManager* m = manager();
    // The same guards as in followFailure: deaths before acceptance, after a failure or with the
    // completed card up change nothing.
    if (!accepted_ || failed_ || completedShown_ || !m) return;
    for (auto* zone : engine().findAll<MissionStartScript>(true)) {
        vb::Entity* girls = zone->Girls.get();
        if (girls && dead.isDescendantOf(*girls)) {
            failed_ = true;
            m->GameOverFunction();
            return;
        }
    }
}
