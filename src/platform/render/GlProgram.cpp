/*
 * Turns a vertex and a fragment source body into one linked program that the object owns and
 * deletes. build() compiles both stages through compile() and links them, and uniform() and use()
 * work on the id it leaves behind. Call build() successfully before either of them.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace vb {

namespace {

// Returns the shader, which the caller must delete, or 0 with the compiler's message in log. The
// version line must come first in the source, so it is put ahead of the body here.
unsigned compile(GLenum kind, bool es, std::string_view body, std::string& log) {
    std::string source = es ? "#version 300 es\n" : "#version 330 core\n";
    source += "precision highp float;\n";
    source += body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one char, so that an empty log still reads as an empty string.
    std::vector<char> words(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, words.data());
    log = words.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(bool es, std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, es, vertex, log);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, es, fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char text[1024] = {};
    glGetProgramInfoLog(id_, sizeof text, nullptr, text);
    error = std::string(name) + " shader: " + text;
    // Clearing the id keeps the destructor from deleting the program again.
    glDeleteProgram(id_);
    id_ = 0;
    return false;
}

int GlProgram::uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

}  // namespace vb
