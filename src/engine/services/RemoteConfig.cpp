#include "engine/services/RemoteConfig.h"

#include <curl/curl.h>

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"

namespace vex {
namespace {

std::unique_ptr<RemoteConfig>& Slot() {
    static std::unique_ptr<RemoteConfig> s;
    return s;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    while (i <= host.size()) {
        std::size_t start = i;
        int value = 0;
        while (i < host.size() && std::isdigit(static_cast<unsigned char>(host[i]))) {
            value = value * 10 + (host[i] - '0');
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
    if (body->text.size() + n > body->limit) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, n);
    return n;
}

std::optional<RemoteValues> DocumentFrom(const nlohmann::ordered_json& json, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "the document is not a JSON object";
        return std::nullopt;
    }
    if (json.size() > RemoteConfig::kMaxKeys) {
        if (why)
            *why = "the document has " + std::to_string(json.size()) + " keys, more than the " +
                   std::to_string(RemoteConfig::kMaxKeys) + " a tuning document may hold";
        return std::nullopt;
    }
    RemoteValues values;
    std::size_t dropped = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        std::string value = it->is_string() ? it->get<std::string>() : Json::Dump(*it);
        if (value.size() > RemoteConfig::kMaxValueBytes) {
            ++dropped;
            continue;
        }
        values[it.key()] = std::move(value);
    }
    if (dropped > 0)
        Log::Warning("Remote tuning: left out " + std::to_string(dropped) + " value" + (dropped == 1 ? "" : "s") +
                     " larger than " + std::to_string(RemoteConfig::kMaxValueBytes) + " bytes");
    return values;
}

}  // namespace

// ---- RemoteConfig ----

RemoteConfig& RemoteConfig::Get() {
    auto& s = Slot();
    if (!s) s = std::make_unique<HttpRemoteConfig>(HttpRemoteConfig::OptionsFromSettings());
    return *s;
}

void RemoteConfig::Set(std::unique_ptr<RemoteConfig> service) {
    // Destroy the old service (joining its worker) before the new one takes the slot.
    Slot().reset();
    Slot() = std::move(service);
}

// ---- RemoteConfigValues ----

void RemoteConfigValues::SetDefaults(const RemoteValues& defaults) {
    defaults_ = defaults;
    KeepUsed(active_);
}

void RemoteConfigValues::KeepUsed(RemoteValues& values) const {
    if (defaults_.empty()) return;
    for (auto it = values.begin(); it != values.end();) {
        if (defaults_.find(it->first) == defaults_.end()) it = values.erase(it);
        else ++it;
    }
}

bool RemoteConfigValues::Activate() {
    std::optional<RemoteValues> fetched;
    {
        std::lock_guard lock(fetchedMutex_);
        fetched.swap(fetched_);
    }
    if (!fetched) return false;
    KeepUsed(*fetched);
    active_ = std::move(*fetched);
    OnActivated(active_);
    return true;
}

std::string RemoteConfigValues::GetString(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

void RemoteConfigValues::StoreFetched(RemoteValues values) {
    std::lock_guard lock(fetchedMutex_);
    fetched_ = std::move(values);
}

// ---- HttpRemoteConfig ----

HttpRemoteConfig::HttpRemoteConfig(Options options) : options_(std::move(options)) {
    EnsureCurl();
    if (options_.cacheFile.empty() || DataDir::Get().empty()) return;
    if (std::optional<nlohmann::ordered_json> cached = FileStore::ReadJson(options_.cacheFile)) {
        std::string why;
        if (std::optional<RemoteValues> values = DocumentFrom(*cached, &why)) SetActive(std::move(*values));
        else Log::Warning("Remote tuning: ignoring the kept document " + options_.cacheFile + ": " + why);
    }
}

HttpRemoteConfig::~HttpRemoteConfig() { JoinWorker(); }

void HttpRemoteConfig::JoinWorker() {
    if (!worker_.joinable()) return;
    cancel_.store(true);
    {
        std::lock_guard lock(multiMutex_);
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    worker_.join();
    cancel_.store(false);
}

HttpRemoteConfig::Options HttpRemoteConfig::OptionsFromSettings() {
    Options options;
    std::optional<nlohmann::ordered_json> json = Json::ReadSettings("Remote tuning");
    if (!json) return options;
    auto it = json->find(kSettingsKey);
    if (it == json->end() || !it->is_string()) {
        Log::Warning(std::string("Remote tuning: the settings have no text \"") + kSettingsKey + "\".");
        return options;
    }
    options.url = it->get<std::string>();
    return options;
}

bool HttpRemoteConfig::IsAllowedUrl(std::string_view url, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (url.empty()) return refuse("no address is set");
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return refuse("the address has blanks or control characters");
    EnsureCurl();
    CURLU* parsed = curl_url();
    if (!parsed) return refuse("out of memory");
    std::string text(url);
    bool ok = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    if (ok) ok = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                 curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK;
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

std::optional<RemoteValues> HttpRemoteConfig::ParseDocument(std::string_view body, std::string* why) {
    std::string error;
    std::optional<nlohmann::ordered_json> json = Json::Parse(body, &error);
    if (!json) {
        if (why) *why = "the response is not JSON (" + error + ")";
        return std::nullopt;
    }
    return DocumentFrom(*json, why);
}

std::shared_ptr<RemoteFetchTask> HttpRemoteConfig::FetchAsync(double cacheExpirySeconds) {
    if (current_ && !current_->isDone()) return current_;
    JoinWorker();  // the last worker has finished; reclaim its thread
    auto task = std::make_shared<RemoteFetchTask>();
    current_ = task;
    if (cacheExpirySeconds > 0 && lastSuccessTime_ && SteadySeconds() - *lastSuccessTime_ < cacheExpirySeconds) {
        task->Finish(RemoteFetchTask::Status::Succeeded);
        return task;
    }
    std::string why;
    if (!IsAllowedUrl(options_.url, &why)) {
        // No address is how the game ships: only an address that is refused is a warning.
        if (options_.url.empty()) Log::Info("Remote tuning: not fetching: " + why + ".");
        else Log::Warning("Remote tuning: not fetching: " + why + ".");
        task->Finish(RemoteFetchTask::Status::Failed);
        return task;
    }
    worker_ = std::thread([this, task] { Run(task); });
    return task;
}

void HttpRemoteConfig::Run(std::shared_ptr<RemoteFetchTask> task) {
    using Status = RemoteFetchTask::Status;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        Log::Warning("Remote tuning: the fetch could not start.");
        task->Finish(Status::Failed);
        return;
    }
    Body body;
    body.limit = options_.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(easy, CURLOPT_URL, options_.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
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
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    long httpStatus = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    {
        std::lock_guard lock(multiMutex_);
        multi_ = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    if (!finished || cancel_.load()) {
        task->Finish(Status::Cancelled);
        return;
    }
    if (result != CURLE_OK) {
        std::string reason = body.tooLarge ? "the response is larger than " + std::to_string(body.limit) + " bytes"
                             : errorText[0] ? std::string(errorText)
                                            : std::string(curl_easy_strerror(result));
        Log::Warning("Remote tuning: the fetch failed: " + reason);
        task->Finish(Status::Failed);
        return;
    }
    if (httpStatus != 200) {
        Log::Warning("Remote tuning: the server answered " + std::to_string(httpStatus) + ".");
        task->Finish(Status::Failed);
        return;
    }
    std::string why;
    std::optional<RemoteValues> values = ParseDocument(body.text, &why);
    if (!values) {
        Log::Warning("Remote tuning: the fetch brought nothing usable: " + why + ".");
        task->Finish(Status::Failed);
        return;
    }
    StoreFetched(std::move(*values));
    lastSuccessTime_ = SteadySeconds();
    task->Finish(Status::Succeeded);
}

void HttpRemoteConfig::OnActivated(const RemoteValues& active) {
    if (options_.cacheFile.empty() || DataDir::Get().empty()) return;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : active) Json::AppendMember(json, key, value);
    FileStore::WriteJson(options_.cacheFile, json);
}

// ---- ManualRemoteConfig ----

std::shared_ptr<RemoteFetchTask> ManualRemoteConfig::FetchAsync(double cacheExpirySeconds) {
    ++fetchCount;
    lastCacheExpiry = cacheExpirySeconds;
    if (current && !current->isDone()) return current;
    current = std::make_shared<RemoteFetchTask>();
    return current;
}

void ManualRemoteConfig::CompleteFetch(RemoteValues values) {
    if (!current || current->isDone()) return;
    StoreFetched(std::move(values));
    current->Finish(RemoteFetchTask::Status::Succeeded);
}

void ManualRemoteConfig::FailFetch() {
    if (current) current->Finish(RemoteFetchTask::Status::Failed);
}

void ManualRemoteConfig::CancelFetch() {
    if (current) current->Finish(RemoteFetchTask::Status::Cancelled);
}

}  // namespace vex
