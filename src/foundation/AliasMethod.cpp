/*
 * Builds the alias tables once in the constructor, then turns each draw into one random column and
 * one random fraction for Pick.
 */
#include "foundation/AliasMethod.h"

#include "engine/Random.h"
#include "foundation/Errors.h"

AliasMethod::AliasMethod(const std::vector<double>& prob, engine::RandomGenerator& rand) : rand(&rand) {
    if (prob.empty()) throw ArgumentOutOfRangeError("prob", "Probability vector must be nonempty.");
    const int n = static_cast<int>(prob.size());
    length = n;
    probability.assign(prob.size(), 0.0);
    alias.assign(prob.size(), 0);
    std::vector<double> scaled(prob.size());
    for (int i = 0; i < n; ++i)
        scaled[i] = prob[i] * n;

    // Last in, first out, as the tables depend on the order.
    std::vector<int> small, large;
    for (int i = 0; i < n; ++i)
        (scaled[i] < 1.0 ? small : large).push_back(i);
    // Each round settles one small column and fills its gap from a large one. {0.5, 0.25, 0.25}
    // scales to 1.5, 0.75, 0.75: columns 2 and 1 keep 0.75 and alias to 0, whose own share ends at
    // 1.
    while (!small.empty() && !large.empty()) {
        const int l = small.back();
        small.pop_back();
        const int g = large.back();
        large.pop_back();
        probability[l] = scaled[l];
        alias[l] = g;
        scaled[g] = scaled[g] - (1.0 - scaled[l]);
        (scaled[g] < 1.0 ? small : large).push_back(g);
    }
    for (int i : small)
        probability[i] = 1.0;
    for (int i : large)
        probability[i] = 1.0;
}

int AliasMethod::next() {
    const int column = rand->Next(length);
    return Pick(column, rand->NextDouble());
}
