/*
 * Checks that events tolerate changes to their listeners at awkward moments: during a dispatch,
 * after a clear, and once the event itself is gone. Listeners append to a list or set a flag, and
 * the tests compare what ran and in what order.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vex::Connection;
using vex::Event;

TEST(Events, UnsubscribingInsideADispatchIsSafe) {
    Event<int> ev;
    std::vector<std::string> calls;
    Connection b;
    Connection self;
    ev.Connect([&](int v) {
        calls.push_back("a" + std::to_string(v));
        b.Disconnect();  // a later listener, removed before its turn
    });
    // The first listener captured b by reference, so it disconnects the connection assigned here.
    b = ev.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
    self = ev.Connect([&](int v) {
        calls.push_back("c" + std::to_string(v));
        self.Disconnect();
        ev.Connect([&](int w) { calls.push_back("d" + std::to_string(w)); });
    });
    ev.Invoke(1);
    // The listener added during the dispatch waits for the next one, so there is no "d1".
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "d2"}));
    // The first listener and the added one remain. The third ran once, so it added only one.
    EXPECT_EQ(ev.ListenerCount(), 2);
}

TEST(Events, HasListenersAndClear) {
    Event<> ev;
    EXPECT_FALSE(ev.HasListeners());
    int n = 0;
    Connection c = ev.Connect([&] { ++n; });
    EXPECT_TRUE(ev.HasListeners());
    ev.Invoke();
    c.Disconnect();
    c.Disconnect();  // twice is harmless
    EXPECT_FALSE(ev.HasListeners());
    ev.Connect([&] { ++n; });
    ev.Clear();
    ev.Invoke();
    EXPECT_EQ(n, 1);
}

TEST(Events, AConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        Event<> ev;
        c = ev.Connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.Disconnect();
}

TEST(Events, AListenerMayDestroyTheEventItIsCalledFrom) {
    auto ev = std::make_unique<Event<>>();
    bool after = false;
    ev->Connect([&] { ev.reset(); });
    ev->Connect([&] { after = true; });
    ev->Invoke();
    // Null proves that the first listener really destroyed the event in mid-dispatch.
    EXPECT_EQ(ev, nullptr);
    EXPECT_TRUE(after) << "listeners already queued still run";
}
