/*
 * Keeps raw pointers and deletes their objects from the back, on clear and on destruction, so an
 * item must come from new and have no other owner.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "liba/Nocopy.h"

// Controls owned by a panel, deleted last first.
template <class T>
class OwnedVector : liba::Nocopy {
public:
    ~OwnedVector() { clear(); }
    void push_back(T* item) { items_.push_back(item); }
    void clear() {
        while (!items_.empty()) {
            // The pointer leaves the vector only after its object's destructor has run.
            delete items_.back();
            items_.pop_back();
        }
    }
    std::size_t size() const { return items_.size(); }
    T* operator[](std::size_t i) const { return items_[i]; }
    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};
