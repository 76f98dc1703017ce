/*
 * Passes list operations straight to the caller's vector, checking each index first, so the
 * adapter holds no elements itself and sees changes made outside it.
 */
#pragma once
// A list adapter over a typed list owned by the caller.

#include "foundation/ListAdapter.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

template <class T> class ArrayAdapter : public ListAdapter {
public:
    // dataList must outlive the adapter; every operation changes it.
    explicit ArrayAdapter(std::vector<T>& dataList) : _dataList(dataList) {}

    int GetCount() override { return static_cast<int>(_dataList.size()); }
    virtual void AddItem(const T& element) { _dataList.push_back(element); }
    virtual void AddMany(const std::vector<T>& elements) {
        _dataList.insert(_dataList.end(), elements.begin(), elements.end());
    }
    virtual void Clear() { _dataList.clear(); }
    // Raises std::out_of_range for a bad index.
    virtual T& GetItem(int index) { return _dataList.at(checked(index, _dataList.size())); }
    // The bound is one past the size, so with three elements index 3 is valid and appends.
    virtual void Insert(int index, const T& element) {
        _dataList.insert(_dataList.begin() + static_cast<std::ptrdiff_t>(checked(index, _dataList.size() + 1)),
                         element);
    }
    // Removes the first equal element only; nothing happens when none matches.
    virtual void RemoveItem(const T& element) {
        if (_dataList.empty()) return;
        auto it = std::find(_dataList.begin(), _dataList.end(), element);
        if (it != _dataList.end()) _dataList.erase(it);
    }
    // On an empty list this returns without looking at the index; otherwise a bad index throws.
    virtual void RemoveItemAt(int index) {
        if (_dataList.empty()) return;
        _dataList.erase(_dataList.begin() + static_cast<std::ptrdiff_t>(checked(index, _dataList.size())));
    }

protected:
    // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
    static size_t checked(int index, size_t bound) {
        if (index < 0 || static_cast<size_t>(index) >= bound) throw std::out_of_range("index");
        return static_cast<size_t>(index);
    }
    std::vector<T>& _dataList;
};
