/*
 * Reads glTF models from fixtures and from a scratch folder, checking both the converted result
 * and the refusals. One test follows a good file through to vertices, winding, texture rows and
 * colour. The others expect a false return together with an error text that names the cause, and
 * one of them writes its own small models to try out which buffer files may be named.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Model.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

TEST(Model, GltfMeshesComeInTheGameFrameWithTheirMaterial) {
    Model model;
    std::string error;
    ASSERT_TRUE(Model::read(TestWorld::sourceDir() / "tests/fixtures/render_sign.gltf", model, error))
        << error;
    const Mesh& mesh = model.mesh;
    ASSERT_EQ(mesh.vertices().size(), 4u);
    ASSERT_EQ(mesh.indices().size(), 6u);
    // The file's +Z towards the viewer is the game's -Z; its node moved it 2 towards the viewer.
    for (const Vertex& v : mesh.vertices()) {
        EXPECT_FLOAT_EQ(v.position.z, -2.0f);
        EXPECT_FLOAT_EQ(v.normal.z, -1.0f);
    }
    const auto& vs = mesh.vertices();
    const auto& is = mesh.indices();
    // The edge cross product must lie on the normal's side. Mirroring z turns the winding round,
    // so a reader that flipped positions without reordering the indices would fail here.
    for (size_t t = 0; t < is.size(); t += 3) {
        Vec3 cross = glm::cross(vs[is[t + 1]].position - vs[is[t]].position,
                                vs[is[t + 2]].position - vs[is[t]].position);
        EXPECT_GT(glm::dot(cross, vs[is[t]].normal), 0.0f);
    }
    // Texture rows and v both flip, so the picture's top (red) still meets the mesh's top.
    for (const Vertex& v : vs) {
        if (v.position.y > 0) {
            EXPECT_FLOAT_EQ(v.uv.y, 1.0f);
        }
    }
    ASSERT_FALSE(model.baseTexture.empty());
    // Pixels read as RGBA, and row 0 is the picture's bottom: blue sits there and red in row 1,
    // where v reaches 1.
    EXPECT_EQ(model.baseTexture.at(0, 1), 0xFF0000FFu);
    EXPECT_EQ(model.baseTexture.at(0, 0), 0x0000FFFFu);
    EXPECT_FLOAT_EQ(model.baseColor.r, 0.5f);
}

TEST(Model, BrokenFilesSayWhatIsWrong) {
    struct Case {
        const char* file;
        const char* why;
    };
    // An empty why is found in any string, so those two cases ask just for a failure with some
    // message, while the first must mention the indices.
    const Case cases[] = {{"tests/fixtures/render_broken.gltf", "indices"},
                          {"tests/fixtures/render_smoke.json", ""},
                          {"tests/fixtures/no_such_model.glb", ""}};
    for (const Case& c : cases) {
        Model model;
        std::string error;
        EXPECT_FALSE(Model::read(TestWorld::sourceDir() / c.file, model, error)) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    TestWorld world;
    std::string error;
    EXPECT_FALSE(world.engine().assets().load<Model>("models/none.glb", error));
    EXPECT_NE(error.find("models/none.glb"), std::string::npos);
}

TEST(Model, FilesAModelNamesFollowTheAssetRules) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("velbrook-model-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    std::ofstream(dir / "outside.bin") << "abcd";
    std::ofstream(dir / "models" / "inside.bin") << "abcd";
    // Opening a fifo for reading blocks until a writer comes, so a reader that skipped the file
    // type check would hang here.
    ASSERT_EQ(::mkfifo((dir / "models" / "fifo.bin").c_str(), 0600), 0);
    std::ofstream(dir / "models" / "big.bin").put(0);
    std::filesystem::resize_file(dir / "models" / "big.bin", Model::kMaxFileBytes + 1);  // sparse
    struct Case {
        std::string uri, why;
    };
    // The files behind the first two cases do exist, so the refusal comes from where they lie. The
    // last uri is a plain file name with shell syntax in it; a shell would run the touch and leave
    // inside.bin as the name.
    const Case cases[] = {{"../outside.bin", "outside the assets folder"},
                          {(dir / "outside.bin").string(), "not found"},
                          {"fifo.bin", "not a regular file"},
                          {"big.bin", "larger than 64 MiB"},
                          {"$(touch pwned)inside.bin", "not found"}};
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the model is complete on
        // disk before read() opens it.
        std::ofstream(dir / "models" / "m.gltf") << R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")"
                                                 << c.uri << R"(", "byteLength": 4}]})";
        Model model;
        std::string error;
        EXPECT_FALSE(Model::read(dir / "models" / "m.gltf", model, error, dir / "models")) << c.uri;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.uri << ": " << error;
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(dir);
}
