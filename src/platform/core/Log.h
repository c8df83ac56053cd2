#pragma once
// Plain text lines, no levels: a warning is a line too. Tests capture them; headless runs print them.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class Log {
public:
    static void line(std::string_view text);
    static void echo(bool toStdout);
    static void mirror(std::FILE* file);  // also writes every line to this file; null stops it
    static const std::vector<std::string>& captured();
    static void clear();
    static bool contains(std::string_view fragment);
};

inline void log(std::string_view text) {
    Log::line(text);
}

}  // namespace vb
