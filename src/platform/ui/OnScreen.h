#pragma once

#include <algorithm>
#include <vector>

// The objects of one kind that are on screen, oldest first, so that the application (and tests)
// can reach an open alert or panel. Each object adds itself when it shows and removes itself when
// it ends or is destroyed. Main thread only.
template <typename T> class OnScreen {
public:
    static std::vector<T *> all() { return list(); }
    static void add(T *object) { list().push_back(object); }
    static void remove(T *object) {
        auto &objects = list();
        objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    }

private:
    static std::vector<T *> &list() {
        static std::vector<T *> objects;
        return objects;
    }
};
