/*
 * Turns a JSON object into text values by key and serves them to the game, with the game's own
 * defaults behind them. A fetch runs from FetchAsync through Run to Finish, which parses the body,
 * parks the values under a mutex and only then ends the task. Activate later moves the parked
 * values into the active map, and OnActivated writes that map to disk for the constructor to load
 * at the next start. Only the parked document is guarded by the mutex; the active and default maps
 * have no lock and belong to the main thread.
 */
#include "engine/services/RemoteConfig.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"
#include "engine/services/HttpGet.h"

namespace vex {
namespace {

std::unique_ptr<RemoteConfig>& Slot() {
    static std::unique_ptr<RemoteConfig> s;
    return s;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both the kept file and a fetched body come through here, so the same limits apply to each. An
// empty object is a valid document with no values.
std::optional<RemoteValues> DocumentFrom(const nlohmann::ordered_json& json, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "the document is not a JSON object";
        return std::nullopt;
    }
    // Checked before anything is copied: 256 keys pass, 257 refuse the whole document.
    if (json.size() > RemoteConfig::kMaxKeys) {
        if (why)
            *why = "the document has " + std::to_string(json.size()) + " keys, more than the " +
                   std::to_string(RemoteConfig::kMaxKeys) + " a tuning document may hold";
        return std::nullopt;
    }
    RemoteValues values;
    std::size_t dropped = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // A JSON string is taken without its quotes, while other types become their JSON text, so
        // the number 5 is read back as "5".
        std::string value = it->is_string() ? it->get<std::string>() : Json::Dump(*it);
        // The size is measured on the converted text. The limit is 64 * 1024 = 65536 bytes: a
        // value of exactly that size stays, one byte more is left out and the other keys still
        // load.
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
    // Built on first use, and again after Set(nullptr) has emptied the slot.
    if (!s) s = std::make_unique<HttpRemoteConfig>(HttpRemoteConfig::OptionsFromSettings());
    return *s;
}

// References obtained from Get before this call are dangling afterwards, so callers should ask Get
// again.
void RemoteConfig::Set(std::unique_ptr<RemoteConfig> service) {
    // Destroy the old service (joining its worker) before the new one takes the slot.
    Slot().reset();
    Slot() = std::move(service);
}

// ---- RemoteConfigValues ----

void RemoteConfigValues::SetDefaults(const RemoteValues& defaults) {
    // Replaces the earlier defaults rather than merging. The active values are filtered at once
    // because the constructor loads the kept document before any defaults are known. Keys dropped
    // here do not return if a later call registers them; they need another activation.
    defaults_ = defaults;
    KeepUsed(active_);
}

void RemoteConfigValues::KeepUsed(RemoteValues& values) const {
    // With no defaults the filter would erase every key, so an empty map means "keep all".
    if (defaults_.empty()) return;
    for (auto it = values.begin(); it != values.end();) {
        // erase returns the next element, so the iterator is advanced by hand only when the entry
        // stays.
        if (defaults_.find(it->first) == defaults_.end()) it = values.erase(it);
        else ++it;
    }
}

bool RemoteConfigValues::Activate() {
    std::optional<RemoteValues> fetched;
    {
        // The lock covers just the swap, so filtering and the file write in OnActivated never hold
        // up a worker in StoreFetched. The swap also empties fetched_, which makes a second
        // Activate without a new fetch return false.
        std::lock_guard lock(fetchedMutex_);
        fetched.swap(fetched_);
    }
    if (!fetched) return false;
    KeepUsed(*fetched);
    // The whole map is replaced: a key the new document lacks falls back to its default, not to
    // its previous active value.
    active_ = std::move(*fetched);
    OnActivated(active_);
    return true;
}

std::string RemoteConfigValues::GetString(std::string_view key) const {
    // An active value that is an empty string still wins over the default.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

void RemoteConfigValues::StoreFetched(RemoteValues values) {
    std::lock_guard lock(fetchedMutex_);
    // A document that was fetched but not yet activated is overwritten; only the newest one is
    // kept.
    fetched_ = std::move(values);
}

// ---- HttpRemoteConfig ----

HttpRemoteConfig::HttpRemoteConfig(Options options) : options_(std::move(options)) {
    EnsureCurlReady();
    if (options_.cacheFile.empty() || DataDir::Get().empty()) return;
    if (std::optional<nlohmann::ordered_json> cached = FileStore::ReadJson(options_.cacheFile)) {
        std::string why;
        // Goes straight to the active map, so the kept values can be read without an Activate
        // call, and the file is not written again.
        if (std::optional<RemoteValues> values = DocumentFrom(*cached, &why)) SetActive(std::move(*values));
        else Log::Warning("Remote tuning: ignoring the kept document " + options_.cacheFile + ": " + why);
    }
}

// The worker uses this object's members, so it must have ended before they are destroyed;
// destroying a std::thread that is still joinable would also terminate the program.
HttpRemoteConfig::~HttpRemoteConfig() { JoinWorker(); }

void HttpRemoteConfig::JoinWorker() { fetch_.CancelAndJoin(worker_); }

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

bool HttpRemoteConfig::IsAllowedUrl(std::string_view url, std::string* why) { return IsAllowedFetchUrl(url, why); }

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
    // With an expiry of 3600, a success 600 seconds ago ends the task as Succeeded without a
    // request. Nothing new is stored then, so Activate returns false if that document is already
    // active. The steady clock keeps the age right when the system time changes.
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
#ifdef __EMSCRIPTEN__
    // The browser answers on the main thread between frames: no worker.
    fetch_.Start(RequestFor(options_), [this, task](HttpGetResult fetched) { Finish(task, std::move(fetched)); });
#else
    // The lambda holds its own reference to the task, so the task outlives a caller that drops it.
    // The bare this is valid because the destructor joins the worker.
    worker_ = std::thread([this, task] { Run(task); });
#endif
    return task;
}

HttpGetRequest HttpRemoteConfig::RequestFor(const Options& options) {
    HttpGetRequest request;
    request.url = options.url;
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.totalTimeoutMs = options.totalTimeoutMs;
    request.maxResponseBytes = options.maxResponseBytes;
    return request;
}

void HttpRemoteConfig::Run(std::shared_ptr<RemoteFetchTask> task) { Finish(task, fetch_.Run(RequestFor(options_))); }

void HttpRemoteConfig::Finish(const std::shared_ptr<RemoteFetchTask>& task, HttpGetResult fetched) {
    using Status = RemoteFetchTask::Status;
    // Cancelling is a normal end, for example at shutdown, so it is not logged as a warning.
    if (fetched.outcome == HttpGetResult::Outcome::Cancelled) {
        task->Finish(Status::Cancelled);
        return;
    }
    if (!fetched.answered()) {
        Log::Warning("Remote tuning: the fetch failed: " + fetched.error);
        task->Finish(Status::Failed);
        return;
    }
    const long httpStatus = fetched.status;
    const std::string& bodyText = fetched.body;
    // Only 200 counts; other 2xx answers fail too. No failure path touches the parked or active
    // values, so the game goes on with what it had.
    if (httpStatus != 200) {
        Log::Warning("Remote tuning: the server answered " + std::to_string(httpStatus) + ".");
        task->Finish(Status::Failed);
        return;
    }
    std::string why;
    std::optional<RemoteValues> values = ParseDocument(bodyText, &why);
    if (!values) {
        Log::Warning("Remote tuning: the fetch brought nothing usable: " + why + ".");
        task->Finish(Status::Failed);
        return;
    }
    // The values and the time must be written before the task ends: the main thread may call
    // Activate as soon as it sees Succeeded, and the task's atomic status makes the earlier writes
    // visible to it.
    StoreFetched(std::move(*values));
    lastSuccessTime_ = SteadySeconds();
    task->Finish(Status::Succeeded);
}

void HttpRemoteConfig::OnActivated(const RemoteValues& active) {
    if (options_.cacheFile.empty() || DataDir::Get().empty()) return;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Activate has already filtered the map, so keys without a default do not reach the file once
    // defaults are set.
    for (const auto& [key, value] : active) Json::AppendMember(json, key, value);
    FileStore::WriteJson(options_.cacheFile, json);
}

// ---- ManualRemoteConfig ----

std::shared_ptr<RemoteFetchTask> ManualRemoteConfig::FetchAsync(double cacheExpirySeconds) {
    // Counts each call, including those that get the running task back.
    ++fetchCount;
    lastCacheExpiry = cacheExpirySeconds;
    if (current && !current->isDone()) return current;
    current = std::make_shared<RemoteFetchTask>();
    return current;
}

void ManualRemoteConfig::CompleteFetch(RemoteValues values) {
    // Without this check a late call would park values for a fetch that has already ended.
    if (!current || current->isDone()) return;
    StoreFetched(std::move(values));
    current->Finish(RemoteFetchTask::Status::Succeeded);
}

void ManualRemoteConfig::FailFetch() {
    // A task that has already ended keeps its first outcome, so no isDone check is needed.
    if (current) current->Finish(RemoteFetchTask::Status::Failed);
}

void ManualRemoteConfig::CancelFetch() {
    if (current) current->Finish(RemoteFetchTask::Status::Cancelled);
}

}  // namespace vex
