// Resources loaded by path under data/resources/, cached, and released once nothing else holds them.
//
// A type becomes loadable by specialising ResourceLoader<T>:
//   template <> struct engine::ResourceLoader<Sprite> {
//       static std::shared_ptr<Sprite> load(const std::string& path);  // nullptr (and a logged error) if
//       missing
//   };
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

template <class T>
struct ResourceLoader;

// A text file loaded whole ("Story Script/Story Dialogue" finds "Story Script/Story Dialogue.csv").
struct TextAsset {
    std::string path;
    std::string text;
};

template <>
struct ResourceLoader<TextAsset> {
    static std::shared_ptr<TextAsset> load(const std::string& path);
};

class Resources {
  public:
    // How long the cache holds a resource: while something else holds it too, or for the cache's whole life
    // (what every scene reads, such as the text tables, is then read once rather than once a scene).
    enum class Keep { WhileUsed, ForRun };

    template <class T>
    std::shared_ptr<T> load(std::string_view path, Keep keep = Keep::WhileUsed) {
        Key key{typeid(T), std::string(path)};
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            std::shared_ptr<T> loaded = ResourceLoader<T>::load(key.path);
            if (!loaded) return nullptr;
            it = cache_.emplace(std::move(key), Entry{loaded}).first;
        }
        if (keep == Keep::ForRun) it->second.kept = true;
        return std::static_pointer_cast<T>(it->second.resource);
    }
    // Forgets every cached resource that nothing outside the cache holds and that is not kept for the run;
    // returns how many went.
    size_t unloadUnused();

    // The resources folder, and the file a resource path names: the path as given, or with one of the
    // extensions added.
    static std::filesystem::path root();
    static std::optional<std::filesystem::path> findFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions);

  private:
    struct Key {
        std::type_index type;
        std::string path;
        bool operator<(const Key& o) const { return type != o.type ? type < o.type : path < o.path; }
    };
    struct Entry {
        std::shared_ptr<void> resource;
        bool kept = false;
    };
    std::map<Key, Entry> cache_;
};

}  // namespace engine
