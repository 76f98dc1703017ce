#pragma once
// An item of a pool: handed out by Retain, given back by Release.

class AbsRecycleItem {
public:
    virtual ~AbsRecycleItem() = default;
    // Whether the item is handed out.
    virtual bool IsUsing() = 0;
    virtual void Release() = 0;
    // Marks the item as handed out and prepares it for use.
    virtual void Retain() = 0;
};
