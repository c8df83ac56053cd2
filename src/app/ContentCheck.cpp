#include "app/ContentCheck.h"

#include <cstdio>
#include <ostream>

#include "app/CommandLine.h"
#include "app/Registrations.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeDesc.h"
#include "platform/scene/SceneFile.h"

namespace vb {

int checkFiles(const CommandLine& cl, const std::filesystem::path& assetsDir) {
    EngineOptions options;
    options.assetsDir = assetsDir;
    options.dataDir = cl.dataDir;
    Engine engine(options, allRegistrations());
    int bad = 0;
    for (const auto& file : cl.check) {
        SceneDoc doc;
        std::string error;
        if (!SceneFile::read(file, file, engine, doc, error)) {
            std::printf("%s\n", error.c_str());
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}

int listTypes(std::ostream& out) {
    Registry registry;
    for (RegisterFn fn : allRegistrations()) fn(registry);
    for (const TypeDesc* type : registry.types()) {
        out << type->name << "\n";
        for (const FieldDesc& field : type->fields) out << "  " << field.name << ": " << field.kind << "\n";
    }
    return 0;
}

}  // namespace vb
