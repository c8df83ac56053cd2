#pragma once
// Custom analytics events. The game only names them; this build records them in the log, where a real
// service would pick them up.
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class Analytics {
public:
    void customEvent(std::string_view name);
    const std::vector<std::string>& sent() const { return sent_; }

private:
    std::vector<std::string> sent_;
};

}  // namespace vb
