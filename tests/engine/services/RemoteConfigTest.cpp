// Remote tuning service: which addresses it accepts, the documents it understands, fetches
// from a local server (success, server errors, oversized and garbled answers, a stalled
// server), the kept document of the last run, and the worker's end when the service goes.
#include "engine/services/RemoteConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"
#include "engine/io/TempDir.h"
#include "support/LoopbackHttpServer.h"

namespace vex {
namespace {

using Status = RemoteFetchTask::Status;
using vextest::LoopbackHttpServer;

// Waits (bounded) for a fetch that runs on a real worker thread.
bool WaitDone(const std::shared_ptr<RemoteFetchTask>& task) {
    // Polls up to 2000 times, 5 ms apart, so at least 10 seconds before giving up. That is longer
    // than the 5 second total timeout in OptionsFor, so a fetch ends by its own timeout before the
    // wait does.
    for (int i = 0; i < 2000 && !task->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return task->isDone();
}

// Gives each test an empty data directory, so a document kept by one test cannot turn up as active
// values in another.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = DataDir::Get();
        DataDir::Set(dir_.path());
        Log::ClearCapture();
    }
    void TearDown() override { DataDir::Set(saved_); }

    // The cache file and the size limit keep their defaults; tests that need others change them on
    // the returned copy.
    HttpRemoteConfig::Options OptionsFor(const std::string& url) {
        HttpRemoteConfig::Options o;
        o.url = url;
        o.connectTimeoutMs = 2000;
        o.totalTimeoutMs = 5000;
        return o;
    }

    test::TempDir dir_;
    std::string saved_;
};

TEST(RemoteConfigUrl, OnlyHttpsOrLoopbackHttpIsFetched) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://tuning.example.com/v1/config", true},
        {"HTTPS://tuning.example.com/", true},
        {"http://127.0.0.1:8080/config", true},
        {"http://127.9.0.1/", true},
        {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},
        {"http://tuning.example.com/config", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/config", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"https://exa mple.com/", false},
        {"not an address", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(HttpRemoteConfig::IsAllowedUrl(c.url, &why), c.allowed) << c.url;
        // The reason is required just for a refusal; nothing is asked of it when the address is
        // accepted.
        if (!c.allowed) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

// The text under "GameData" looks like JSON but must come back unchanged, with the space after its
// colon. The object under "Other" is written out anew without spaces.
TEST(RemoteConfigDocument, TextValuesStayTextAndOtherValuesBecomeCompactJson) {
    std::optional<RemoteValues> doc =
        HttpRemoteConfig::ParseDocument(R"({"GameData": "{\"a\": 1}", "Other": {"b": [1, 2]}, "N": 3})");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->at("GameData"), R"({"a": 1})");
    EXPECT_EQ(doc->at("Other"), R"({"b":[1,2]})");
    EXPECT_EQ(doc->at("N"), "3");

    // Two valid JSON documents that are not objects, one cut off in the middle, and an empty one:
    // each must give no value and a reason.
    for (const char* bad : {"[1,2]", "\"GameData\"", "{\"GameData\": ", ""}) {
        std::string why;
        EXPECT_FALSE(HttpRemoteConfig::ParseDocument(bad, &why).has_value()) << bad;
        EXPECT_FALSE(why.empty());
    }
}

// Follows the values through their stages: the defaults at first, then a fetched document that
// waits, then that document in force once Activate is called, with the defaults still behind it.
TEST_F(RemoteConfigTest, DefaultsServeUntilAFetchedDocumentIsActivated) {
    LoopbackHttpServer server([](const std::string&) {
        return LoopbackHttpServer::Response{200, R"({"GameData": "served"})"};
    });
    ASSERT_TRUE(server.running());
    HttpRemoteConfig remote(OptionsFor(server.Url()));
    remote.SetDefaults({{"GameData", "default"}, {"Other", "kept"}});
    EXPECT_EQ(remote.GetString("GameData"), "default");

    auto task = remote.FetchAsync(0);
    ASSERT_TRUE(WaitDone(task));
    EXPECT_EQ(task->status(), Status::Succeeded);
    EXPECT_EQ(remote.GetString("GameData"), "default") << "fetched values wait for Activate";
    // Activate returns true when a fetched document was waiting and has now taken effect. Calling
    // it again finds nothing waiting and returns false.
    EXPECT_TRUE(remote.Activate());
    EXPECT_EQ(remote.GetString("GameData"), "served");
    EXPECT_EQ(remote.GetString("Other"), "kept") << "keys the document lacks fall back to the defaults";
    EXPECT_EQ(remote.GetString("Missing"), "");
    EXPECT_FALSE(remote.Activate()) << "nothing new to activate";
    // The kept copy holds what was fetched and not the merged view: "Other", which came from the
    // defaults, is not in it.
    EXPECT_EQ(FileStore::ReadText("remote-config.json"), std::string(R"({"GameData":"served"})"));
}

// Whatever goes wrong, the outcome is the same: the task fails, nothing waits for Activate, the
// default stays in force, and one line names the cause.
TEST_F(RemoteConfigTest, FailedFetchesLeaveTheActiveValuesAlone) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::size_t limit;
        const char* logged;
    } cases[] = {
        {"server error", 500, R"({"GameData": "x"})", 1 << 20, "answered 500"},
        {"garbled document", 200, R"({"GameData": )", 1 << 20, "not JSON"},
        {"not an object", 200, R"(["GameData"])", 1 << 20, "not a JSON object"},
        {"oversized answer", 200, R"({"GameData": ")" + std::string(4000, 'x') + "\"}", 256, "larger than 256 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // The server is created before the service and so is destroyed after it; the service never
        // outlives the server it talks to. The handler refers to c, which lasts for the whole
        // pass.
        LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Response{c.status, c.body}; });
        auto options = OptionsFor(server.Url());
        // Just the last case sets a tight limit: its body is over 4000 bytes against 256 allowed.
        // The others get 1 << 20, or 1048576 bytes, so size plays no part in their failure.
        options.maxResponseBytes = c.limit;
        // Without a cache file there is no kept document, so the values can come from the defaults
        // or the fetch and from nowhere else.
        options.cacheFile.clear();
        HttpRemoteConfig remote(options);
        remote.SetDefaults({{"GameData", "default"}});
        auto task = remote.FetchAsync(0);
        ASSERT_TRUE(WaitDone(task));
        EXPECT_EQ(task->status(), Status::Failed);
        EXPECT_FALSE(remote.Activate());
        EXPECT_EQ(remote.GetString("GameData"), "default");
        EXPECT_EQ(Log::Count("Remote tuning"), 1);
        EXPECT_TRUE(Log::Contains(c.logged));
    }
}

TEST_F(RemoteConfigTest, AnEmptyAddressFailsAtOnceWithoutAThread) {
    HttpRemoteConfig remote(OptionsFor(""));
    auto task = remote.FetchAsync(0);
    // Checked without WaitDone on purpose: the task must already be finished when FetchAsync
    // returns.
    EXPECT_TRUE(task->isDone()) << "no network is tried";
    EXPECT_EQ(task->status(), Status::Failed);
    EXPECT_TRUE(Log::Contains("no address is set"));

    // A well-formed address can be refused as well: plain http to a host that is not loopback
    // fails in the same immediate way, with its own message.
    HttpRemoteConfig plain(OptionsFor("http://tuning.example.com/config"));
    auto refused = plain.FetchAsync(0);
    EXPECT_EQ(refused->status(), Status::Failed);
    EXPECT_TRUE(Log::Contains("use https"));
}

TEST_F(RemoteConfigTest, ARecentSuccessIsReusedOnlyWithinTheCacheExpiry) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Response{200, R"({"K": "v"})"}; });
    HttpRemoteConfig remote(OptionsFor(server.Url()));
    ASSERT_TRUE(WaitDone(remote.FetchAsync(0)));
    ASSERT_EQ(server.requestCount(), 1);
    // The last success is moments old, well within 3600 seconds, so a finished, successful task
    // comes back and the server's request count stays at 1.
    auto cached = remote.FetchAsync(3600);
    EXPECT_TRUE(cached->isDone());
    EXPECT_TRUE(cached->succeeded());
    EXPECT_EQ(server.requestCount(), 1);
    ASSERT_TRUE(WaitDone(remote.FetchAsync(0)));
    EXPECT_EQ(server.requestCount(), 2) << "zero expiry always fetches";
}

TEST_F(RemoteConfigTest, AStalledServerTimesOutAndAFetchInFlightIsNotStartedTwice) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Response{200, R"({"K": "late"})"}; });
    server.HoldResponses();
    auto options = OptionsFor(server.Url());
    // Short enough to keep the test quick, and far below the 10 seconds WaitDone allows, so the
    // fetch ends by its own timeout.
    options.totalTimeoutMs = 300;
    HttpRemoteConfig remote(options);
    auto task = remote.FetchAsync(0);
    // Both calls must give the same task object. Together with the single request counted below,
    // this shows that a second caller joins the running fetch and starts no other.
    EXPECT_EQ(remote.FetchAsync(0), task) << "the running fetch is handed out again";
    ASSERT_TRUE(WaitDone(task));
    EXPECT_EQ(task->status(), Status::Failed);
    EXPECT_TRUE(Log::Contains("Remote tuning: the fetch failed"));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(remote.Activate());
}

TEST_F(RemoteConfigTest, DestroyingTheServiceCancelsAndJoinsARunningFetch) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Response{200, R"({"K": "late"})"}; });
    server.HoldResponses();
    // Declared outside the block so that the task's final status can be read after the service is
    // gone.
    std::shared_ptr<RemoteFetchTask> task;
    {
        auto options = OptionsFor(server.Url());
        // A timeout of a full minute cannot be what ends this fetch, so a quick end must come from
        // the cancelling.
        options.totalTimeoutMs = 60000;
        HttpRemoteConfig remote(options);
        task = remote.FetchAsync(0);
        // Waits until the request has reached the server. Otherwise the service might be destroyed
        // before the worker had begun, and the cancelling of a fetch in progress would go
        // untested.
        for (int i = 0; i < 2000 && server.requestCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(server.requestCount(), 1);
    }
    // The destructor returned, so the worker was joined; it ended by cancelling, not by a timeout.
    EXPECT_EQ(task->status(), Status::Cancelled);
    // Cancelling is not a failure, so it must not be logged as one.
    EXPECT_FALSE(Log::Contains("the fetch failed"));
}

TEST_F(RemoteConfigTest, TheKeptDocumentIsActiveAtTheNextStart) {
    {
        LoopbackHttpServer server([](const std::string&) {
            return LoopbackHttpServer::Response{200, R"({"GameData": "from last run"})"};
        });
        HttpRemoteConfig remote(OptionsFor(server.Url()));
        ASSERT_TRUE(WaitDone(remote.FetchAsync(0)));
        ASSERT_TRUE(remote.Activate());
    }
    // The empty address rules out any fetch, so the value read below can come just from the file
    // the first service left behind. It is in force without a call to Activate.
    HttpRemoteConfig offline(OptionsFor(""));
    offline.SetDefaults({{"GameData", "default"}});
    EXPECT_EQ(offline.GetString("GameData"), "from last run");
    EXPECT_EQ(offline.FetchAsync(0)->status(), Status::Failed);
    EXPECT_FALSE(offline.Activate());
    EXPECT_EQ(offline.GetString("GameData"), "from last run");

    // A kept file that is not a document is ignored with one line.
    ASSERT_TRUE(FileStore::WriteAtomic("remote-config.json", "[1]"));
    Log::ClearCapture();
    HttpRemoteConfig garbled(OptionsFor(""));
    garbled.SetDefaults({{"GameData", "default"}});
    EXPECT_EQ(garbled.GetString("GameData"), "default");
    EXPECT_EQ(Log::Count("kept document"), 1);
}

// What a hostile or broken server can send: a document nested far too deep, one of more
// keys than a tuning document holds, values larger than any tuning value. Each is refused
// (or the value left out) with a line, and the values in force stay.
TEST_F(RemoteConfigTest, HostileDocumentsAreRefusedAndTheValuesInForceStay) {
    std::string manyKeys = "{";
    // Builds members such as "k0":1,"k1":1, with a comma before each but the first.
    for (int i = 0; i < 60000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    // GameData comes last and has a value of its own, so taking over any part of this document
    // that included it would show as "many" in place of the default.
    manyKeys += ",\"GameData\":\"many\"}";
    struct Case {
        const char* what;
        std::string body;
        const char* line;
    } cases[] = {
        {"nested 100000 deep", "{\"GameData\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
        {"60000 keys", manyKeys, "keys, more than the 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Response{200, c.body}; });
        HttpRemoteConfig remote(OptionsFor(server.Url()));
        remote.SetDefaults({{"GameData", "default"}});
        std::shared_ptr<RemoteFetchTask> task = remote.FetchAsync(0);
        ASSERT_TRUE(WaitDone(task));
        EXPECT_EQ(task->status(), Status::Failed);
        EXPECT_FALSE(remote.Activate());
        EXPECT_EQ(remote.GetString("GameData"), "default");
        // The refusal is logged exactly once, however far beyond the limit the document goes.
        EXPECT_EQ(Log::Count(c.line), 1);
    }
    Log::ClearCapture();
    // "Huge" is one byte over the limit for a single value. That costs it its own place but not
    // the document's: the fetch succeeds and GameData is taken over.
    const std::string big = "{\"GameData\":\"served\",\"Huge\":\"" + std::string(RemoteConfig::kMaxValueBytes + 1, 'x') + "\"}";
    LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Response{200, big}; });
    HttpRemoteConfig remote(OptionsFor(server.Url()));
    ASSERT_TRUE(WaitDone(remote.FetchAsync(0)));
    ASSERT_TRUE(remote.Activate());
    EXPECT_EQ(remote.GetString("GameData"), "served");
    // The value that was left out reads like a key that was never sent: an empty text, as no
    // default is registered for it.
    EXPECT_EQ(remote.GetString("Huge"), "");
    EXPECT_EQ(Log::Count("left out 1 value larger than"), 1);
}

// Only the keys the game registered defaults for are kept, in memory and in the kept copy,
// so a document full of keys nobody reads costs nothing at the next start; a kept copy of
// more keys than a document may hold is refused at start.
TEST_F(RemoteConfigTest, OnlyTheKeysTheGameUsesAreKept) {
    {
        LoopbackHttpServer server([](const std::string&) {
            return LoopbackHttpServer::Response{200, R"({"Unused":"1","GameData":"served","Other":"2"})"};
        });
        HttpRemoteConfig remote(OptionsFor(server.Url()));
        // Registering defaults is what switches the filter on. Services in other tests here
        // register none, and the keys they fetch are kept.
        remote.SetDefaults({{"GameData", "default"}});
        ASSERT_TRUE(WaitDone(remote.FetchAsync(0)));
        ASSERT_TRUE(remote.Activate());
        EXPECT_EQ(remote.GetString("GameData"), "served");
        EXPECT_EQ(remote.GetString("Unused"), "");
    }
    // Neither "Unused" nor "Other" reached the file, so the filter acts before the copy is written
    // and not just when values are read.
    EXPECT_EQ(FileStore::ReadText("remote-config.json"), std::string(R"({"GameData":"served"})"));

    // Written straight to the cache file, since the service would not itself keep a document of
    // this size: 60000 filler keys and then GameData.
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (int i = 0; i < 60000; ++i) Json::AppendMember(kept, "k" + std::to_string(i), "1");
    Json::AppendMember(kept, "GameData", "old");
    ASSERT_TRUE(FileStore::WriteJson("remote-config.json", kept));
    Log::ClearCapture();
    HttpRemoteConfig offline(OptionsFor(""));
    offline.SetDefaults({{"GameData", "default"}});
    // The default and not "old": an oversized copy is refused as a whole and not searched for the
    // keys that are in use.
    EXPECT_EQ(offline.GetString("GameData"), "default");
    EXPECT_EQ(Log::Count("ignoring the kept document"), 1);
}

// The hand-driven double: a fetch stays open until the test completes or fails it, so code that
// waits for one can be tested without a server or timing.
TEST(ManualRemoteConfigTest, FetchesEndOnlyWhenTheTestSays) {
    ManualRemoteConfig remote;
    remote.SetDefaults({{"K", "default"}});
    auto task = remote.FetchAsync(0);
    EXPECT_FALSE(task->isDone());
    // The double records the cache expiry it was called with, so a test can check what its caller
    // asked for.
    EXPECT_EQ(remote.lastCacheExpiry, 0);
    // Completes the fetch from another thread, as a real worker would. The join comes before the
    // checks, so they see the finished state.
    std::thread other([&] { remote.CompleteFetch({{"K", "fetched"}}); });
    other.join();
    EXPECT_TRUE(task->succeeded());
    EXPECT_TRUE(remote.Activate());
    EXPECT_EQ(remote.GetString("K"), "fetched");

    auto second = remote.FetchAsync(0);
    // The first task has ended, so a further call starts a new one and does not hand the old one
    // out again.
    EXPECT_NE(second, task);
    remote.FailFetch();
    EXPECT_EQ(second->status(), Status::Failed);
    // The fetch has already failed, so this completion must change neither the task's status nor
    // the values waiting for Activate.
    remote.CompleteFetch({{"K", "too late"}});
    EXPECT_EQ(second->status(), Status::Failed) << "the first completion wins";
    EXPECT_FALSE(remote.Activate());
}

}  // namespace
}  // namespace vex
