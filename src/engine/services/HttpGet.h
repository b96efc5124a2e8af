#pragma once
// HttpGet: the one way the game fetches a document over the network, shared by the remote
// tuning and the trusted-time request. A blocking GET with libcurl, meant for a worker thread:
// TLS verification on (the system's CA store, or a CA file for private servers and tests),
// connect and total timeouts, a cap on the body, no redirects, and plain http only for hosts
// on this machine. Cancel, from any thread, wakes a running fetch and ends it at once.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vex {

// True for an https address, or an http one whose host is loopback; `why` says why not.
bool IsAllowedFetchUrl(std::string_view url, std::string* why = nullptr);

// Once per process, before any other libcurl call.
void EnsureCurlReady();

struct HttpGetRequest {
    std::string url;
    std::string caFile;  // empty: the system's CA store
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 8000;
    std::size_t maxResponseBytes = 1 << 20;
};

struct HttpGetResult {
    enum class Outcome { Answered, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    long status = 0;     // the HTTP status when answered
    std::string body;    // the body when answered, whatever the status
    std::string error;   // why, when failed
    bool answered() const { return outcome == Outcome::Answered; }
};

class HttpGet {
public:
    // Blocks until the server answered, the transfer failed (refused address, TLS, timeout,
    // body over the cap) or Cancel was called. The address is checked by IsAllowedFetchUrl.
    HttpGetResult Run(const HttpGetRequest& request);
#ifdef __EMSCRIPTEN__
    // The browser: starts the fetch and returns at once; `done` runs once on the main thread,
    // between frames (or at once for a refused address, and from Cancel for a cancel).
    void Start(const HttpGetRequest& request, std::function<void(HttpGetResult)> done);
#endif
    // Any thread: ends the running fetch (and any later one until Reset).
    void Cancel();
    void Reset() { cancel_.store(false); }
    // Ends the fetch running on `worker` (desktop: cancels and joins it; browser: there is
    // no worker, the fetch itself is cancelled) and leaves this ready for the next one.
    void CancelAndJoin(std::thread& worker) {
#ifdef __EMSCRIPTEN__
        (void)worker;
#else
        if (!worker.joinable()) return;
#endif
        Cancel();
#ifndef __EMSCRIPTEN__
        worker.join();
#endif
        Reset();
    }
    bool cancelled() const { return cancel_.load(); }

private:
    std::atomic<bool> cancel_{false};
    std::mutex multiMutex_;
    void* multi_ = nullptr;  // the running transfer set, so a cancel can wake it
};

}  // namespace vex
