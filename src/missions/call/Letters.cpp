/*
 * Cuts UTF-8 text into one view per character, taking the length from the lead byte and checking
 * the bytes after it. The views point into the caller's text, which must outlive them.
 */
#include "missions/call/Letters.h"

namespace missionui {

namespace {

size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or an impossible lead counts as one byte, so the loop always
    // advances.
    return 1;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string_view> letters(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        if (i + length > text.size()) length = 1;
        // The bytes C2 A3 stay together as one letter; C2 41 falls back to length 1, which also
        // ends this loop, and 41 is then read by itself.
        for (size_t k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k]))) length = 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace missionui
