/*
 * Tests the two questions a replay asks of its recording. One test puts a run's identity against
 * the recording's and reads the refusal line. The other feeds check() a world whose state matches,
 * then no longer matches, the recorded checksums. ReplayCheck keeps a reference to the recording,
 * so each test declares the recording first and lets it outlive the check.
 */
#include "app/ReplayCheck.h"

#include <gtest/gtest.h>

#include "app/StateChecksum.h"
#include "platform/testing/TestWorld.h"

namespace {

using vb::InputScript;
using vb::ReplayCheck;
using vb::RunIdentity;

TEST(ReplayCheck, ARecordingIsRefusedByARunThatCannotPlayItTheSame) {
    InputScript::Recorded recorded{"aa11", 0.02, 7, "Gameplay", {}, {}};
    ReplayCheck check(recorded, "r.jsonl");
    EXPECT_EQ(check.refusal({"aa11", 0.02, 7, "Gameplay"}), "");
    struct Case {
        RunIdentity run;
        const char* line;
    };
    // Each case changes one field from the run accepted above, so each expected line shows the
    // message of that field alone.
    const Case cases[] = {
        {{"bb22", 0.02, 7, "Gameplay"},
         "r.jsonl: recorded by build aa11, this is build bb22; only the build that recorded a session "
         "replays it"},
        {{"aa11", 0.01, 7, "Gameplay"},
         "r.jsonl: recorded at a frame time of 0.02 s, this run steps 0.01 s (replay it with --dt 0.02)"},
        {{"aa11", 0.02, 8, "Gameplay"},
         "r.jsonl: recorded with seed 7, this run has seed 8 (replay it with --seed 7)"},
        {{"aa11", 0.02, 7, "Boot"},
         "r.jsonl: recorded from scene \"Gameplay\", this run starts in \"Boot\" (replay it with --scene "
         "Gameplay)"},
    };
    for (const Case& c : cases) EXPECT_EQ(check.refusal(c.run), c.line);
}

TEST(ReplayCheck, TheFirstChecksumThatDiffersNamesItsFrameAndTheLastThatMatched) {
    vb::TestWorld world;
    vb::Entity& box = world.engine().createEntity("Box");
    std::string before = vb::checksumText(vb::stateChecksum(world.engine()));
    // The smallest move there is still changes the sum.
    box.transform().localPosition(vb::Vec3(std::nextafter(0.0f, 1.0f), 0.0f, 0.0f));
    std::string moved = vb::checksumText(vb::stateChecksum(world.engine()));
    ASSERT_NE(before, moved);

    // The world is never stepped, so the one sum taken after the move serves as the recorded state
    // of all three frames.
    InputScript::Recorded recorded{"aa11", 0.02, 7, "Gameplay", {{29, moved}, {59, moved}, {89, moved}}, 90};
    ReplayCheck check(recorded, "r.jsonl");
    EXPECT_TRUE(check.check(10, world.engine()));  // no checksum kept there
    EXPECT_TRUE(check.check(29, world.engine()));
    // Back at zero the box gives the sum held in before, which lets the expected line be built
    // from the two known texts.
    box.transform().localPosition(vb::Vec3(0.0f));
    EXPECT_FALSE(check.check(59, world.engine()));
    EXPECT_EQ(check.line(), "r.jsonl: the replay went its own way at frame 59 (state " + before +
                                ", recorded " + moved + "); it matched at frame 29");
}

}  // namespace
