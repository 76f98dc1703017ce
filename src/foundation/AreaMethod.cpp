/*
 * Sums the weights once, then finds the slot of a uniform value by halving the range.
 */
#include "foundation/AreaMethod.h"

#include "engine/Random.h"
#include "foundation/Errors.h"

AreaMethod::AreaMethod(const std::vector<double>& prob, engine::RandomGenerator& random) : rand(&random) {
    if (prob.empty()) throw ArgumentOutOfRangeError("prob", "Probability vector must be nonempty.");
    length = static_cast<int>(prob.size());
    probability.resize(prob.size());
    probability[0] = prob[0];
    for (size_t i = 1; i < prob.size(); ++i)
        probability[i] = probability[i - 1] + prob[i];
}

// Slot i runs from sum i-1 up to, but not including, sum i. With sums 0.25, 0.5, 0.75 and 1, r =
// 0.6 is above 0.5 at index 1 and below 0.75, so the result is 2.
int AreaMethod::IndexOf(double r) const {
    int lo = 0, hi = length - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const double p = probability[static_cast<size_t>(mid)];
        if (r > p) {
            if (r < probability[static_cast<size_t>(mid + 1)]) return mid + 1;
            lo = mid + 1;
        } else if (r < p) {
            if (mid == 0 || r >= probability[static_cast<size_t>(mid - 1)]) return mid;
            hi = mid - 1;
        } else {
            return mid + 1;
        }
    }
    return 0;
}

int AreaMethod::next() {
    return IndexOf(rand->NextDouble());
}
