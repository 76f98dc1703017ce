#include "progression/TrialManager.h"

#include "foundation/PlayerInfo.h"

TrialManager& TrialManager::Instance() {
    static TrialManager instance;
    return instance;
}

int TrialManager::CurrentTrialIndex() const {
    const int index = PlayerInfo::Instance().currentTrialIndex();
    if (index < 0 || static_cast<size_t>(index) >= trialOrder.size()) return -1;
    return trialOrder[index];
}
