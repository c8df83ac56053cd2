/*
 * Backs the two content tools, both of which rest on the game's full set of type registrations.
 * Checking builds an engine over the chosen assets and data folders and passes each named file to
 * one checker, while listing fills a bare registry and needs no engine. Both write plain text and
 * return the exit status.
 */
#include "app/ContentCheck.h"

#include <cstdio>
#include <ostream>

#include "app/CommandLine.h"
#include "app/Registrations.h"
#include "platform/content/ContentChecker.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeDesc.h"

namespace vb {

int checkFiles(const CommandLine& cl, const std::filesystem::path& assetsDir) {
    EngineOptions options;
    options.assetsDir = assetsDir;
    options.dataDir = cl.dataDir;
    // Registered with every game type, so that files are checked against the types the game itself
    // uses.
    Engine engine(options, allRegistrations());
    ContentChecker checker(engine);
    int bad = 0;
    for (const auto& file : cl.check) {
        auto problems = checker.check(file);
        for (const auto& line : problems) std::printf("%s\n", line.c_str());
        // Adds 1 per faulty file, however many problems it has.
        bad += !problems.empty();
    }
    // The count itself is not returned, because an exit status holds only 8 bits and 256 bad files
    // would read as success.
    return bad == 0 ? 0 : 1;
}

int listTypes(std::ostream& out) {
    Registry registry;
    // Each function adds its types to the registry, so all must run before the types are listed.
    for (RegisterFn fn : allRegistrations()) fn(registry);
    for (const TypeDesc* type : registry.types()) {
        out << type->name << "\n";
        // A fresh component holds the defaults a file that leaves a field out gets.
        std::unique_ptr<Component> fresh = type->create ? type->create() : nullptr;
        for (const FieldDesc& field : type->fields) {
            // The reset must come before show, which prints the value the field holds at that
            // moment. A type that cannot be created has its fields listed without defaults.
            if (fresh && field.reset) field.reset(*fresh);
            out << "  " << field.name << ": " << field.kind;
            if (fresh && field.show) out << " = " << field.show(*fresh, registry);
            out << "\n";
        }
    }
    return 0;
}

}  // namespace vb
