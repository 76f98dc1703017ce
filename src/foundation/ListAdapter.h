#pragma once
// A list seen through its item count (the recycling scroll views read lists this way).

class ListAdapter {
public:
    virtual ~ListAdapter() = default;
    virtual int GetCount() = 0;
};
