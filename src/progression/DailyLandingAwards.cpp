#include "progression/DailyLandingAwards.h"

std::vector<DailyLandingAward> DailyLandingAwards::awards;
