#pragma once
// A traffic light at one junction's stop line: every frame it lights its red, amber and green lamps
// from the lane graph's schedule for its junction and group, and dims the others.
// Scene form: {"type": "TrafficLight", "graph": "city/lanes.json", "junction": 3, "group": 1,
//              "red": {"entity": "#r", "component": "MeshRenderer"}, "amber": ..., "green": ...}
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/LaneGraph.h"

namespace vb {

class TrafficLight : public Component {
public:
    static void describe(TypeInfo<TrafficLight>& t);

    Asset<LaneGraph> graph;
    int junction = 0;
    int group = 0;
    Ref<MeshRenderer> red;
    Ref<MeshRenderer> amber;
    Ref<MeshRenderer> green;
    Color redLit{1.0f, 0.1f, 0.05f, 1.0f};
    Color amberLit{1.0f, 0.65f, 0.0f, 1.0f};
    Color greenLit{0.1f, 1.0f, 0.3f, 1.0f};
    Color unlit{0.12f, 0.12f, 0.12f, 1.0f};

    SignalState state() const { return state_; }
    void onFirstRun() override;
    void onFrame() override;

private:
    void show(SignalState state);
    SignalState state_ = SignalState::None;
};

}  // namespace vb
