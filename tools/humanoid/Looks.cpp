// The cast: the characters sold in the store, the people on the street, gangsters, police and the
// fighters of the arena levels.
#include "Body.h"

namespace humanoid {

namespace {

// Fills in identity only; the other fields keep Look's defaults until colours() and the dressing
// lambda set them. The animator is passed as a bare stem, so "player" becomes
// "animators/player.json".
Look look(std::string file, std::string name, std::string animator) {
    Look l;
    l.file = std::move(file);
    l.name = std::move(name);
    l.animator = "animators/" + std::move(animator) + ".json";
    return l;
}

// Takes the look by value and hands it back, so it can wrap a look() call in one expression. All
// six colours are plain strings, so the compiler cannot catch two that are swapped: the order is
// skin, hair, shirt, trousers, shoes, accent.
Look colours(Look l, std::string skin, std::string hair, std::string shirt, std::string trousers,
             std::string shoes, std::string accent) {
    l.skin = std::move(skin);
    l.hair = std::move(hair);
    l.shirt = std::move(shirt);
    l.trousers = std::move(trousers);
    l.shoes = std::move(shoes);
    l.accent = std::move(accent);
    return l;
}

// Builds the cast in list order. An entry gets its identity from look(), its palette from
// colours() and the rest from a small lambda, so a field the lambda leaves out, such as Rex's
// hairStyle, stays at its default.
std::vector<Look> makeLooks() {
    std::vector<Look> all;
    // The lambda edits the local look by reference, which has to happen before the move into the
    // vector empties it. The parameter is auto&& because each lambda has a type of its own.
    auto add = [&](Look l, auto&& dress) {
        dress(l);
        all.push_back(std::move(l));
    };
    // Store characters, in store order: Rex, Nova, Kade.
    add(colours(look("rex.json", "Rex", "player"), "#C68E62", "#2A1B12", "#C8453A", "#2F3A4F", "#1E1E1E",
                "#C8453A"),
        [](Look& l) {
            l.accessory = Accessory::Cap;
            l.shirtTexture = "textures/characters/rex_shirt.png";
        });
    add(colours(look("nova.json", "Nova", "player"), "#E2B48C", "#E8D27A", "#2E6FD8", "#22262E", "#F0F0F0",
                "#151A22"),
        [](Look& l) {
            l.slim = true;
            l.hairStyle = Hair::Bun;
            l.accessory = Accessory::Glasses;
            l.shirtTexture = "textures/characters/nova_shirt.png";
        });
    add(colours(look("kade.json", "Kade", "player"), "#8D5A3B", "#141414", "#3BAA4B", "#5A4632", "#3A2A1E",
                "#6B4A2A"),
        [](Look& l) {
            l.hairStyle = Hair::Bald;
            l.accessory = Accessory::Hat;
            l.shirtTexture = "textures/characters/kade_shirt.png";
        });
    // The player's body: dressed at run time with a store character's shirt texture and accessory.
    add(colours(look("player.json", "Player Body", "player"), "#C68E62", "#2A1B12", "#C8453A", "#2F3A4F",
                "#1E1E1E", "#C8453A"),
        [](Look& l) {
            l.shirtTexture = "textures/characters/rex_shirt.png";
            // No single accessory is set here; three are listed by name instead. They match what
            // Rex, Nova and Kade wear above, so giving one of them another accessory means
            // changing this list and the hero's as well.
            l.spareAccessories = {{"RexAccessory", Accessory::Cap},
                                  {"NovaAccessory", Accessory::Glasses},
                                  {"KadeAccessory", Accessory::Hat}};
        });

    // Pedestrians.
    add(colours(look("pedestrian_suit.json", "Pedestrian", "pedestrian"), "#E0AC88", "#3B2A20", "#5B6270",
                "#4A505C", "#2A1E18", "#1E2430"),
        [](Look& l) { l.accessory = Accessory::Glasses; });
    // The pedestrians share a display name and animator, so the file name tells them apart.
    // pedestriangen.cpp lists the same stems, such as pedestrian_dress, and stops if one has no
    // file under templates/characters, so a rename here must be made there too.
    add(colours(look("pedestrian_dress.json", "Pedestrian", "pedestrian"), "#B9825A", "#1E1410", "#B03A6E",
                "#B03A6E", "#5A2A3A", "#E0C080"),
        [](Look& l) {
            l.slim = true;
            l.hairStyle = Hair::Long;
            l.legs = Legs::Skirt;
            l.shortSleeves = true;
            l.accessory = Accessory::Bag;
        });
    add(colours(look("pedestrian_casual.json", "Pedestrian", "pedestrian"), "#D49A6A", "#6A4A2A", "#E8E2D0",
                "#34527A", "#B8B8B8", "#2E8A5A"),
        [](Look& l) {
            l.shortSleeves = true;
            l.accessory = Accessory::Cap;
        });
    add(colours(look("pedestrian_jogger.json", "Pedestrian", "pedestrian"), "#F0C8A8", "#A0522D", "#F2A33A",
                "#2A2A30", "#E04848", "#F2A33A"),
        [](Look& l) {
            l.slim = true;
            l.hairStyle = Hair::Bun;
            l.legs = Legs::Shorts;
            l.shortSleeves = true;
        });
    add(colours(look("pedestrian_elder.json", "Pedestrian", "pedestrian"), "#E8BE9C", "#D8D8D8", "#7A6A4A",
                "#6E6456", "#3A2E22", "#4A3E30"),
        [](Look& l) { l.accessory = Accessory::Hat; });
    add(colours(look("pedestrian_office.json", "Pedestrian", "pedestrian"), "#7A4E34", "#0E0A08", "#F4F0E8",
                "#2C3550", "#101010", "#2C3550"),
        [](Look& l) {
            l.slim = true;
            l.hairStyle = Hair::Long;
            l.accessory = Accessory::Glasses;
        });
    add(colours(look("pedestrian_student.json", "Pedestrian", "pedestrian"), "#C08A64", "#241812", "#4E8A3A",
                "#7A7A80", "#F0F0F0", "#D8B02A"),
        [](Look& l) { l.accessory = Accessory::Bag; });

    // Gangsters and police.
    add(colours(look("gangster_leather.json", "Gangster", "gangster"), "#C4906A", "#101010", "#1A1A1E",
                "#26262C", "#0C0C0C", "#8A1E1E"),
        [](Look& l) { l.accessory = Accessory::Glasses; });
    add(colours(look("gangster_vest.json", "Gangster", "gangster"), "#8E5E40", "#1A120C", "#6E1E2A",
                "#3A3A40", "#1A1A1A", "#6E1E2A"),
        [](Look& l) {
            l.shortSleeves = true;
            l.accessory = Accessory::Cap;
        });
    add(colours(look("police_officer.json", "Police", "police"), "#D8A47E", "#2A1C12", "#24407A", "#1A2440",
                "#0E0E0E", "#1A2440"),
        [](Look& l) { l.accessory = Accessory::PoliceCap; });
    // Shirt, trousers, shoes and accent repeat the other officer's values, so a change of uniform
    // has to be made in both entries.
    add(colours(look("police_officer_f.json", "Police", "police"), "#A06A48", "#160E0A", "#24407A", "#1A2440",
                "#0E0E0E", "#1A2440"),
        [](Look& l) {
            l.slim = true;
            l.hairStyle = Hair::Bun;
            l.accessory = Accessory::PoliceCap;
        });

    // The arena fighters.
    add(colours(look("melee_enemy.json", "Venom Fighter", "melee_enemy"), "#B08060", "#0A0A0A", "#3A1E5A",
                "#1E1430", "#0A0A0A", "#7A2AB0"),
        [](Look& l) {
            l.hairStyle = Hair::Bald;
            l.accessory = Accessory::Mask;
        });
    // Repeats the player body's colours, shirt texture and spare accessories under another file,
    // name and animator. Nothing ties the two entries together, so an edit to one must be copied
    // by hand to keep them equal.
    add(colours(look("hero.json", "Hero Body", "hero"), "#C68E62", "#2A1B12", "#C8453A", "#2F3A4F", "#1E1E1E",
                "#C8453A"),
        [](Look& l) {
            l.shirtTexture = "textures/characters/rex_shirt.png";
            l.spareAccessories = {{"RexAccessory", Accessory::Cap},
                                  {"NovaAccessory", Accessory::Glasses},
                                  {"KadeAccessory", Accessory::Hat}};
        });
    return all;
}

}  // namespace

// The list is built on the first call and kept until the program ends; C++ runs that
// initialisation once even if threads race for it. Later calls return the same vector, so
// references to its entries stay valid.
const std::vector<Look>& looks() {
    static const std::vector<Look> all = makeLooks();
    return all;
}

}  // namespace humanoid
