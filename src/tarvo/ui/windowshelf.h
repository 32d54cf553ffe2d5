#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

// The windows the main window makes on first use, one of each type, and
// their one owner: the first call of get() makes the window with the
// caller's factory, later calls hand out the same one. The start-up makes
// none of them. The shelf owns them whatever their Qt parent (a parent only
// places a window and finds it), and takes them down newest first when it is
// cleared or goes, which the main window does before its own children go.
class WindowShelf {
public:
    WindowShelf() = default;
    WindowShelf(const WindowShelf&) = delete;
    WindowShelf& operator=(const WindowShelf&) = delete;
    ~WindowShelf() { clear(); }

    // The T on the shelf; made by `make` (returning std::unique_ptr<T>) when
    // there is none yet. A factory that makes nothing leaves the shelf as it was.
    template <class T, class Make> T* get(Make&& make)
    {
        if (T* existing = find<T>())
            return existing;
        std::unique_ptr<T> made = std::forward<Make>(make)();
        T* window = made.get();
        if (window)
            items_.push_back(
                {typeid(T), Owned(made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return window;
    }

    // The T on the shelf, or null when none has been made: closing asks only
    // the windows that exist.
    template <class T> T* find() const
    {
        for (const Item& item : items_)
            if (item.type == typeid(T))
                return static_cast<T*>(item.object.get());
        return nullptr;
    }

    // Takes the windows down, newest first. Each is off the shelf before it
    // is destroyed, so what its destructor asks of the shelf is answered.
    void clear()
    {
        while (!items_.empty()) {
            Owned last = std::move(items_.back().object);
            items_.pop_back();
        }
    }

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Item {
        std::type_index type;
        Owned object;
    };
    std::vector<Item> items_; // in the order they were made
};
