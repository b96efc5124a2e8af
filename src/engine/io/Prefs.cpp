#include "engine/io/Prefs.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/io/SaveWatch.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace vex {
namespace {

namespace fs = std::filesystem;

// Variant index matches PrefType. Integers are kept at the 64 bits SQLite stores, so a
// stored value beyond the int range is seen as it is (and saturated by GetInt), never
// silently wrapped.
using PrefValue = std::variant<std::int64_t, float, std::string>;

// Seconds between two log lines about the same failing store.
constexpr float kFailureLogPeriod = 60.0f;

struct CachedPref {
    PrefValue value;
    bool stored = false;  // the database holds exactly this value
};

const char* TypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "";
}

std::optional<PrefType> TypeFromName(std::string_view name) {
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "string") return PrefType::String;
    return std::nullopt;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

enum class OpenOutcome { Ok, Corrupt, Failed };

// The one store of the process.
struct PrefsStore {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string path;  // empty while in memory
    std::map<std::string, CachedPref, std::less<>> cache;
    bool warnedInMemory = false;
    // Changes the database has not taken yet (a full disk, a read-only file): keys whose
    // cached value or deletion still has to reach it, retried on every later change and
    // by RetryUnsaved.
    std::set<std::string, std::less<>> unsaved;
    bool unsavedDeleteAll = false;
    std::optional<float> lastFailureLog;  // Time::realtimeSinceStartup of the last line
    int failuresSinceLog = 0;
    bool simulateFailure = false;
    // Key writes left before the simulated failure starts (negative: none planned).
    int writesBeforeFailure = -1;
    // Transactions committed since the process started.
    std::uint64_t commits = 0;
    // The open batches, the keys they changed (set or deleted) and what runs after the
    // outermost one commits.
    int batchDepth = 0;
    std::set<std::string, std::less<>> batchKeys;
    bool batchDeleteAll = false;
    // A Flush asked for inside the open batch: its commit takes what waits, changed or not.
    bool batchFlush = false;
    std::vector<std::function<void(bool)>> afterCommit;
    // Changes waiting for their moment (SetIntLater), and since when the oldest has waited
    // (Time::realtimeSinceStartup).
    std::set<std::string, std::less<>> later;
    std::optional<float> laterSince;
    // Changes that go with the next write, whenever that comes.
    std::set<std::string, std::less<>> withNext;

    ~PrefsStore() { CloseDb(); }

    void CloseDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        upsert = remove = removeAll = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
        path.clear();
        cache.clear();
        unsaved.clear();
        unsavedDeleteAll = false;
        lastFailureLog.reset();
        failuresSinceLog = 0;
        batchKeys.clear();
        batchDeleteAll = false;
        batchFlush = false;
        later.clear();
        laterSince.reset();
        withNext.clear();
    }

    // What waits for its moment or for the next write joins the changes about to be written.
    void TakeLater() {
        if (!later.empty()) {
            unsaved.merge(later);
            later.clear();
            laterSince.reset();
        }
        if (!withNext.empty()) {
            unsaved.merge(withNext);
            withNext.clear();
        }
    }

    bool NothingWaits() const { return later.empty() && withNext.empty(); }

    // Writes what waits for its moment or the next write; true when nothing waits any more.
    bool FlushLater() {
        if (batchDepth > 0) {
            batchFlush = true;
            return true;
        }
        if (NothingWaits()) return unsaved.empty() && !unsavedDeleteAll;
        const std::size_t earlier = unsaved.size();
        TakeLater();
        const bool stored = WriteWaiting(earlier);
        if (stored) SaveWatch::Saved();
        return stored;
    }

    std::string Message() const { return OneLine(db ? sqlite3_errmsg(db) : "out of memory"); }

    static bool IsCorruption(int rc) {
        int primary = rc & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    OpenOutcome CheckIntegrity(std::string& reason) {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* first = sqlite3_column_text(check, 0);
            std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
            sqlite3_finalize(check);
            if (verdict == "ok") return OpenOutcome::Ok;
            reason = "integrity check: " + OneLine(verdict);
            return OpenOutcome::Corrupt;
        }
        reason = Message();
        sqlite3_finalize(check);
        return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }

    bool LoadCache(std::string& reason, int& rc) {
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        if (rc != SQLITE_OK) {
            reason = Message();
            return false;
        }
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            const unsigned char* typeText = sqlite3_column_text(select, 1);
            std::optional<PrefType> type = TypeFromName(typeText ? reinterpret_cast<const char*>(typeText) : "");
            if (!key || !type) {
                Log::Warning("Prefs: skipped a row with an unknown type in " + path);
                continue;
            }
            CachedPref pref;
            pref.stored = true;
            switch (*type) {
                case PrefType::Int: pref.value = static_cast<std::int64_t>(sqlite3_column_int64(select, 2)); break;
                case PrefType::Float:
                    // SQLite keeps a NaN as NULL.
                    pref.value = sqlite3_column_type(select, 2) == SQLITE_NULL
                                     ? std::nanf("")
                                     : static_cast<float>(sqlite3_column_double(select, 2));
                    break;
                case PrefType::String: {
                    const unsigned char* text = sqlite3_column_text(select, 2);
                    int bytes = sqlite3_column_bytes(select, 2);
                    pref.value = std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(bytes));
                    break;
                }
            }
            cache.emplace(std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(sqlite3_column_bytes(select, 0))),
                          std::move(pref));
        }
        if (rc != SQLITE_DONE) reason = Message();
        sqlite3_finalize(select);
        return rc == SQLITE_DONE;
    }

    // Opens file (":memory:" for none) and readies the table, statements and cache.
    OpenOutcome OpenFile(const std::string& file, std::string& reason) {
        CloseDb();
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            reason = Message();
            CloseDb();
            return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
        }
        path = file == ":memory:" ? std::string() : file;
        sqlite3_busy_timeout(db, 5000);
        OpenOutcome outcome = CheckIntegrity(reason);
        if (outcome != OpenOutcome::Ok) {
            CloseDb();
            return outcome;
        }
        // Check the shape of an existing table before changing anything in the file, so a
        // foreign database is moved aside exactly as it was found.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &probe, nullptr);
        bool hasTable = rc == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW;
        sqlite3_finalize(probe);
        if (hasTable) {
            rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs LIMIT 0", -1, &probe, nullptr);
            sqlite3_finalize(probe);
            if (rc != SQLITE_OK) {
                reason = Message();
                CloseDb();
                return OpenOutcome::Corrupt;
            }
        }
        // The write-ahead log with synchronous=FULL makes every commit durable on its own.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &removeAll, nullptr);
        if (rc != SQLITE_OK) {
            reason = Message();
            CloseDb();
            return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
        }
        if (!LoadCache(reason, rc)) {
            CloseDb();
            return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
        }
        return OpenOutcome::Ok;
    }

    void OpenMemory() {
        std::string reason;
        OpenFile(":memory:", reason);
    }

    // Renames a bad database (and its log) to a free name beside it; empty on failure.
    static std::string MoveAside(const std::string& file) {
        std::string base = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        std::string target = base;
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
        fs::rename(file, target, ec);
        if (ec) return {};
        if (fs::exists(file + "-wal", ec)) fs::rename(file + "-wal", target + "-wal", ec);
        if (fs::exists(file + "-journal", ec)) fs::rename(file + "-journal", target + "-journal", ec);
        fs::remove(file + "-shm", ec);
        return target;
    }

    bool OpenFolder(const std::string& folder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string file = (fs::path(folder) / Prefs::kFileName).string();
        std::string reason;
        OpenOutcome outcome = OpenFile(file, reason);
        if (outcome == OpenOutcome::Corrupt) {
            std::string aside = MoveAside(file);
            if (aside.empty()) {
                Log::Error("Prefs: " + file + " is not a usable database (" + reason +
                           ") and could not be moved aside; keeping keys in memory");
                OpenMemory();
                return false;
            }
            Log::Error("Prefs: " + file + " is not a usable database (" + reason + "); moved it to " + aside +
                       " and started a fresh one");
            outcome = OpenFile(file, reason);
        }
        if (outcome != OpenOutcome::Ok) {
            Log::Error("Prefs: cannot open " + file + " (" + reason + "); keeping keys in memory");
            OpenMemory();
            return false;
        }
        return true;
    }

    void EnsureOpen() {
        if (db) return;
        if (!DataDir::Get().empty()) {
            OpenFolder(DataDir::Get());
            return;
        }
        if (!warnedInMemory) {
            warnedInMemory = true;
            Log::Warning("Prefs: used before Open with no data folder set; keys are kept in memory only");
        }
        OpenMemory();
    }

    const CachedPref* Find(std::string_view key) {
        EnsureOpen();
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    bool Step(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
        if (writesBeforeFailure == 0) simulateFailure = true;
        if (writesBeforeFailure > 0) --writesBeforeFailure;
        int rc = simulateFailure ? SQLITE_FULL : statement ? sqlite3_step(statement) : SQLITE_MISUSE;
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
        if (rc == SQLITE_DONE) return true;
        std::string reason = simulateFailure ? std::string(sqlite3_errstr(SQLITE_FULL))
                             : db              ? Message()
                                               : std::string("no database");
        ReportFailure(action, key, reason);
        return false;
    }

    // One line at the first failure and at most one a minute after it, however many
    // changes fail in between; the changes themselves wait in `unsaved`.
    void ReportFailure(std::string_view action, std::string_view key, const std::string& reason) {
        float now = Time::realtimeSinceStartup();
        if (lastFailureLog && now - *lastFailureLog < kFailureLogPeriod) {
            ++failuresSinceLog;
            return;
        }
        std::string line = "Prefs: could not " + std::string(action) + " key \"" + std::string(key) + "\": " + reason;
        if (failuresSinceLog > 0)
            line += " (" + std::to_string(failuresSinceLog) + " more failed since the last report)";
        line += "; progress is kept in memory and saving is retried";
        Log::Error(line);
        lastFailureLog = now;
        failuresSinceLog = 0;
    }

    // Writes one key's cached value, or its deletion when it is no longer cached.
    bool WriteKey(std::string_view key) {
        auto it = cache.find(key);
        if (it == cache.end()) {
            if (remove) sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            return Step(remove, "delete", key);
        }
        if (!upsert) return Step(nullptr, "save", key);
        const PrefValue& v = it->second.value;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, TypeName(static_cast<PrefType>(v.index())), -1, SQLITE_STATIC);
        if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(upsert, 3, *i);
        else if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(upsert, 3, *f);
        else {
            const std::string& text = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        it->second.stored = Step(upsert, "save", key);
        return it->second.stored;
    }

    // Writes key, or inside a batch marks it for the batch's commit. When earlier changes
    // still wait (a failed batch among them), the key goes with them in one transaction, so
    // that a batch's changes reach the file together even when they are retried.
    void Commit(std::string_view key) {
        if (batchDepth > 0) {
            batchKeys.emplace(key);
            return;
        }
        if (unsaved.empty() && !unsavedDeleteAll && NothingWaits()) {
            // A statement of its own is a transaction of its own.
            if (!WriteKey(key)) {
                unsaved.emplace(key);
                return;
            }
            ++commits;
            SaveWatch::Saved();
            return;
        }
        const std::size_t earlier = unsaved.size();
        TakeLater();
        unsaved.emplace(key);
        if (WriteWaiting(earlier)) SaveWatch::Saved();
    }

    // Writes every waiting change in one transaction; true when nothing waits any more.
    bool RetryUnsaved() {
        const bool stored = WriteWaiting(unsaved.size());
        if (stored) SaveWatch::Saved();
        return stored;
    }

    // Writes what waits (of which `earlier` changes waited from failures before) in one
    // transaction; true when nothing waits any more.
    bool WriteWaiting(std::size_t earlier) {
        if (unsaved.empty() && !unsavedDeleteAll) return true;
        if (!db || !WriteTogether(unsaved, unsavedDeleteAll)) return false;
        unsaved.clear();
        unsavedDeleteAll = false;
        if (earlier > 0 && lastFailureLog) {
            Log::Info("Prefs: saving works again; " + std::to_string(earlier) + " waiting change" +
                      (earlier == 1 ? "" : "s") + " written");
            lastFailureLog.reset();
            failuresSinceLog = 0;
        }
        return true;
    }

    // Writes the keys (their cached values, or their deletion when no longer cached), after
    // deleting every row first with deleteAll, in one transaction. On failure nothing of it
    // is in the file and every key is marked as not stored.
    bool WriteTogether(const std::set<std::string, std::less<>>& keys, bool deleteAll) {
        bool ok = Exec("BEGIN IMMEDIATE");
        if (!ok) ReportFailure("begin storing", "*", Message());
        if (ok && deleteAll) ok = Step(removeAll, "delete", "*");
        for (auto it = keys.begin(); ok && it != keys.end(); ++it) ok = WriteKey(*it);
        if (ok) {
            ok = Exec("COMMIT");
            if (!ok) ReportFailure("commit", "*", Message());
        }
        if (ok) {
            ++commits;
            return true;
        }
        Exec("ROLLBACK");
        for (const std::string& key : keys)
            if (auto it = cache.find(key); it != cache.end()) it->second.stored = false;
        return false;
    }

    // The outermost batch's commit: its changes and whatever else waits, in one transaction.
    // What fails waits with the other unsaved changes and is retried as one group.
    bool CommitBatch() {
        // A batch that changed nothing writes nothing: what waits for its moment or the next
        // write goes on waiting.
        const bool flush = batchFlush;
        batchFlush = false;
        if (!flush && batchKeys.empty() && !batchDeleteAll && unsaved.empty() && !unsavedDeleteAll) return true;
        const std::size_t earlier = unsaved.size();
        TakeLater();
        for (const std::string& key : batchKeys) unsaved.insert(key);
        unsavedDeleteAll = unsavedDeleteAll || batchDeleteAll;
        batchKeys.clear();
        batchDeleteAll = false;
        const bool stored = WriteWaiting(earlier);
        if (stored) SaveWatch::Saved();
        return stored;
    }

    // Puts value in the cache as not yet stored; false when the key already holds it on disk.
    bool Assign(std::string_view key, PrefValue&& value) {
        EnsureOpen();
        auto it = cache.find(key);
        if (it != cache.end() && it->second.stored && it->second.value == value) return false;
        if (it == cache.end()) it = cache.emplace(std::string(key), CachedPref{}).first;
        it->second.value = std::move(value);
        it->second.stored = false;
        return true;
    }

    // Takes key out of the cache; false when it was not there.
    bool Erase(std::string_view key) {
        EnsureOpen();
        auto it = cache.find(key);
        if (it == cache.end()) return false;
        cache.erase(it);
        return true;
    }

    void Set(std::string_view key, PrefValue value) {
        std::lock_guard lock(mutex);
        if (!Assign(key, std::move(value))) return;
        Commit(key);
    }

    void SetLater(std::string_view key, PrefValue value) {
        std::lock_guard lock(mutex);
        if (!Assign(key, std::move(value))) return;
        if (batchDepth > 0) {
            batchKeys.emplace(key);
            return;
        }
        if (unsaved.contains(key)) return;  // already waiting for a retry
        if (later.empty()) laterSince = Time::realtimeSinceStartup();
        // Looked up first: emplace would build the key's node before finding it waits already.
        if (!later.contains(key)) later.emplace(key);
    }

    // Marks key (set or deleted in the cache already) to go with the next write.
    void WithNextWrite(std::string_view key) {
        if (batchDepth > 0) {
            batchKeys.emplace(key);
            return;
        }
        if (unsaved.contains(key) || later.contains(key) || withNext.contains(key)) return;
        withNext.emplace(key);
    }

    void SetWithNext(std::string_view key, PrefValue value) {
        std::lock_guard lock(mutex);
        if (!Assign(key, std::move(value))) return;
        WithNextWrite(key);
    }

    bool IsWaiting(std::string_view key) const {
        return batchKeys.contains(key) || later.contains(key) || withNext.contains(key) || unsaved.contains(key) ||
               (batchDepth > 0 && batchDeleteAll) || unsavedDeleteAll;
    }
};

PrefsStore& Store() {
    static PrefsStore store;
    return store;
}

// The float's shortest decimal form, widened: 0.1f dumps as 0.1 rather than 0.100000001.
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = static_cast<double>(value);
    if (ec == std::errc()) std::from_chars(buffer, end, widened);
    return widened;
}

}  // namespace

bool Prefs::Open(const std::string& folder) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.db) store.FlushLater();
    return store.OpenFolder(folder);
}

void Prefs::Close() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.db) store.FlushLater();
    store.CloseDb();
}

const std::string& Prefs::FilePath() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.path;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    std::int64_t value = GetInt64(key, defaultValue);
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::int64_t Prefs::GetInt64(std::string_view key, std::int64_t defaultValue) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    const CachedPref* pref = store.Find(key);
    const std::int64_t* value = pref ? std::get_if<std::int64_t>(&pref->value) : nullptr;
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    const CachedPref* pref = store.Find(key);
    const float* value = pref ? std::get_if<float>(&pref->value) : nullptr;
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    const CachedPref* pref = store.Find(key);
    const std::string* value = pref ? std::get_if<std::string>(&pref->value) : nullptr;
    return value ? *value : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Store().Set(key, static_cast<std::int64_t>(value)); }
void Prefs::SetFloat(std::string_view key, float value) { Store().Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }

void Prefs::SetIntLater(std::string_view key, int value) { Store().SetLater(key, static_cast<std::int64_t>(value)); }

bool Prefs::Flush() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (!store.db) return true;
    return store.FlushLater();
}

void Prefs::FlushIfDue() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    // What goes with the next write alone never makes one.
    if (!store.db || store.later.empty() || !store.laterSince) return;
    const float now = Time::realtimeSinceStartup();
    // A clock that went back (a reset between runs) counts as due.
    if (now - *store.laterSince < kLaterSeconds && now >= *store.laterSince) return;
    store.FlushLater();
}

bool Prefs::HasKey(std::string_view key) { return TypeOf(key).has_value(); }

std::optional<PrefType> Prefs::TypeOf(std::string_view key) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    const CachedPref* pref = store.Find(key);
    if (!pref) return std::nullopt;
    return static_cast<PrefType>(pref->value.index());
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.Erase(key)) store.Commit(key);
}

void Prefs::DeleteAll() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    store.cache.clear();
    store.unsaved.clear();
    store.later.clear();
    store.laterSince.reset();
    store.withNext.clear();
    if (store.batchDepth > 0) {
        store.batchKeys.clear();
        store.batchDeleteAll = true;
        return;
    }
    if (!store.Step(store.removeAll, "delete", "*")) {
        store.unsavedDeleteAll = true;
        return;
    }
    ++store.commits;
    SaveWatch::Saved();
}

bool Prefs::HasUnsavedChanges() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return !store.unsaved.empty() || store.unsavedDeleteAll;
}

bool Prefs::RetryUnsaved() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.RetryUnsaved();
}

void Prefs::SimulateWriteFailureForTests(bool failing) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.simulateFailure = failing;
    store.writesBeforeFailure = -1;
}

void Prefs::SimulateWriteFailureAfterForTests(int keyWrites) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.simulateFailure = false;
    store.writesBeforeFailure = std::max(0, keyWrites);
}

std::uint64_t Prefs::CommitCount() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.commits;
}

void Prefs::SetIntWithNextWrite(std::string_view key, int value) {
    Store().SetWithNext(key, static_cast<std::int64_t>(value));
}

void Prefs::DeleteKeyWithNextWrite(std::string_view key) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.Erase(key)) store.WithNextWrite(key);
}

bool Prefs::IsWaiting(std::string_view key) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.IsWaiting(key);
}

nlohmann::ordered_json Prefs::Dump() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    // The cache is a sorted map of unique keys, so members are appended without the search
    // operator[] would make for each one (which made a dump of many keys quadratic).
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, pref] : store.cache) {
        if (const std::int64_t* i = std::get_if<std::int64_t>(&pref.value)) Json::AppendMember(out, key, *i);
        else if (const float* f = std::get_if<float>(&pref.value)) Json::AppendMember(out, key, ShortestDouble(*f));
        else Json::AppendMember(out, key, std::get<std::string>(pref.value));
    }
    return out;
}

Prefs::Batch::Batch() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    ++store.batchDepth;
}

Prefs::Batch::~Batch() {
    if (open_) Commit();
}

bool Prefs::Batch::Commit() {
    if (!open_) return true;
    open_ = false;
    PrefsStore& store = Store();
    bool stored = true;
    std::vector<std::function<void(bool)>> callbacks;
    {
        std::lock_guard lock(store.mutex);
        if (--store.batchDepth > 0) return true;
        stored = store.CommitBatch();
        callbacks.swap(store.afterCommit);
    }
    // Outside the lock: a callback may read, set or open a batch of its own.
    for (auto& callback : callbacks) callback(stored);
    return stored;
}

bool Prefs::InBatch() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.batchDepth > 0;
}

void Prefs::AfterCommit(std::function<void(bool stored)> fn) {
    if (!fn) return;
    {
        PrefsStore& store = Store();
        std::lock_guard lock(store.mutex);
        if (store.batchDepth > 0) {
            store.afterCommit.push_back(std::move(fn));
            return;
        }
    }
    fn(true);
}

std::vector<std::string> Prefs::KeysWithPrefix(std::string_view prefix) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    std::vector<std::string> keys;
    for (auto it = store.cache.lower_bound(prefix); it != store.cache.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        keys.push_back(it->first);
    }
    return keys;
}

}  // namespace vex
