/*
 * Two thin wrappers over std::vector that count and index with int, one for integers and one for
 * raw pointers whose objects it neither owns nor deletes. Whoever destroys an object must first
 * take its pointer out of the lists, and no list may be changed while a range-for runs over it.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Growable array of 32-bit integers: the channel lists of instruments.
class TIntList {
public:
    TIntList() = default;
    // Explicit, so a number never turns into a list by accident: TIntList(3) holds 0, 0, 0 and not
    // the value 3.
    explicit TIntList(std::size_t zeroCount) : Items(zeroCount, 0) {}

    void Add(std::int32_t value) { Items.push_back(value); }
    void Clear() { Items.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(Items.size()); }
    // The index must lie in 0..Count()-1; nothing checks it.
    [[nodiscard]] std::int32_t operator[](int index) const {
        return Items[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] bool Contains(std::int32_t value) const {
        return std::find(Items.begin(), Items.end(), value) != Items.end();
    }
    [[nodiscard]] auto begin() const { return Items.begin(); }
    [[nodiscard]] auto end() const { return Items.end(); }

private:
    std::vector<std::int32_t> Items;
};

// Growable array of non-owning object references: the per-channel instrument lists.
template <class T> class TPtrList {
public:
    void Add(T* item) { Items.push_back(item); }
    // Adds unless already present; keeps first-come order.
    bool AddUnique(T* item) {
        if (Contains(item))
            return false;
        Items.push_back(item);
        return true;
    }
    bool Remove(T* item) {
        // std::remove moves the kept pointers forward in order: removing A from A, B, A leaves B
        // in front, and erase cuts off the other two places. Without a match, erase gets an empty
        // range.
        auto it = std::remove(Items.begin(), Items.end(), item);
        bool removed = it != Items.end();
        Items.erase(it, Items.end());
        return removed;
    }
    void Clear() { Items.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(Items.size()); }
    [[nodiscard]] bool IsEmpty() const { return Items.empty(); }
    [[nodiscard]] T* operator[](int index) const { return Items[static_cast<std::size_t>(index)]; }
    [[nodiscard]] bool Contains(const T* item) const {
        return std::find(Items.begin(), Items.end(), item) != Items.end();
    }
    [[nodiscard]] auto begin() const { return Items.begin(); }
    [[nodiscard]] auto end() const { return Items.end(); }

private:
    std::vector<T*> Items;
};
