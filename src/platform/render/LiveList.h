#pragma once
// The components of one kind that are active and enabled right now, kept by the renderer so a frame
// never has to search the scene. Adding and removing are constant time; the order is the order of
// activation, changed only by removals.
#include <cstddef>
#include <vector>

namespace vb {

class Listed {
public:
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t listedAt_ = kNotListed;
};

template <class T>
class LiveList {
public:
    void add(T* item) {
        if (item->listedAt_ != Listed::kNotListed) return;
        item->listedAt_ = items_.size();
        items_.push_back(item);
    }
    void remove(T* item) {
        size_t at = item->listedAt_;
        if (at == Listed::kNotListed || at >= items_.size() || items_[at] != item) return;
        items_[at] = items_.back();
        items_[at]->listedAt_ = at;
        items_.pop_back();
        item->listedAt_ = Listed::kNotListed;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace vb
