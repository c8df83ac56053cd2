#pragma once
// Runs the timed sequences that components start.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace vb {

class Component;
struct Clock;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    void start(Component& owner, std::string name, Sequence sequence);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool running(const Component& owner, std::string_view name = {}) const;
    size_t count() const;
    void stopAllEntries();

    void resumeDue();         // the frame's resume point
    void resumeEndOfFrame();  // after rendering
    void purge();             // frees stopped and finished sequences; never called from inside one

private:
    struct Entry {
        const Component* owner;
        std::string name;
        Sequence root;
        SequenceState state;
        bool dead = false;
    };
    bool ready(const Wait& w) const;
    void resume(Entry& e);

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace vb
