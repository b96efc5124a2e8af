// HttpGet in the browser: the page's own fetch instead of libcurl. The browser checks the
// certificates against its own store; the rest is ours and the same as on the desktop: the
// address rules, one total timeout, the cap on the body (counted as it arrives, so an endless
// answer is cut off rather than held), no redirects followed and no cookies sent. There is no
// worker thread: Start returns at once and its callback runs on the main thread, between
// frames. A blocking Run cannot exist on the page's only thread and fails at once.
#include "engine/services/HttpGet.h"

#include <emscripten.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

// Starts fetch number `id`. When it ends the page calls vexmoor_web_fetch_ended(id, kind,
// status, size) with kind 0 answered, 1 failed; the body (or, when it failed,
// the reason) waits in the page until vexmoor_web_fetch_take copies it out.
EM_JS(void, vexmoor_web_fetch_start, (int id, const char* urlText, int timeoutMs, double limit), {
    var fetches = Module["vexmoorFetches"] = Module["vexmoorFetches"] || {};
    var url = UTF8ToString(urlText);
    var controller = new AbortController();
    var entry = { controller: controller, bytes: null, why: "", ended: false };
    fetches[id] = entry;
    var timer = 0;
    function end(kind, status, bytes) {
        if (entry.ended) return;
        entry.ended = true;
        if (timer) clearTimeout(timer);
        entry.bytes = bytes || new Uint8Array(0);
        // Called as a task of its own, never from inside Start or Cancel.
        setTimeout(function() { _vexmoor_web_fetch_ended(id, kind, status, entry.bytes.length); }, 0);
    }
    function fail(why) {
        controller.abort();
        end(1, 0, new TextEncoder().encode(why));
    }
    // A cancel is handed over by the game itself, at once: the page only stops and forgets.
    entry.cancel = function() {
        entry.ended = true;
        if (timer) clearTimeout(timer);
        controller.abort();
        delete fetches[id];
    };
    if (timeoutMs > 0) {
        timer = setTimeout(function() {
            timer = 0;
            fail("no complete answer within " + timeoutMs + " ms");
        }, timeoutMs);
    }
    fetch(url, { method: "GET", redirect: "manual", credentials: "omit", cache: "no-store", signal: controller.signal })
        .then(function(response) {
            if (response.type === "opaqueredirect") {
                fail("the server answered with a redirect, which is not followed");
                return;
            }
            var status = response.status;
            var parts = [];
            var size = 0;
            if (!response.body) {
                return response.arrayBuffer().then(function(buffer) {
                    if (buffer.byteLength > limit) fail("the response is larger than " + limit + " bytes");
                    else end(0, status, new Uint8Array(buffer));
                });
            }
            var reader = response.body.getReader();
            function next() {
                return reader.read().then(function(step) {
                    if (entry.ended) {
                        reader.cancel().catch(function() {});
                        return;
                    }
                    if (step.done) {
                        var all = new Uint8Array(size);
                        var at = 0;
                        parts.forEach(function(p) { all.set(p, at); at += p.length; });
                        end(0, status, all);
                        return;
                    }
                    size += step.value.length;
                    if (size > limit) {
                        reader.cancel().catch(function() {});
                        fail("the response is larger than " + limit + " bytes");
                        return;
                    }
                    parts.push(step.value);
                    return next();
                });
            }
            return next();
        })
        .catch(function(e) {
            if (entry.ended) return;
            fail("the request failed (" + (e && e.message ? e.message : String(e)) +
                 "; no answer, or refused by the browser)");
        });
});

// Copies fetch `id`'s body or reason into `into` (as long as its size said) and forgets it.
EM_JS(void, vexmoor_web_fetch_take, (int id, char* into), {
    var fetches = Module["vexmoorFetches"] || {};
    var entry = fetches[id];
    if (!entry) return;
    if (entry.bytes && entry.bytes.length) HEAPU8.set(entry.bytes, into);
    delete fetches[id];
});

EM_JS(void, vexmoor_web_fetch_cancel, (int id), {
    var entry = (Module["vexmoorFetches"] || {})[id];
    if (entry && entry.cancel) entry.cancel();
});

// One fetch under way: what its answer is handed to.
struct PendingFetch {
    int id = 0;
    vex::HttpGet* owner = nullptr;
    std::function<void(vex::HttpGetResult)> done;
    // Hands `out` over and forgets the fetch (set where the owner's running fetch is known).
    void (*finish)(PendingFetch*, vex::HttpGetResult out) = nullptr;
};

std::map<int, PendingFetch*>& Pending() {
    static std::map<int, PendingFetch*> pending;
    return pending;
}

}  // namespace

// The page's answer to fetch `id` (see vexmoor_web_fetch_start).
extern "C" EMSCRIPTEN_KEEPALIVE void vexmoor_web_fetch_ended(int id, int kind, int status, int size) {
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0u, '\0');
    vexmoor_web_fetch_take(id, bytes.data());
    auto it = Pending().find(id);
    if (it == Pending().end()) return;  // cancelled meanwhile: already handed over
    PendingFetch* pending = it->second;
    vex::HttpGetResult out;
    if (kind == 0) {
        out.outcome = vex::HttpGetResult::Outcome::Answered;
        out.status = status;
        out.body = std::move(bytes);
    } else {
        out.error = std::move(bytes);
    }
    pending->finish(pending, std::move(out));
}

namespace vex {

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
    if (multi_ != nullptr) {
        refused.error = "a fetch is already under way";
        done(std::move(refused));
        return;
    }
    if (!IsAllowedFetchUrl(request.url, &refused.error)) {
        done(std::move(refused));
        return;
    }
    static int lastId = 0;
    auto* pending = new PendingFetch{++lastId, this, std::move(done), nullptr};
    pending->finish = [](PendingFetch* p, HttpGetResult out) {
        std::unique_ptr<PendingFetch> owned(p);
        Pending().erase(owned->id);
        if (owned->owner->multi_ == owned.get()) owned->owner->multi_ = nullptr;
        owned->done(std::move(out));
    };
    Pending()[pending->id] = pending;
    multi_ = pending;
    // The browser has one timeout for the whole request; the connect timeout is within it.
    vexmoor_web_fetch_start(pending->id, request.url.c_str(),
                            static_cast<int>(request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 0),
                            static_cast<double>(request.maxResponseBytes));
}

void HttpGet::Cancel() {
    cancel_.store(true);
    auto* pending = static_cast<PendingFetch*>(multi_);
    if (!pending) return;
    // The page stops the fetch and forgets it; the cancel is handed over here, at once, so
    // that the owner may go away right after.
    vexmoor_web_fetch_cancel(pending->id);
    HttpGetResult out;
    out.outcome = HttpGetResult::Outcome::Cancelled;
    pending->finish(pending, std::move(out));
}

}  // namespace vex
