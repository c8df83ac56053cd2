/*
 * Finds an identifier for the running executable by walking the ELF notes that the loader mapped
 * into memory. buildId hands a string to dl_iterate_phdr, whose callback fills it with hex digits
 * or leaves it empty, and an empty result falls back to the version.
 */
#include "app/BuildId.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

#ifndef VB_VERSION
#define VB_VERSION "unknown"
#endif

namespace vb {

namespace {

// Rounds up to a multiple of 4, the padding of a note's name and descriptor: 5 becomes 8, 4 stays
// 4.
constexpr size_t align4(size_t n) {
    return (n + 3) & ~size_t(3);
}

// The NT_GNU_BUILD_ID note of the main program, the first object dl_iterate_phdr reports.
int findNote(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        size_t left = ph.p_memsz;
        while (left >= sizeof(ElfW(Nhdr))) {
            ElfW(Nhdr) note;
            // Copied out rather than read through a cast pointer, which would rely on alignment
            // and aliasing.
            std::memcpy(&note, at, sizeof note);
            // A 12-byte header, the 4-byte name and a 20-byte id make 36 bytes.
            size_t size = sizeof note + align4(note.n_namesz) + align4(note.n_descsz);
            // A note that claims more than the segment has left ends the walk of this segment
            // before its name or id is read.
            if (size > left) break;
            const unsigned char* name = at + sizeof note;
            // The name's length of 4 counts the terminating zero, which memcmp compares too.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                const unsigned char* desc = name + align4(note.n_namesz);
                char hex[3];
                for (size_t b = 0; b < note.n_descsz; ++b) {
                    std::snprintf(hex, sizeof hex, "%02x", desc[b]);
                    id += hex;
                }
                // A nonzero result stops dl_iterate_phdr, so no shared library is visited.
                return 1;
            }
            at += size;
            left -= size;
        }
    }
    return 1;  // only the main program counts
}

}  // namespace

std::string buildId() {
    // Worked out on the first call and kept; later calls copy the same string.
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(findNote, &found);
        return found.empty() ? std::string(VB_VERSION) + "-unknown" : found;
    }();
    return id;
}

}  // namespace vb
