#pragma once
// Multicast event for listeners added by code. Listeners run in the order added; adding one twice calls
// it twice; removing takes out the latest equal registration. The list is replaced whole on every
// change, so a broadcast under way keeps calling the list it started with.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace vb {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <class C, class M>
    void add(C* object, M method) {
        change([&](auto& list) {
            list.push_back({object, keyOf(method), [object, method](Args... a) { (object->*method)(a...); }});
        });
    }
    template <class C, class M>
    void remove(C* object, M method) {
        removeKey(object, keyOf(method));
    }
    // A code listener without an object; returns the token that removes it.
    int add(Function fn) {
        int token = ++lastToken_;
        change([&](auto& list) { list.push_back({nullptr, tokenKey(token), std::move(fn)}); });
        return token;
    }
    void remove(int token) { removeKey(nullptr, tokenKey(token)); }
    void clear() { list_.reset(); }

    bool empty() const { return !list_ || list_->empty(); }
    size_t size() const { return list_ ? list_->size() : 0; }

    void operator()(Args... args) const { invoke(args...); }
    void invoke(Args... args) const {
        auto snapshot = list_;
        if (!snapshot) return;
        for (const auto& l : *snapshot) l.fn(args...);
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        const void* object;
        Key method;
        Function fn;
    };
    using List = std::vector<Listener>;

    template <class M>
    static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    static Key tokenKey(int token) {
        Key k{};
        k[15] = 1;
        std::memcpy(k.data(), &token, sizeof(token));
        return k;
    }
    template <class F>
    void change(F&& edit) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        edit(*next);
        list_ = std::move(next);
    }
    void removeKey(const void* object, const Key& key) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            const Listener& l = (*list_)[i];
            if (l.object == object && l.method == key) {
                change([i](auto& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); });
                return;
            }
        }
    }

    std::shared_ptr<const List> list_;
    int lastToken_ = 0;
};

}  // namespace vb
