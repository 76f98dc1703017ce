/*
 * Checks a value that tells its subscribers about changes, a flag held by a set of owners, and an
 * adapter over a caller's list. Subscribers are called during the change itself, so the tests look
 * at what was heard right afterwards.
 */
#include "foundation/Variable.h"
#include "foundation/ArrayAdapter.h"
#include "foundation/VariableBool.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

TEST(VariableTest, NotifiesOnlyWhenTheValueChanges) {
    Variable<bool> flag(false);
    std::vector<bool> heard;
    auto sub = flag.OnChange.Subscribe([&](bool v) { heard.push_back(v); });
    flag.SetValue(false);
    EXPECT_TRUE(heard.empty());
    flag.SetValue(true);
    flag.SetValue(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    // Firing by hand notifies even though the value is the same.
    flag.FireOnChange();
    EXPECT_EQ(heard.size(), 2u);

    Variable<float> speed(1.0f);
    int calls = 0;
    auto sub2 = speed.OnChange.Subscribe([&](float) { ++calls; });
    speed.SetValue(1.0f);
    speed.SetValue(2.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(speed.Value(), 2.5f);
}

TEST(VariableBoolTest, TrueWhileAnyOwnerHoldsIt) {
    VariableBool squeezed;
    std::vector<bool> heard;
    auto sub = squeezed.OnChange.Subscribe([&](bool v) { heard.push_back(v); });
    // Owners are told apart by address; the numbers themselves play no part.
    int a = 0, b = 0, c = 0;
    squeezed.Add(&a);
    squeezed.Add(&a); // twice counts once
    squeezed.Add(&b);
    EXPECT_TRUE(squeezed.Value());
    squeezed.Remove(&c); // not held: nothing happens
    squeezed.Remove(&a);
    EXPECT_TRUE(squeezed.Value());
    squeezed.Remove(&b);
    EXPECT_FALSE(squeezed.Value());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    squeezed.Add(&c);
    // Clearing drops the remaining owner and reports false once, like the removal of the last
    // owner.
    squeezed.Clear();
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST(ArrayAdapterTest, ForwardsToTheCallersList) {
    std::vector<int> list{1, 2};
    // The adapter works on this very vector and keeps no copy, so the vector has to outlive it.
    ArrayAdapter<int> adapter(list);
    adapter.AddItem(3);
    adapter.AddMany({4, 2});
    adapter.Insert(0, 0);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4, 2}));
    adapter.RemoveItem(2); // the first equal one
    // The removal by value left 0, 1, 3, 4, 2; this one then takes the leading 0.
    adapter.RemoveItemAt(0);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(adapter.GetCount(), 4);
    EXPECT_EQ(adapter.GetItem(1), 3);
    EXPECT_THROW(adapter.GetItem(4), std::out_of_range);
    adapter.Clear();
    adapter.RemoveItemAt(3); // an empty list ignores removals
    adapter.RemoveItem(1);
    EXPECT_EQ(adapter.GetCount(), 0);
}

} // namespace
