#pragma once
// One ad unit of a simulated network (a placement, a zone or a location): it loads when asked, becomes
// ready after the configured time unless its loads are set to fail, and a show spends it.
#include <string>

namespace vb {

// How a show ended, in the order the networks number it.
enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* adShowResultName(AdShowResult result);
bool adShowResultFromName(const std::string& name, AdShowResult& out);

// What a network does with one kind of ad; read from assets/config/ads.json and changeable by tests.
struct AdBehaviour {
    float loadSeconds = 1.0f;                      // from a load request to ready, in real time
    bool loadFails = false;                        // every load ends in a failure instead
    AdShowResult result = AdShowResult::Finished;  // how a show of it ends
    bool showable = true;                          // content that can be shown (false: another kind)
};

class AdSlot {
public:
    enum class State { Idle, Loading, Ready, Failed, Showing };
    enum class Change { None, Loaded, LoadFailed };

    // Starts a load unless one is running, the ad is ready or it is on screen.
    void request(double now, const AdBehaviour& behaviour);
    // Ends a load that is due; reports what happened, at most one change per call.
    Change update(double now);

    bool ready() const { return state_ == State::Ready; }
    bool loading() const { return state_ == State::Loading; }
    bool showing() const { return state_ == State::Showing; }
    State state() const { return state_; }

    bool beginShow();  // ready → showing; false when nothing is ready
    void endShow();    // showing → idle, waiting for the next load

private:
    State state_ = State::Idle;
    double due_ = 0.0;
    bool fails_ = false;
};

}  // namespace vb
