/*
 * Binds a probe component's members and handlers to string names and enters the component and its
 * enum in a type registry. The registration function hands over the type; describe supplies the
 * table of members that belongs to it.
 */
#include "platform/testing/FieldProbe.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void FieldProbe::describe(TypeInfo<FieldProbe>& t) {
    // uses and lastValue are not in this table: they are results the handlers leave behind.
    t.field("flag", &FieldProbe::flag)
        .field("count", &FieldProbe::count)
        .field("speed", &FieldProbe::speed)
        .field("label", &FieldProbe::label)
        .field("mood", &FieldProbe::mood)
        .field("size", &FieldProbe::size)
        .field("offset", &FieldProbe::offset)
        .field("turn", &FieldProbe::turn)
        .field("tint", &FieldProbe::tint)
        .field("target", &FieldProbe::target)
        .field("other", &FieldProbe::other)
        .field("texture", &FieldProbe::texture)
        .field("prefab", &FieldProbe::prefab)
        .field("numbers", &FieldProbe::numbers)
        .field("targets", &FieldProbe::targets)
        .field("spawns", &FieldProbe::spawns)
        .field("onUse", &FieldProbe::onUse)
        .field("onValue", &FieldProbe::onValue)
        .method("Use", &FieldProbe::Use)
        .method("SetCount", &FieldProbe::SetCount)
        .method("SetValue", &FieldProbe::SetValue);
}

void registerFieldProbe(Registry& registry) {
    // The numbers repeat the enumerators' own values, which have a gap, so Angry is 5 and not its
    // list position 1.
    registry.enumeration<ProbeMood>("ProbeMood", {{"Calm", 0}, {"Angry", 5}});
    registry.add<FieldProbe>();
}

}  // namespace vb
