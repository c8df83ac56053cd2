/*
 * Works out the current delivery target anew each frame and passes it to the TargetLocator, which
 * turns the arrow, while the arrow's position is set here. No progress is stored: the phase is
 * read from what the carriers hold and which points are active. The report section reads the same
 * objects when it is asked for.
 */
#include "missions/pickup/DeliveryGuide.h"

#include <nlohmann/json.hpp>

#include "missions/pickup/AgentPick.h"
#include "missions/pickup/PickupBox.h"
#include "platform/core/TypeInfo.h"

namespace {
bool live(const vb::Entity* e) {
    return e && e->activeInHierarchy();
}
}  // namespace

void DeliveryGuide::describe(vb::TypeInfo<DeliveryGuide>& t) {
    t.field("Locator", &DeliveryGuide::Locator)
        .field("Boxes", &DeliveryGuide::Boxes)
        .field("Agents", &DeliveryGuide::Agents)
        .field("Height", &DeliveryGuide::Height);
}

void DeliveryGuide::onCreate() {
    // The callback captures this, so onDestroy() has to remove the section by its id before the
    // component is gone.
    reportId_ = engine().reportSections().add("delivery", [this](nlohmann::json& j) {
        TargetLocator* locator = Locator.get();
        vb::Entity* target = locator && locator->canShowTarget ? locator->target.get() : nullptr;
        j["arrowTarget"] = target ? nlohmann::json(target->name()) : nlohmann::json(nullptr);
        PickupBox* picker = Boxes ? Boxes->Picker.get() : nullptr;
        j["boxCarried"] = picker && picker->_box;
        vb::Entity* agent = Agents ? Agents->_box.get() : nullptr;
        AgentPick* walker = agent ? agent->getComponent<AgentPick>() : nullptr;
        j["agentSeated"] = walker && walker->canSit;
    });
}

void DeliveryGuide::onDestroy() {
    engine().reportSections().remove(reportId_);
}

// A box delivery takes precedence over an agent delivery. Returns null when there is nothing to
// point at.
vb::Entity* DeliveryGuide::currentTarget() const {
    if (BoxDelivery* boxes = Boxes.get(); boxes && live(&boxes->entity())) {
        PickupBox* picker = boxes->Picker.get();
        // With a box on board the answer is its destination or nothing; the search does not fall
        // through to the agent.
        if (picker && picker->_box)
            return live(picker->DestinationPoint.get()) ? picker->DestinationPoint.get() : nullptr;
        if (live(boxes->GetPoint.get())) return boxes->GetPoint.get();
    }
    if (PickAgent* agents = Agents.get(); agents && live(&agents->entity())) {
        // PickAgent opens this point when the agent is picked up, so its being active means he is
        // on his way; before that the arrow leads to the agent himself.
        if (live(agents->DestinationPoint.get())) return agents->DestinationPoint.get();
        if (vb::Entity* agent = engine().findWithTag("Agent")) return agent;
    }
    return nullptr;
}

void DeliveryGuide::onFrame() {
    TargetLocator* locator = Locator.get();
    if (!locator) return;
    vb::Entity* target = currentTarget();
    // The locator is called on a change only. The second test catches a target that reads null
    // while the flag still says it is shown.
    if (target != locator->target.get() || (target != nullptr) != locator->canShowTarget)
        locator->setTarget(target, target != nullptr);
    vb::Entity* arrow = locator->Pointer.get();
    vb::Entity* player = engine().findWithTag("Player");
    if (arrow && player)
        arrow->transform().position(player->root().transform().position() + vb::Vec3(0, Height, 0));
}
