#pragma once
// The local player's ranking identity: a user id made once per install and kept in the preferences.

#include "engine/Component.h"

#include <string>

namespace Network {

enum class PlatFormType;

class SecondManager : public engine::Behaviour {
public:
    // The registered one; else one found in the loaded scenes; else the new object "SecondManager".
    static SecondManager* Instance();

    // The first instance is kept across scene loads; a later duplicate destroys its own object.
    void Awake() override;
    // Makes the local player's ranking values current.
    void Start() override;
    void OnDestroy() override;

    // "LocalUserId" when stored; else "local_" + local ticks + "_" + four random digits, stored and saved.
    static void InitLocalUserId();
    static const std::string& userId();
    static PlatFormType platType();
    static bool hasInited() { return true; }
    // No social sign-in exists on the device.
    static bool facebook() { return false; }

    // Tests: forget the id in memory (the preference stays).
    static void ResetForTest();

    static inline std::string _localUserId;
    static inline bool _hasInited = false;
};

} // namespace Network
