// HttpGet in the browser: the page's own fetch (through emscripten's fetch library) instead
// of libcurl. The browser checks the certificates against its own store; the address rules,
// the total timeout and the cap on the body are ours and the same as on the desktop. There is
// no worker thread: Start returns at once and its callback runs on the main thread, between
// frames. A blocking Run cannot exist on the page's only thread and fails at once.
#include "engine/services/HttpGet.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace vex {
namespace {

// 0 https, 1 http on this machine, 2 http elsewhere, 3 another scheme, 4 unreadable; read by
// the browser's own address parser, so the page and the fetch agree on what the host is.
EM_JS(int, vexmoor_web_url_kind, (const char* text), {
    var url;
    try {
        url = new URL(UTF8ToString(text));
    } catch (e) {
        return 4;
    }
    if (!url.hostname) return 4;
    if (url.protocol === "https:") return 0;
    if (url.protocol !== "http:") return 3;
    var h = url.hostname.toLowerCase();
    if (h === "localhost" || h === "[::1]") return 1;
    var parts = h.split(".");
    if (parts.length === 4 && parts[0] === "127" && parts.every(function(p) { return /^[0-9]+$/.test(p); })) return 1;
    return 2;
});

// One fetch under way: what its callbacks need once the browser answers.
struct PendingFetch {
    HttpGet* owner = nullptr;
    std::function<void(HttpGetResult)> done;
    std::size_t limit = 0;
    emscripten_fetch_t* fetch = nullptr;
    bool cancelled = false;
};

// The browser's status for a request closed before it finished.
constexpr unsigned short kClosedStatus = static_cast<unsigned short>(-1);

}  // namespace

void EnsureCurlReady() {}

bool IsAllowedFetchUrl(std::string_view url, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (url.empty()) return refuse("no address is set");
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return refuse("the address has blanks or control characters");
    std::string text(url);
    switch (vexmoor_web_url_kind(text.c_str())) {
        case 0:
        case 1: return true;
        case 2: return refuse("plain http is only allowed for this machine; use https");
        case 3: return refuse("only https addresses are allowed");
        default: return refuse("the address cannot be read");
    }
}

HttpGetResult HttpGet::Run(const HttpGetRequest& request) {
    HttpGetResult out;
    if (!IsAllowedFetchUrl(request.url, &out.error)) return out;
    out.error = "a blocking fetch is not possible in the browser";
    return out;
}

void HttpGet::Start(const HttpGetRequest& request, std::function<void(HttpGetResult)> done) {
    HttpGetResult refused;
    if (cancel_.load()) {
        refused.outcome = HttpGetResult::Outcome::Cancelled;
        done(std::move(refused));
        return;
    }
    if (!IsAllowedFetchUrl(request.url, &refused.error) || multi_ != nullptr) {
        if (multi_ != nullptr) refused.error = "a fetch is already under way";
        done(std::move(refused));
        return;
    }
    auto* pending = new PendingFetch{this, std::move(done), request.maxResponseBytes, nullptr, false};
    multi_ = pending;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has one timeout for the whole request; the connect timeout is within it.
    attr.timeoutMSecs = static_cast<unsigned long>(request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 0);
    attr.userData = pending;
    auto finish = [](emscripten_fetch_t* fetch) {
        auto* p = static_cast<PendingFetch*>(fetch->userData);
        HttpGetResult out;
        if (p->cancelled || fetch->status == kClosedStatus) {
            out.outcome = HttpGetResult::Outcome::Cancelled;
        } else if (fetch->status == 0) {
            out.error = fetch->statusText[0] ? std::string(fetch->statusText)
                                             : std::string("the request failed (no answer, or refused by the browser)");
        } else if (static_cast<std::size_t>(fetch->numBytes) > p->limit) {
            out.error = "the response is larger than " + std::to_string(p->limit) + " bytes";
        } else {
            out.outcome = HttpGetResult::Outcome::Answered;
            out.status = fetch->status;
            if (fetch->data && fetch->numBytes > 0) out.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        std::unique_ptr<PendingFetch> owned(p);
        if (owned->owner->multi_ == owned.get()) owned->owner->multi_ = nullptr;
        // A fetch closed by Cancel is freed there; one that ended by itself is freed here.
        if (!owned->cancelled) emscripten_fetch_close(fetch);
        owned->done(std::move(out));
    };
    attr.onsuccess = finish;
    attr.onerror = finish;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    // A fetch the browser refused at once has already called back and freed its record.
    if (multi_ == pending) pending->fetch = fetch;
}

void HttpGet::Cancel() {
    cancel_.store(true);
    auto* pending = static_cast<PendingFetch*>(multi_);
    if (!pending) return;
    pending->cancelled = true;
    // Closing a fetch under way calls its error callback at once, which hands over the cancel.
    emscripten_fetch_close(pending->fetch);
}

}  // namespace vex
