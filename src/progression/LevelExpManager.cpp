#include "progression/LevelExpManager.h"

std::map<int, LevelExpManager::LevelExpData> LevelExpManager::levelExpDatas;
