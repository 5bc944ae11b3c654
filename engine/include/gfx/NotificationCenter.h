#pragma once
// Engine-wide immediate notifications: post() calls every observer of the name at once, in
// the order they were added, on the calling thread (the main thread in practice). Observers
// may add or remove observers from inside a delivery; one removed during a delivery is not
// called afterwards, one added is first called by the next post.

#include <functional>
#include <string>
#include <vector>

namespace gfx {

class Ref;

class NotificationCenter {
  public:
    using Observer = std::function<void(Ref* object)>;
    static NotificationCenter& instance();

    // `owner` identifies the observer for removal (usually the subscribing object).
    void addObserver(const void* owner, const std::string& name, Observer fn);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    void post(const std::string& name, Ref* object = nullptr);
    size_t observerCount(const std::string& name) const;

  private:
    struct Entry {
        const void* owner;
        std::string name;
        Observer fn;
        bool dead;
        unsigned long long id;
    };
    std::vector<Entry> entries_;
    int depth_ = 0;
    unsigned long long nextId_ = 0;
};

}  // namespace gfx
