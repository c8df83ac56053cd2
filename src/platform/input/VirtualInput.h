#pragma once
// Named axes and buttons that on-screen controls write and game code reads.
//
// An axis is created by its owner, then registered under its name; a name holds one axis at a time, so a
// second control that registers the same name is refused (and writes only to its own, unseen axis).
// Buttons are pressed and released by name; pressing a name nobody registered creates its button.
// "Went down" and "went up" answer in the frame after the press or release; "held" answers at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vb {

class VirtualInput {
    struct State;

public:
    class Axis {
    public:
        Axis(std::string name, std::weak_ptr<State> owner)
            : name_(std::move(name)), owner_(std::move(owner)) {}
        const std::string& name() const { return name_; }
        float value() const { return value_; }
        void update(float value) { value_ = value; }
        bool registered() const;  // this very axis holds its name
        void remove();            // unregisters this axis, never another one of the same name

    private:
        std::string name_;
        std::weak_ptr<State> owner_;
        float value_ = 0.0f;
    };

    class Button {
    public:
        Button(std::string name, std::weak_ptr<State> owner)
            : name_(std::move(name)), owner_(std::move(owner)) {}
        const std::string& name() const { return name_; }
        void pressed();
        void released();
        bool held() const { return held_; }
        bool down() const;  // pressed during the previous frame
        bool up() const;    // released during the previous frame
        bool registered() const;
        void remove();

    private:
        int64_t frame() const;
        std::string name_;
        std::weak_ptr<State> owner_;
        bool held_ = false;
        int64_t pressedFrame_ = -2;
        int64_t releasedFrame_ = -2;
    };

    VirtualInput();

    // Axes
    std::shared_ptr<Axis> createAxis(std::string name) const;  // not registered yet
    bool registerAxis(const std::shared_ptr<Axis>& axis);      // false, with a log line, if the name is taken
    void unregisterAxis(std::string_view name);
    bool axisExists(std::string_view name) const;
    std::shared_ptr<Axis> axisNamed(std::string_view name) const;
    float axis(std::string_view name) const;           // 0 when no axis has that name
    void setAxis(std::string_view name, float value);  // a line when no axis has that name

    // Buttons
    std::shared_ptr<Button> createButton(std::string name) const;
    bool registerButton(const std::shared_ptr<Button>& button);
    void unregisterButton(std::string_view name);
    bool buttonExists(std::string_view name) const;
    std::shared_ptr<Button> buttonNamed(std::string_view name) const;
    void press(std::string_view name);
    void release(std::string_view name);
    bool button(std::string_view name) const;  // held
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    // For the run report: how often each button went down since the start, and each axis as it stands.
    std::map<std::string, int, std::less<>> pressCounts() const;
    std::map<std::string, float, std::less<>> axisValues() const;

    void clear();                  // every axis and button unregistered
    void setFrame(int64_t frame);  // the input frame now running; set by the Input system

private:
    std::shared_ptr<State> state_;
};

}  // namespace vb
