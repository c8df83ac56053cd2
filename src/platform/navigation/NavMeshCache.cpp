/*
 * Turns a built mesh into one flat byte image and back, and derives the key that ties that image
 * to its input. hash yields the key, fileFor makes a path of it, and load and save take both, so a
 * caller hands the same key to each. The image is the magic, the key, the header fields and the
 * tiles, closed by a checksum of all that precedes it. Numbers are stored as raw memory, so the
 * calls on Reader and Writer have to match in order and type.
 */
#include "platform/navigation/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vb {

namespace {

constexpr char kMagic[8] = {'V', 'B', 'N', 'A', 'V', 'M', '0', '1'};
constexpr uint32_t kFormatVersion = 1;
constexpr uint64_t kMaxTileBytes = 64u << 20;

struct Fnv {
    uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's memory as it is, padding included, so it suits plain types without gaps.
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof(v));
    }
};

class Writer {
public:
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof(v));
    }
    void bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        out.insert(out.end(), p, p + size);
    }
    std::vector<unsigned char> out;
};

// A read that does not fit returns false and leaves both the destination and the position as they
// were.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : p_(data), end_(data + size) {}
    template <class T>
    bool pod(T& v) {
        return bytes(&v, sizeof(v));
    }
    bool bytes(void* dest, size_t size) {
        // Compares with what is left rather than forming p_ + size, which could run past the
        // buffer for a huge size.
        if (static_cast<size_t>(end_ - p_) < size) return false;
        std::memcpy(dest, p_, size);
        p_ += size;
        return true;
    }
    size_t left() const { return static_cast<size_t>(end_ - p_); }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

uint64_t checksum(const unsigned char* data, size_t size) {
    Fnv f;
    f.bytes(data, size);
    return f.value;
}

}  // namespace

uint64_t NavMeshCache::hash(const NavMeshInput& input, const NavMeshBuildSettings& s) {
    Fnv f;
    // Being part of the key, a new version number also gives every mesh a new file name.
    f.pod(kFormatVersion);
    // Settings are listed by hand, so a new one affects the key only once added here. threads is
    // left out: changing it still finds the same file.
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        f.pod(v);
    f.pod(s.tileSize);
    // The count goes in before the data, so values cannot move from one list to the next and still
    // give the same byte stream.
    f.pod(input.vertices.size());
    f.bytes(input.vertices.data(), input.vertices.size() * sizeof(float));
    f.pod(input.triangles.size());
    f.bytes(input.triangles.data(), input.triangles.size() * sizeof(int));
    f.bytes(input.areas.data(), input.areas.size());
    return f.value;
}

std::filesystem::path NavMeshCache::fileFor(const std::filesystem::path& dataDir, uint64_t hash) {
    char name[32];
    // Padded to 16 digits: a hash of 0x1f gives 000000000000001f.navmesh, 24 characters that fit
    // the buffer with their terminator.
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(hash));
    return dataDir / "navmesh" / name;
}

NavMeshCache::Load NavMeshCache::load(const std::filesystem::path& file, uint64_t hash, NavMeshData& out,
                                      std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Load::Missing;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto damaged = [&](const char* what) {
        why = what;
        return Load::Damaged;
    };
    if (!in.good() && !in.eof()) return damaged("cannot be read");
    // The least is 8 + 16 = 24 bytes; with fewer than 8 the subtraction below would wrap around.
    if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t) * 2) return damaged("is too short");
    const size_t body = bytes.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof(stored));
    if (stored != checksum(bytes.data(), body)) return damaged("fails its checksum");

    Reader r(bytes.data(), body);
    char magic[8];
    uint64_t fileHash = 0;
    uint32_t tileCount = 0;
    // Filled apart from out, which therefore stays untouched unless the result is Loaded.
    NavMeshData data;
    if (!r.bytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
        return damaged("is not a navigation mesh");
    if (!r.pod(fileHash) || fileHash != hash) return damaged("belongs to other geometry");
    // maxTiles is tested for being positive before the cast, as a negative value would become a
    // huge unsigned limit.
    if (!r.bytes(data.origin, sizeof(data.origin)) || !r.pod(data.tileWidth) || !r.pod(data.maxTiles) ||
        !r.pod(data.maxPolys) || !r.pod(tileCount) || data.maxTiles <= 0 ||
        tileCount > uint32_t(data.maxTiles))
        return damaged("has a bad header");
    for (uint32_t i = 0; i < tileCount; ++i) {
        NavMeshData::Tile tile;
        uint64_t size = 0;
        // The size is held against the bytes left before the resize, so a wrong number cannot
        // cause a large allocation and the read below always fits.
        if (!r.pod(tile.x) || !r.pod(tile.z) || !r.pod(size) || size == 0 || size > kMaxTileBytes ||
            size > r.left())
            return damaged("has a bad tile");
        tile.data.resize(size);
        r.bytes(tile.data.data(), size);
        data.tiles.push_back(std::move(tile));
    }
    if (r.left() != 0) return damaged("has trailing bytes");
    out = std::move(data);
    return Load::Loaded;
}

bool NavMeshCache::save(const std::filesystem::path& file, uint64_t hash, const NavMeshData& data,
                        std::string& why) {
    Writer w;
    w.bytes(kMagic, sizeof(kMagic));
    w.pod(hash);
    w.bytes(data.origin, sizeof(data.origin));
    w.pod(data.tileWidth);
    w.pod(data.maxTiles);
    w.pod(data.maxPolys);
    w.pod(static_cast<uint32_t>(data.tiles.size()));
    for (const NavMeshData::Tile& tile : data.tiles) {
        w.pod(tile.x);
        w.pod(tile.z);
        w.pod(static_cast<uint64_t>(tile.data.size()));
        w.bytes(tile.data.data(), tile.data.size());
    }
    // The argument is computed before pod appends it, so the checksum covers everything except
    // itself, just what load takes as body.
    w.pod(checksum(w.out.data(), w.out.size()));

    std::error_code ec;
    // An error here is not reported by itself; opening the temporary file then fails and gives the
    // reason.
    std::filesystem::create_directories(file.parent_path(), ec);
    auto temporary = file;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.out.data()), static_cast<std::streamsize>(w.out.size()));
        if (!out.good()) {
            why = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    // Replaces a file already there, which is how a damaged one gives way to a new one. Both names
    // share a folder, so the move stays on one file system.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        why = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace vb
