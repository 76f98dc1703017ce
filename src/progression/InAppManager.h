#pragma once
// The persistent manager of the currency-shortfall popup, made once at start-up: it words the request and asks
// the screen controller for the popup "NotEnoughCurencyPopup".

#include "engine/Component.h"

#include <string>

namespace InAppData {
// The missing currency: only Coin means coins, every other value keys.
enum class DataType { None = 0, Coin = 1, Coin_Key = 2, Key = 3 };
} // namespace InAppData

// What the popup shows.
struct InAppManagerPopupData {
    std::string popupTitle;
    std::string popupDescription;
    bool isCoins = true;
    bool lastIsPopup = false;
    // The missing amount (cost minus the balance).
    int shortfall = 0;
};

class InAppManager : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "InAppManager";
    static constexpr const char* PopupName = "NotEnoughCurencyPopup";

    // Makes the object "InAppManager" with the manager, kept across scene loads, unless a manager exists.
    static void Init();
    static InAppManager* Instance();

    // Words the shortfall of cost in that currency and pushes the popup; before the screen controller exists
    // nothing is shown or stored.
    static void SetupNativePopup(int cost, bool isPopup, InAppData::DataType type);
    static const InAppManagerPopupData& GetPopupData() { return popupData; }

    void Awake() override;

    static inline InAppManagerPopupData popupData;
};
