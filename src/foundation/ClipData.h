#pragma once
// The start value of one animated property at a child path (the outfit preview resets it).

#include "engine/Fields.h"

#include <string>

struct ClipData {
    ClipData() = default;
    ClipData(float value, std::string path, std::string propertyName)
        : startValue(value), path(std::move(path)), propertyName(std::move(propertyName)) {}

    float startValue = 0.0f;
    std::string path;
    std::string propertyName;

    void describe(engine::Fields& f) { f("startValue", startValue)("path", path)("propertyName", propertyName); }
};
