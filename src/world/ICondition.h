#pragma once
// Yes/no conditions held by collectibles and rewards as data assets.

#include "engine/Assets.h"

// The base of the condition assets.
class ICondition : public engine::DataAsset {
public:
    virtual bool IfMeet() = 0;
};
