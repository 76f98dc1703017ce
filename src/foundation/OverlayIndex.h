#pragma once
// An index tag on a list item of the interface.

#include "engine/Component.h"

class OverlayIndex : public engine::Behaviour {
public:
    int index() const { return index_; }
    void SetIndex(int i) { index_ = i; }
    void describe(engine::Fields& f) override;

private:
    int index_ = 0;
};
