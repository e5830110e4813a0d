#pragma once

#include <map>

namespace skinner {

// A process-wide map from a description to a shared, reference-counted
// resource made from it. The map exists only while User objects exist: the
// handles of the resources each hold one. User-interface thread only.
template <class Key, class Rep>
class SharedCache {
public:
    struct Entry {
        int references = 0;
        Rep* rep = nullptr;
    };
    using Map = std::map<Key, Entry>;
    using Handle = typename Map::value_type*;

    class User {
    public:
        User() {
            if (users_++ == 0) map_ = new Map;
        }
        User(const User&) : User() {}
        User& operator=(const User&) { return *this; }
        ~User() {
            if (--users_ == 0) {
                delete map_;
                map_ = nullptr;
            }
        }
    };

    // Null while no user lives.
    static Map* map() { return map_; }

    // One more reference to the entry of the key, made when absent (a
    // resource that failed stays cached as it is).
    static Handle acquire(const Key& key) {
        auto found = map_->find(key);
        if (found == map_->end()) found = map_->emplace(key, Entry{0, new Rep(key)}).first;
        ++found->second.references;
        return &*found;
    }
    static void add_reference(Handle handle) {
        if (handle) ++handle->second.references;
    }
    // One fewer; the last frees the resource and erases the entry.
    static void release(Handle& handle) {
        if (!handle) return;
        if (--handle->second.references == 0) {
            delete handle->second.rep;
            map_->erase(handle->first);
        }
        handle = nullptr;
    }

private:
    inline static int users_ = 0;
    inline static Map* map_ = nullptr;
};

}
