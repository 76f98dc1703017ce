#pragma once
// Draws an index with given probabilities in constant time (Vose's alias method).

#include <span>
#include <vector>

namespace engine {
class RandomGenerator;
}

class AliasMethod {
public:
    // prob need not sum to 1 exactly; an empty vector raises ArgumentOutOfRangeError. rand must outlive this.
    AliasMethod(const std::vector<double>& prob, engine::RandomGenerator& rand);

    int next();
    // The draw for a column and a uniform value in [0, 1).
    int Pick(int column, double uniform) const {
        return uniform < probability[static_cast<size_t>(column)] ? column : alias[static_cast<size_t>(column)];
    }

    std::vector<double> probability;
    std::vector<int> alias;
    int length = 0;

private:
    engine::RandomGenerator* rand;
};
