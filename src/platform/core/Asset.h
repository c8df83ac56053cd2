/*
 * Loads files below a root directory into shared read-only objects and hands out small handles to
 * them. A load checks the path text, looks in the cache, checks that the file exists, then lets
 * the asset type build the value, which is stored under its type and path. Handles share ownership
 * with the cache, so a value lives until both have let go of it. One mutex guards the map, but it
 * is not held while an asset type's loader runs.
 */
#pragma once
// Shared, immutable assets loaded from files under assets/, owned by the engine's asset cache.
// An asset type T supplies:
//   static std::shared_ptr<const T> loadAsset(const AssetRequest& request, std::string& error);
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace vb {

class AssetCache;

struct AssetRequest {
    std::string path;            // as written, relative to assets/
    std::filesystem::path file;  // on disk
    AssetCache& cache;
};

template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> value, std::string path)
        : value_(std::move(value)), path_(std::move(path)) {}
    const T* get() const { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    const T& operator*() const { return *value_; }
    explicit operator bool() const { return bool(value_); }
    const std::string& path() const { return path_; }
    // Compares identity, not path or content: two empty handles are equal, while a handle held
    // across clear() differs from one loaded afterwards.
    bool operator==(const Asset& o) const { return value_ == o.value_; }

private:
    std::shared_ptr<const T> value_;
    std::string path_;
};

class AssetCache {
public:
    explicit AssetCache(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // Asset paths are relative to assets/: no absolute paths, no ".." components.
    static bool isSafePath(std::string_view path, std::string& why);

    template <class T>
    Asset<T> load(std::string_view path, std::string& error) {
        if (!isSafePath(path, error)) return {};
        std::string key(path);
        {
            std::lock_guard lock(mutex_);
            auto it = cache_.find({typeid(T), key});
            // The type is part of the key, so this cast goes back to the type that was stored, and
            // one path can be cached as both a Texture and a Sprite.
            if (it != cache_.end()) return Asset<T>(std::static_pointer_cast<const T>(it->second), key);
        }
        // The lock is released by now because loadAsset receives this cache and can load further
        // assets through it; std::mutex is not recursive, so holding it would deadlock.
        AssetRequest request{key, root_ / key, *this};
        if (!std::filesystem::is_regular_file(request.file)) {
            error = "missing asset \"" + key + "\"";
            return {};
        }
        std::shared_ptr<const T> value = T::loadAsset(request, error);
        if (!value) {
            if (error.empty()) error = "cannot load asset \"" + key + "\"";
            return {};
        }
        std::lock_guard lock(mutex_);
        // Reached only on success, so a path that failed is tried afresh by the next load.
        cache_[{typeid(T), key}] = value;
        return Asset<T>(value, key);
    }
    template <class T>
    Asset<T> load(std::string_view path) {
        std::string ignored;
        return load<T>(path, ignored);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        cache_.clear();
    }

private:
    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

// Assets that are only a file the platform reads itself when it needs it (textures, sprites, fonts).
struct FileAsset {
    std::filesystem::path file;
    static std::shared_ptr<const FileAsset> loadAsset(const AssetRequest& r, std::string&) {
        return std::make_shared<FileAsset>(FileAsset{r.file});
    }
};
struct Texture : FileAsset {
    static std::shared_ptr<const Texture> loadAsset(const AssetRequest& r, std::string&) {
        // The inner braces fill the FileAsset base. The type needs its own loadAsset because the
        // inherited one returns a FileAsset pointer, which does not convert to a Texture pointer.
        return std::make_shared<Texture>(Texture{{r.file}});
    }
};
struct Sprite : FileAsset {
    static std::shared_ptr<const Sprite> loadAsset(const AssetRequest& r, std::string&) {
        return std::make_shared<Sprite>(Sprite{{r.file}});
    }
};
struct Font : FileAsset {
    static std::shared_ptr<const Font> loadAsset(const AssetRequest& r, std::string&) {
        return std::make_shared<Font>(Font{{r.file}});
    }
};

}  // namespace vb
