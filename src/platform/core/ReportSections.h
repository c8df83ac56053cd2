#pragma once
// Blocks of the run report (velbrook --report) beyond the entity list. A service or component adds a
// named section whose writer fills it from the live state when the report is made, and removes it when
// it goes away.
//
//   id_ = engine().reportSections().add("population", [this](nlohmann::json& j) { j["cars"] = cars_; });
//   ...
//   engine().reportSections().remove(id_);   // in onDestroy
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace vb {

class ReportSections {
public:
    using Writer = std::function<void(nlohmann::json& section)>;

    int add(std::string name, Writer writer);
    void remove(int id);
    // Each section as report[name]; a later section of the same name writes into the same block.
    void write(nlohmann::json& report) const;

private:
    struct Section {
        int id;
        std::string name;
        Writer writer;
    };
    std::vector<Section> sections_;
    int nextId_ = 1;
};

}  // namespace vb
