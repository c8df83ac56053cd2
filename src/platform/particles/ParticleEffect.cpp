/*
 * Turns a named JSON file into a ParticleEffect. A name passes through pathOf into an asset path,
 * the cache loads that path, and loadAsset parses the file and fills the record through the fields
 * bound in describe. Each stage reports failure by an empty result and a reason in the caller's
 * string, and nothing is logged here.
 */
#include "platform/particles/ParticleEffect.h"

#include <fstream>

#include "platform/core/LoadContext.h"
#include "platform/core/Registry.h"

namespace vb {

// The quoted keys are the file format: renaming one makes existing effect files fail, since an
// unknown key is refused.
void ParticleEffect::describe(RecordInfo<ParticleEffect>& r) {
    r.field("duration", &ParticleEffect::duration)
        .field("rate", &ParticleEffect::rate)
        .field("burst", &ParticleEffect::burst)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("lifetimeVariation", &ParticleEffect::lifetimeVariation)
        .field("speed", &ParticleEffect::speed)
        .field("speedVariation", &ParticleEffect::speedVariation)
        .field("spread", &ParticleEffect::spread)
        .field("size", &ParticleEffect::size)
        .field("endSize", &ParticleEffect::endSize)
        .field("color", &ParticleEffect::color)
        .field("endColor", &ParticleEffect::endColor)
        .field("gravity", &ParticleEffect::gravity)
        .field("drag", &ParticleEffect::drag)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("additive", &ParticleEffect::additive)
        .field("texture", &ParticleEffect::texture);
}

namespace {

// An effect file has no entities; only plain values and asset paths are read from it.
class EffectContext : public LoadContext {
public:
    EffectContext(Registry& registry, AssetCache& assets) : LoadContext(registry, assets) {}
    bool hasEntity(std::string_view) const override { return false; }
    std::vector<const TypeDesc*> componentTypes(std::string_view) const override { return {}; }
    Entity* entity(std::string_view) const override { return nullptr; }
};

}  // namespace

std::shared_ptr<const ParticleEffect> ParticleEffect::loadAsset(const AssetRequest& request,
                                                                std::string& error) {
    std::ifstream in(request.file);
    // The last argument turns parse exceptions off, so malformed text, or a file that can't be
    // read, comes back as a discarded value.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = request.path + ": not valid JSON";
        return nullptr;
    }
    Registry registry;  // no enums or components are named in an effect
    EffectContext context(registry, request.cache);
    // Starts from the defaults in the struct, which is how an omitted key keeps its value.
    auto effect = std::make_shared<ParticleEffect>();
    // On failure the partly filled effect is dropped, so callers get a complete one or null.
    if (!codec::read(doc, *effect, context)) {
        error = request.path + ": " + context.error;
        return nullptr;
    }
    return effect;
}

std::string ParticleEffect::pathOf(std::string_view name, std::string& why) {
    bool plain = !name.empty();
    // The cast matters because isalnum is undefined for negative char values. Dots and slashes
    // fail the test, so a name can't lead out of the particles folder.
    for (char c : name)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    if (!plain) {
        why = "\"" + std::string(name) + "\" is not an effect name (letters, digits, _ and - only)";
        return {};
    }
    return "particles/" + std::string(name) + ".json";
}

Asset<ParticleEffect> ParticleEffect::find(AssetCache& cache, std::string_view name, std::string& error) {
    std::string path = pathOf(name, error);
    if (path.empty()) return {};
    return cache.load<ParticleEffect>(path, error);
}

}  // namespace vb
