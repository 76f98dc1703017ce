#pragma once
// A sound tied to a frame of an animation clip: played once, from a pool, or a loop stopped there.

#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/KeyFrameBase.h"

#include <functional>
#include <string>
#include <vector>

enum class AudioKeyFrameType { oneShot = 0, Recycles = 1, loopStop = 2 };
ENGINE_ENUM_NAMES(AudioKeyFrameType, {AudioKeyFrameType::oneShot, "oneShot"}, {AudioKeyFrameType::Recycles, "Recycles"},
                  {AudioKeyFrameType::loopStop, "loopStop"})

struct KeyFrameAudio : KeyFrameBase {
    using ExtraKeyframeCall = std::function<void(KeyFrameAudio&)>;

    AudioKeyFrameType audioKeyFrameType = AudioKeyFrameType::oneShot;
    std::string audio;
    engine::Ref<engine::Transform> point;
    std::vector<ExtraKeyframeCall> Callback;

    void describe(engine::Fields& f) {
        KeyFrameBase::describe(f);
        f("audioKeyFrameType", audioKeyFrameType)("audio", audio)("point", point);
    }
};
