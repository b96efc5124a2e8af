// The network-time client against a loopback NTP server that answers what the test chooses,
// and the look at the computer's interfaces that says whether it is connected at all.
#include "engine/services/NtpServerConnection.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/LoopbackNtpServer.h"

using namespace vex;
using vextest::LoopbackNtpServer;

namespace {

constexpr std::int64_t kChristmasEvening = 1798233611;  // 2026-12-25T21:20:11Z

}  // namespace

TEST(NtpClient, LoopbackServerReplyDecodesToTheMillisecond) {
    // NTP counts seconds from 1900, Unix time from 1970, and 2208988800 seconds lie between them.
    // The sum, 4007222411, fits an unsigned 32-bit field but would not fit a signed one.
    const std::uint32_t seconds = static_cast<std::uint32_t>(kChristmasEvening + 2208988800LL);
    // A fraction of 0.1237 s: the millisecond is 123 (counted down), not 124.
    LoopbackNtpServer server(LoopbackNtpServer::ServerReply(seconds, 0x1FAACD9Eu));
    ASSERT_NE(server.port(), 0);
    NtpServerConnection ntp("127.0.0.1:" + std::to_string(server.port()));
    NtpServerConnection::Result r = ntp.GetTime();
    ASSERT_TRUE(r.unixMs) << r.error;
    // The fraction counts in units of 1/2^32 second: 0x1FAACD9E is 531287454, and 531287454 * 1000
    // / 2^32 is about 123.7, cut to 123. The expected result is 1798233611123.
    EXPECT_EQ(*r.unixMs, kChristmasEvening * 1000 + 123);
    ASSERT_EQ(server.request().size(), 48u);
    // 27 is binary 00 011 011, which in an NTP header means no leap warning, version 3 and client
    // mode. The remaining 47 bytes of the request stay zero.
    EXPECT_EQ(server.request()[0], 27);
    for (std::size_t i = 1; i < 48; ++i) EXPECT_EQ(server.request()[i], 0) << i;
}

// Two different faults must end in the same error: a packet that is cut short, and one of full
// length whose time is zero.
TEST(NtpClient, ShortOrEmptyReplyIsAFailureWithItsReason) {
    const std::uint32_t seconds = static_cast<std::uint32_t>(kChristmasEvening + 2208988800LL);
    std::vector<std::uint8_t> shortReply = LoopbackNtpServer::ServerReply(seconds, 0);
    // An NTP packet has 48 bytes, and its transmit timestamp fills bytes 40 to 47. Cut at 44, the
    // reply still has that stamp's seconds but has lost its fraction.
    shortReply.resize(44);
    for (const std::vector<std::uint8_t>& reply : {shortReply, LoopbackNtpServer::ServerReply(0, 0)}) {
        LoopbackNtpServer server(reply);
        ASSERT_NE(server.port(), 0);
        NtpServerConnection::Result r = NtpServerConnection("127.0.0.1:" + std::to_string(server.port())).GetTime();
        // The reply's size in the message tells the two cases apart: 44 for the short one.
        EXPECT_FALSE(r.unixMs) << reply.size();
        EXPECT_NE(r.error.find("holds no time"), std::string::npos) << r.error;
    }
}

namespace {

// A hand-made interface list, as getifaddrs would hand it over.
struct FakeInterfaces {
    // The name is kept as a bare pointer and is not copied, so it must outlive the list; the
    // string literals used here do.
    struct Entry {
        const char* name;
        unsigned flags;
        int family;  // AF_INET, AF_INET6, or 0 for an entry with no address
        const char* address;
    };
    // Both vectors get their final size before any pointer into them is taken, because growing
    // them later would move the elements and leave ifa_next and ifa_addr dangling. For the same
    // reason an object must not be copied: the copy's pointers would still lead into the original.
    explicit FakeInterfaces(std::vector<Entry> entries) {
        nodes.resize(entries.size());
        storage.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ifaddrs& node = nodes[i];
            // Zeroing makes ifa_addr null, and it stays null for an entry with neither family nor
            // address, a case getifaddrs can produce as well.
            std::memset(&node, 0, sizeof node);
            node.ifa_name = const_cast<char*>(entries[i].name);
            node.ifa_flags = entries[i].flags;
            sockaddr_storage& s = storage[i];
            std::memset(&s, 0, sizeof s);
            if (entries[i].family == AF_INET) {
                auto* in = reinterpret_cast<sockaddr_in*>(&s);
                in->sin_family = AF_INET;
                ::inet_pton(AF_INET, entries[i].address, &in->sin_addr);
                node.ifa_addr = reinterpret_cast<sockaddr*>(&s);
            } else if (entries[i].family == AF_INET6) {
                auto* in6 = reinterpret_cast<sockaddr_in6*>(&s);
                in6->sin6_family = AF_INET6;
                ::inet_pton(AF_INET6, entries[i].address, &in6->sin6_addr);
                node.ifa_addr = reinterpret_cast<sockaddr*>(&s);
            } else if (entries[i].address) {
                // The text in the entry is not parsed here; being non-null, it just asks for an
                // address of a family that is not an internet one.
                s.ss_family = AF_PACKET;  // a link-layer entry: no internet address
                node.ifa_addr = reinterpret_cast<sockaddr*>(&s);
            }
            node.ifa_next = i + 1 < entries.size() ? &nodes[i + 1] : nullptr;
        }
    }
    // An empty list is a null pointer, as the "no interfaces" case needs.
    const ifaddrs* list() const { return nodes.empty() ? nullptr : &nodes[0]; }
    // nodes[i] points into storage[i], so the two vectors always have the same length.
    std::vector<ifaddrs> nodes;
    std::vector<sockaddr_storage> storage;
};

}  // namespace

TEST(NtpConnection, ConnectedOnlyThroughAnOutsideInterfaceThatIsUpWithAnAddress) {
    using E = FakeInterfaces::Entry;
    const unsigned up = IFF_UP | IFF_RUNNING;
    const E lo4{"lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1"};
    const E lo6{"lo", up | IFF_LOOPBACK, AF_INET6, "::1"};
    struct Case {
        const char* what;
        std::vector<E> entries;
        bool connected;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {lo4, lo6}, false},
        {"a wired IPv4 address", {lo4, {"eth0", up, AF_INET, "192.168.1.20"}}, true},
        {"a global IPv6 address", {lo6, {"wlan0", up, AF_INET6, "2001:db8::5"}}, true},
        {"the interface is down", {lo4, {"eth0", 0, AF_INET, "192.168.1.20"}}, false},
        {"link-layer entry only", {lo4, {"eth0", up, 0, "packet"}}, false},
        {"an entry with no address", {{"tun0", up, 0, nullptr}}, false},
        {"IPv6 link-local only", {lo6, {"eth0", up, AF_INET6, "fe80::1"}}, false},
        {"IPv4 link-local only", {{"eth0", up, AF_INET, "169.254.10.3"}}, false},
        {"a loopback address on another interface", {{"dummy0", up, AF_INET, "127.0.0.2"}}, false},
        {"a down one, then an up one", {{"eth0", 0, AF_INET, "10.0.0.2"}, {"eth1", up, AF_INET, "10.0.1.2"}}, true},
    };
    for (const Case& c : cases) {
        FakeInterfaces interfaces(c.entries);
        EXPECT_EQ(NtpServerConnection::AnyOutsideInterface(interfaces.list()), c.connected) << c.what;
    }
}

// The answer depends on the machine running the test, so the expected value is worked out from the
// real interface list instead of being fixed.
TEST(NtpConnection, TheLookAtConstructionIsWhatGetIsConnectedReports) {
    ifaddrs* list = nullptr;
    ASSERT_EQ(::getifaddrs(&list), 0);
    const bool expected = NtpServerConnection::AnyOutsideInterface(list);
    ::freeifaddrs(list);
    NtpServerConnection ntp("127.0.0.1:9");
    EXPECT_EQ(ntp.isConnected, expected);
    // With the field set to the wrong value, TestConnection can return the right one just by
    // looking at the interfaces again, and GetIsConnected must then report that fresh look.
    ntp.isConnected = !expected;
    EXPECT_EQ(ntp.TestConnection(), expected);
    EXPECT_EQ(ntp.GetIsConnected(), expected);
}
