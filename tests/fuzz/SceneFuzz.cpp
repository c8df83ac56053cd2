// Feeds arbitrary bytes to the scene and template reader with every component type of the game
// registered: it must answer with a line or a document, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Registrations.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/testing/FieldProbe.h"
#include "platform/testing/TestWorld.h"

namespace {

vb::TestWorld& world() {
    auto registrations = vb::allRegistrations();
    registrations.push_back(vb::registerFieldProbe);
    static auto* w =
        new vb::TestWorld(registrations, 1, vb::TestWorld::sourceDir() / "tests" / "fixtures" / "assets");
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vb::Engine& engine = world().engine();
    vb::SceneDoc doc;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (vb::SceneFile::parse(text, "fuzz.json", engine, doc, error)) {
        // A document that passed its checks must also build.
        vb::SceneBuilder::build(engine, doc);
        engine.unloadScene();
    }
    return 0;
}
