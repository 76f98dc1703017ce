#pragma once
// Draws an index with given probabilities by a binary search over their running sums.

#include <span>
#include <vector>

namespace engine {
class RandomGenerator;
}

class AreaMethod {
public:
    // An empty vector raises ArgumentOutOfRangeError. random must outlive this.
    AreaMethod(const std::vector<double>& prob, engine::RandomGenerator& random);

    int next();
    // The index a uniform value r falls on; 0 when the search finds none (r beyond a total below 1).
    int IndexOf(double r) const;

    std::vector<double> probability; // running sums
    int length = 0;
    int index = 0;

private:
    engine::RandomGenerator* rand;
};
