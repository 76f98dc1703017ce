#pragma once
// Evenly spaced points on a circle around one axis.

#include "engine/EnumNames.h"
#include "engine/Math.h"

class CalcCircularPoint {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CalcCircularPoint(int count, Axis axis = Axis::Z, float radius = 1.0f)
        : _copyCount(count), _radius(radius), _axis(axis) {}

    // The offset of point index from the centre; zero for no points.
    engine::Vector3 CalcCenterOffset(int index) const;

    int _copyCount;
    float _radius = 1.0f;
    Axis _axis = Axis::Z;
};

ENGINE_ENUM_NAMES(CalcCircularPoint::Axis, {CalcCircularPoint::Axis::X, "X"}, {CalcCircularPoint::Axis::Y, "Y"},
                  {CalcCircularPoint::Axis::Z, "Z"})
