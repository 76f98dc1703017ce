#pragma once
// One copy of a pooled sound: its audio source and whether it is lent out.

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AbsRecycleItem.h"

class AudioRecycleItem : public AbsRecycleItem {
public:
    explicit AudioRecycleItem(engine::AudioSource* source) : audio(source) {}

    bool IsUsing() override { return isUsing; }
    // Stops the copy; it is free again.
    void Release() override;
    // Starts the copy from the beginning and lends it out.
    void Retain() override;

    engine::Ref<engine::AudioSource> audio;
    bool isUsing = false;
};
