/*
 * Keeps named writers and runs them in the order they were added to fill a JSON report. The id
 * from add is the key for remove, and ids are not reused.
 */
#include "platform/core/ReportSections.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vb {

int ReportSections::add(std::string name, Writer writer) {
    sections_.push_back({nextId_, std::move(name), std::move(writer)});
    return nextId_++;
}

void ReportSections::remove(int id) {
    std::erase_if(sections_, [id](const Section& s) { return s.id == id; });
}

void ReportSections::write(nlohmann::json& report) const {
    for (const auto& s : sections_) {
        nlohmann::json& block = report[s.name];
        // A name not yet in the report comes back as null; the writer is given an empty object
        // instead.
        if (block.is_null()) block = nlohmann::json::object();
        s.writer(block);
    }
}

}  // namespace vb
