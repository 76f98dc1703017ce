/*
 * Checks how calls are matched to their answers: each gets the next session number, one with a
 * callback waits in a shared map, and its first answer or a kill takes it out.
 */
#include "services/SessionItem.h"

#include <gtest/gtest.h>

using Quorvel::SessionItem;

namespace {

TEST(SessionItemTest, AnAnswerReachesItsCallOnceAndCallsWithoutCallbackAreNotKept) {
    SessionItem::ResetForTests();
    std::vector<std::string> got;
    auto a = SessionItem::Create("getRank", "req", [&](const std::string& j) { got.push_back("a " + j); });
    auto quiet = SessionItem::Create("fireAndForget", 1, nullptr);
    auto b = SessionItem::Create("getRank", "req", [&](const std::string& j) { got.push_back("b " + j); });
    // Numbers are used up even by a call without a callback, yet the map holds only a and b.
    EXPECT_EQ(quiet->GetSession(), a->GetSession() + 1);
    EXPECT_EQ(b->GetSession(), quiet->GetSession() + 1);
    EXPECT_EQ(SessionItem::SessionsMap().size(), 2u);

    SessionItem::Invoke(quiet->GetSession(), "{}"); // not registered
    SessionItem::Invoke(b->GetSession(), "{\"x\":1}");
    SessionItem::Invoke(b->GetSession(), "{\"x\":2}"); // answered already
    // Killing a session drops its callback without calling it.
    SessionItem::KillSession(a->GetSession());
    SessionItem::Invoke(a->GetSession(), "{}");
    EXPECT_EQ(got, std::vector<std::string>{"b {\"x\":1}"});
    EXPECT_TRUE(SessionItem::SessionsMap().empty());
    EXPECT_TRUE(a->SendData().isNull());
}

} // namespace
