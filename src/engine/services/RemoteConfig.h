#pragma once
// RemoteConfig: tuning values served from outside the game, so balance can change without a
// new release. The game registers defaults, starts a fetch, activates what arrived and reads
// values by key as text. A fetch runs off the main thread; its completion only stores the
// fetched document and flips the task's atomic status, which the main thread polls once per
// frame. SetDefaults, Activate and GetString belong to the main thread.
//
// HttpRemoteConfig fetches a JSON object of key -> value ({"GameData": "<json text>"}; a
// non-text value is kept as its compact JSON) over HTTPS with libcurl, TLS verification on,
// connect and total timeouts, on a worker thread that is cancelled and joined when the
// service goes away. Plain http is accepted only for loopback hosts (local test servers).
// The last activated document is kept in remote-config.json in the data folder and is the
// active one at the next start, until a newer fetch is activated. The address comes from
// assets/settings.json, key "remoteConfigUrl"; an empty address fails every fetch at once.
//
// A document holds at most kMaxKeys keys (a larger one is refused whole) and values of at
// most kMaxValueBytes (larger ones are left out); once the game has registered its defaults
// only the keys it registered are kept, in memory and in the kept copy, so start-up stays
// quick whatever the server sent.
//
// ManualRemoteConfig is the test double: its fetches end when the test says so.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/services/HttpGet.h"

namespace vex {

// The running fetch as the caller sees it: Running until the worker finishes it.
class RemoteFetchTask {
public:
    enum class Status { Running, Succeeded, Failed, Cancelled };

    Status status() const { return status_.load(std::memory_order_acquire); }
    bool isDone() const { return status() != Status::Running; }
    bool succeeded() const { return status() == Status::Succeeded; }
    // Any thread; the first completion wins.
    void Finish(Status status) {
        Status expected = Status::Running;
        status_.compare_exchange_strong(expected, status, std::memory_order_acq_rel);
    }

private:
    std::atomic<Status> status_{Status::Running};
};

using RemoteValues = std::map<std::string, std::string, std::less<>>;

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    static constexpr std::size_t kMaxKeys = 256;
    static constexpr std::size_t kMaxValueBytes = 64u << 10;

    // Values GetString falls back to for keys no activated document holds.
    virtual void SetDefaults(const RemoteValues& defaults) = 0;
    // Starts a fetch; with cacheExpirySeconds > 0 a fetch that succeeded less than that long
    // ago is reused. While a fetch runs, its task is returned again.
    virtual std::shared_ptr<RemoteFetchTask> FetchAsync(double cacheExpirySeconds) = 0;
    // Makes the last fetched document the active one; false when nothing new was fetched.
    virtual bool Activate() = 0;
    // The active value of key, else its default, else "".
    virtual std::string GetString(std::string_view key) const = 0;

    // The service the game uses: the HTTP one from the settings until Set replaces it.
    static RemoteConfig& Get();
    // Replaces the service (the old one is stopped and its worker joined); null goes back
    // to the settings' HTTP service on the next Get.
    static void Set(std::unique_ptr<RemoteConfig> service);
};

// Shared bookkeeping of both implementations: defaults, the active and the fetched document.
class RemoteConfigValues : public RemoteConfig {
public:
    void SetDefaults(const RemoteValues& defaults) override;
    bool Activate() override;
    std::string GetString(std::string_view key) const override;

protected:
    // Any thread: the document a finished fetch brought.
    void StoreFetched(RemoteValues values);
    // Main thread, after a document became active.
    virtual void OnActivated(const RemoteValues& /*active*/) {}
    void SetActive(RemoteValues values) {
        active_ = std::move(values);
        KeepUsed(active_);
    }
    // Drops the keys the game registered no default for (none while no default is set).
    void KeepUsed(RemoteValues& values) const;

private:
    RemoteValues defaults_;
    RemoteValues active_;
    mutable std::mutex fetchedMutex_;
    std::optional<RemoteValues> fetched_;
};

class HttpRemoteConfig : public RemoteConfigValues {
public:
    struct Options {
        std::string url;
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 8000;
        // Where the last activated document is kept; empty keeps nothing.
        std::string cacheFile = "remote-config.json";
        std::size_t maxResponseBytes = 1 << 20;
    };

    explicit HttpRemoteConfig(Options options);
    // Cancels a running fetch and joins its worker.
    ~HttpRemoteConfig() override;

    // Options from assets/settings.json ("remoteConfigUrl"; "" when absent, logged).
    static Options OptionsFromSettings();

    std::shared_ptr<RemoteFetchTask> FetchAsync(double cacheExpirySeconds) override;

    // True for an https address, or an http one whose host is loopback; `why` says why not.
    static bool IsAllowedUrl(std::string_view url, std::string* why = nullptr);
    // A fetched body as a document; nothing with the reason for anything but a JSON object.
    static std::optional<RemoteValues> ParseDocument(std::string_view body, std::string* why = nullptr);

    static constexpr const char* kSettingsKey = "remoteConfigUrl";

protected:
    void OnActivated(const RemoteValues& active) override;

private:
    static HttpGetRequest RequestFor(const Options& options);
    // The worker: fetches, then Finish.
    void Run(std::shared_ptr<RemoteFetchTask> task);
    // Reads what the fetch brought into the task's outcome.
    void Finish(const std::shared_ptr<RemoteFetchTask>& task, HttpGetResult fetched);
    void JoinWorker();

    Options options_;
    std::thread worker_;
    std::shared_ptr<RemoteFetchTask> current_;
    HttpGet fetch_;
    std::optional<double> lastSuccessTime_;  // steady seconds; written by the worker, read after its task ended
};

class ManualRemoteConfig : public RemoteConfigValues {
public:
    std::shared_ptr<RemoteFetchTask> FetchAsync(double cacheExpirySeconds) override;
    // Ends the running fetch with a document (any thread).
    void CompleteFetch(RemoteValues values);
    void FailFetch();
    void CancelFetch();

    int fetchCount = 0;
    double lastCacheExpiry = -1;
    std::shared_ptr<RemoteFetchTask> current;
};

}  // namespace vex
