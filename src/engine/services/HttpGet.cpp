/*
 * Checks an address, then fetches it with one libcurl transfer that another thread can break off.
 * Run blocks its caller: it puts an easy handle inside a multi handle, loops over perform and
 * poll, and sorts the end into answered, failed or cancelled. Cancel shares two things with it,
 * the atomic flag that the loop tests and the multi handle that multiMutex_ guards. The flag stays
 * set until Reset, so a transfer begun before that is not performed.
 */
#include "engine/services/HttpGet.h"

#include <curl/curl.h>

#include <cctype>

namespace vex {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// 127.x.y.z written as four plain decimal parts.
bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    // The bound includes host.size() so that a trailing dot gets one more pass, where no digit is
    // found and the address is refused.
    while (i <= host.size()) {
        std::size_t start = i;
        int value = 0;
        while (i < host.size() && std::isdigit(static_cast<unsigned char>(host[i]))) {
            value = value * 10 + (host[i] - '0');
            // i still points at the current digit, so a fourth digit gives i - start == 3 and is
            // refused, which also keeps value small: "256" fails on its value, "0127" on its
            // length.
            if (value > 255 || i - start >= 3) return false;
            ++i;
        }
        if (i == start) return false;
        if (parts == 0) first = value;
        ++parts;
        if (i == host.size()) break;
        if (host[i] != '.') return false;
        ++i;
    }
    return parts == 4 && first == 127;
}

bool IsLoopbackHost(std::string_view host) {
    return EqualsNoCase(host, "localhost") || host == "[::1]" || host == "::1" || IsLoopbackIpv4(host);
}

struct Body {
    std::string text;
    std::size_t limit = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    // A body of exactly limit bytes still passes: with a limit of 10 and 8 held, a chunk of 2 is
    // kept and one of 3 aborts.
    if (body->text.size() + n > body->limit) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, n);
    return n;
}

}  // namespace

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsAllowedFetchUrl(std::string_view url, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (url.empty()) return refuse("no address is set");
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return refuse("the address has blanks or control characters");
    EnsureCurlReady();
    CURLU* parsed = curl_url();
    if (!parsed) return refuse("out of memory");
    std::string text(url);
    // Flags of 0 mean that no scheme is guessed, so an address without one fails here.
    bool ok = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    if (ok) ok = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                 curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // The texts are copied before curl_free, and a null pointer must not reach std::string's
    // constructor.
    std::string schemeText = scheme ? scheme : "";
    std::string hostText = host ? host : "";
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!ok || hostText.empty()) return refuse("the address cannot be read");
    if (EqualsNoCase(schemeText, "https")) return true;
    if (EqualsNoCase(schemeText, "http")) {
        if (IsLoopbackHost(hostText)) return true;
        return refuse("plain http is only allowed for this machine; use https");
    }
    return refuse("only https addresses are allowed");
}

void HttpGet::Cancel() {
    // The flag goes first: if Run has not yet published its handle there is nothing to wake, but
    // its loop sees the flag before it transfers anything.
    cancel_.store(true);
    std::lock_guard lock(multiMutex_);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpGetResult HttpGet::Run(const HttpGetRequest& request) {
    using Outcome = HttpGetResult::Outcome;
    HttpGetResult out;
    if (!IsAllowedFetchUrl(request.url, &out.error)) return out;
    EnsureCurlReady();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        out.error = "the fetch could not start";
        return out;
    }
    Body body;
    body.limit = request.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Only the address given was checked, so a redirect is not followed; a 302 comes back as an
    // answer with that status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vexmoor/" VEXMOOR_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard lock(multiMutex_);
        multi_ = multi;
    }

    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!cancel_.load()) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            finished = true;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                finished = true;
            }
        if (finished || running == 0) {
            finished = true;
            break;
        }
        // Waits for socket activity, at most a second. A wakeup sent before the wait starts is
        // remembered and ends it at once, so a cancel in between is not lost.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Must come before the easy handle is cleaned up; the status is 0 when no response code
    // arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
    {
        std::lock_guard lock(multiMutex_);
        // Cleared under the lock before the handle is destroyed, so Cancel cannot wake a freed
        // one.
        multi_ = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    // A cancel wins even over a transfer that has just completed: its body is dropped.
    if (!finished || cancel_.load()) {
        out.outcome = Outcome::Cancelled;
        return out;
    }
    if (result != CURLE_OK) {
        const std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
        // tooLarge is tested first because libcurl itself reports the aborted transfer only as a
        // write error.
        if (body.tooLarge) out.error = "the response is larger than " + std::to_string(body.limit) + " bytes";
        else if (result == CURLE_PEER_FAILED_VERIFICATION)
            out.error = "the server's certificate does not verify (" + detail + ")";
        else if (result == CURLE_SSL_CACERT_BADFILE)
            out.error = "the CA file \"" + request.caFile + "\" cannot be used (" + detail + ")";
        else if (result == CURLE_OPERATION_TIMEDOUT)
            out.error = "no complete answer within " + std::to_string(request.totalTimeoutMs) + " ms (" + detail + ")";
        else out.error = detail;
        return out;
    }
    out.outcome = Outcome::Answered;
    out.body = std::move(body.text);
    return out;
}

}  // namespace vex
