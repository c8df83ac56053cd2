#pragma once
// A linked shader program. The sources are written once for both OpenGL 3.3 core and OpenGL ES 3; only
// the version line differs.
#include <string>
#include <string_view>

namespace vb {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's words in error.
    bool build(bool es, std::string_view name, std::string_view vertex, std::string_view fragment,
               std::string& error);
    unsigned id() const { return id_; }
    int uniform(const char* name) const;
    void use() const;

private:
    unsigned id_ = 0;
};

}  // namespace vb
