#pragma once

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <vector>

// Objects seen before, held weakly: answers whether an object is new, for work to be done once
// per object (an observation, a connection). A destroyed object is forgotten, so a later object
// at the same address counts as new.
class WeakObjectSet {
public:
    // Adds `object`; true when it was not in the set.
    bool insert(QObject *object) {
        m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
        if (!object || std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end())
            return false;
        m_objects.emplace_back(object);
        return true;
    }

private:
    std::vector<QPointer<QObject>> m_objects;
};
