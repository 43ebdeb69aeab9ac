#pragma once
// A small ordered collection without repeated elements, kept in one list in insertion order. Adding an
// element that is there already, or removing one that is not, is logged and changes nothing.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {

template <class T>
class Set {
public:
    Set() = default;
    /// An empty set with room for `capacity` elements.
    explicit Set(std::size_t capacity) { _Array.reserve(capacity); }

    /// Appends the element unless an equal one is present ("Element already exists: ...").
    void Add(const T& element) {
        for (const T& e : _Array)
            if (e == element) {
                engine::Log::Error("Element already exists: " + Text(element));
                return;
            }
        _Array.push_back(element);
    }
    /// Removes the element at index; later ones move up a place.
    void RemoveAt(std::size_t index) { _Array.erase(_Array.begin() + static_cast<std::ptrdiff_t>(index)); }
    /// The element at index, removed from the set.
    T ExtractAt(std::size_t index) {
        T element = _Array[index];
        RemoveAt(index);
        return element;
    }
    /// Removes the first equal element and returns its former index; -1 ("Element not found: ...")
    /// when there is none.
    int Remove(const T& element) {
        for (std::size_t i = 0; i < _Array.size(); ++i)
            if (_Array[i] == element) {
                RemoveAt(i);
                return static_cast<int>(i);
            }
        engine::Log::Error("Element not found: " + Text(element));
        return -1;
    }
    void Clear() { _Array.clear(); }
    int Count() const { return static_cast<int>(_Array.size()); }
    const T& operator[](std::size_t index) const { return _Array[index]; }

private:
    static std::string Text(const T& element) {
        std::ostringstream out;
        out << element;
        return out.str();
    }
    std::vector<T> _Array;
};

}  // namespace game
