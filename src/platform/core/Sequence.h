#pragma once
// Timed sequences: coroutines owned by a component and resumed by the engine once per frame.
//
//   vb::Sequence Door::Open() {
//       co_await vb::seconds(2);       // scaled time
//       co_await vb::nextFrame();
//       co_await otherSequence();      // runs a nested sequence to its end
//   }
//   start("Open", Open());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace vb {

struct Wait {
    enum class Kind { None, Frame, Scaled, Real, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0.0;
    int64_t frame = 0;  // frame in which the sequence suspended
    std::function<bool()> predicate;
};

// What the scheduler tracks for one started sequence and the nested ones it awaits.
struct SequenceState {
    Wait wait;
    std::coroutine_handle<> current;
    bool finished = false;
};

class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> parent;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    p.state->current = p.parent;
                    return p.parent;
                }
                p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return bool(handle_); }
    Handle handle() const { return handle_; }

    // co_await on a sequence runs it nested, inside the awaiting one's schedule.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().parent = parent;
            parent.promise().state->current = child;
            return child;
        }
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }
    Awaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaitables. Each records what the scheduler waits for before resuming.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        Wait& w = h.promise().state->wait;
        w.kind = wait.kind;
        w.until = wait.until;
        w.frame = wait.frame;
        if (wait.predicate || w.predicate) w.predicate = std::move(wait.predicate);
    }
    void await_resume() const noexcept {}
};

WaitAwaiter seconds(float scaledSeconds);  // 0 waits for the next frame
WaitAwaiter realSeconds(float realSeconds);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter until(std::function<bool()> predicate);

}  // namespace vb
