#include "engine/io/Prefs.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace vex {
namespace {

namespace fs = std::filesystem;

// Variant index matches PrefType.
using PrefValue = std::variant<int, float, std::string>;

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

    // The open batches and what they changed, waiting for the outermost commit.
    int batchDepth = 0;
    std::set<std::string, std::less<>> batchSet;
    std::set<std::string, std::less<>> batchDeleted;
    bool batchDeleteAll = false;
    std::vector<std::function<void(bool)>> afterCommit;

    ~PrefsStore() { CloseDb(); }

    void ForgetBatch() {
        batchSet.clear();
        batchDeleted.clear();
        batchDeleteAll = false;
    }

    // Inside a batch a change only marks its key; the commit writes it.
    void NoteBatchSet(std::string_view key) {
        if (auto gone = batchDeleted.find(key); gone != batchDeleted.end()) batchDeleted.erase(gone);
        if (batchDepth > 0) batchSet.emplace(key);
    }
    void NoteBatchDelete(std::string_view key) {
        if (auto set = batchSet.find(key); set != batchSet.end()) batchSet.erase(set);
        if (batchDepth > 0) batchDeleted.emplace(key);
    }

    // One row's upsert, bound from the cached value whatever its C++ type.
    bool WriteRow(const std::string& key, const PrefValue& v) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, TypeName(static_cast<PrefType>(v.index())), -1, SQLITE_STATIC);
        std::visit(
            [this](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    sqlite3_bind_text(upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                else if constexpr (std::is_integral_v<T>)
                    sqlite3_bind_int64(upsert, 3, static_cast<sqlite3_int64>(value));
                else
                    sqlite3_bind_double(upsert, 3, static_cast<double>(value));
            },
            v);
        int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE;
    }

    bool DeleteRow(const std::string& key) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(remove);
        sqlite3_reset(remove);
        sqlite3_clear_bindings(remove);
        return rc == SQLITE_DONE;
    }

    // Writes everything the batch changed in one transaction. On failure nothing of it is
    // in the file and it all stays pending.
    bool CommitBatch() {
        if (batchSet.empty() && batchDeleted.empty() && !batchDeleteAll) return true;
        if (!upsert || !remove || !removeAll) {
            Log::Error("Prefs: could not store a batch of changes: no database");
            return false;
        }
        bool ok = Exec("BEGIN IMMEDIATE");
        if (ok && batchDeleteAll) {
            ok = sqlite3_step(removeAll) == SQLITE_DONE;
            sqlite3_reset(removeAll);
        }
        for (auto it = batchDeleted.begin(); ok && it != batchDeleted.end(); ++it) ok = DeleteRow(*it);
        for (auto it = batchSet.begin(); ok && it != batchSet.end(); ++it)
            if (auto found = cache.find(*it); found != cache.end()) ok = WriteRow(found->first, found->second.value);
        if (ok) ok = Exec("COMMIT");
        if (!ok) {
            const std::string reason = Message();
            Exec("ROLLBACK");
            Log::Error("Prefs: could not store a batch of " + std::to_string(batchSet.size() + batchDeleted.size()) +
                       " changes: " + reason);
            return false;
        }
        for (const std::string& key : batchSet)
            if (auto found = cache.find(key); found != cache.end()) found->second.stored = true;
        ForgetBatch();
        return true;
    }

    void CloseDb() {
        ForgetBatch();
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        upsert = remove = removeAll = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
        path.clear();
        cache.clear();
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
                case PrefType::Int: pref.value = sqlite3_column_int(select, 2); break;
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
        int rc = statement ? sqlite3_step(statement) : SQLITE_MISUSE;
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
        if (rc == SQLITE_DONE) return true;
        Log::Error("Prefs: could not " + std::string(action) + " key \"" + std::string(key) + "\": " +
                   (db ? Message() : std::string("no database")));
        return false;
    }

    void Set(std::string_view key, PrefValue value) {
        std::lock_guard lock(mutex);
        EnsureOpen();
        auto it = cache.find(key);
        if (it != cache.end() && it->second.stored && it->second.value == value) return;
        if (it == cache.end()) it = cache.emplace(std::string(key), CachedPref{}).first;
        it->second.value = std::move(value);
        it->second.stored = false;
        NoteBatchSet(key);
        if (batchDepth > 0) return;
        if (!upsert) {
            Step(nullptr, "save", key);
            return;
        }
        const PrefValue& v = it->second.value;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, TypeName(static_cast<PrefType>(v.index())), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(upsert, 3, *i);
        else if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(upsert, 3, *f);
        else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        it->second.stored = Step(upsert, "save", key);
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
    return store.OpenFolder(folder);
}

void Prefs::Close() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.CloseDb();
}

const std::string& Prefs::FilePath() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.path;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    const CachedPref* pref = store.Find(key);
    const int* value = pref ? std::get_if<int>(&pref->value) : nullptr;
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

void Prefs::SetInt(std::string_view key, int value) { Store().Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }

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
    store.EnsureOpen();
    auto it = store.cache.find(key);
    if (it == store.cache.end()) return;
    store.cache.erase(it);
    store.NoteBatchDelete(key);
    if (store.batchDepth > 0) return;
    if (store.remove) sqlite3_bind_text(store.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    store.Step(store.remove, "delete", key);
}

void Prefs::DeleteAll() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    store.cache.clear();
    if (store.batchDepth > 0) {
        store.ForgetBatch();
        store.batchDeleteAll = true;
        return;
    }
    store.Step(store.removeAll, "delete", "*");
}

nlohmann::ordered_json Prefs::Dump() {
    PrefsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, pref] : store.cache) {
        if (const int* i = std::get_if<int>(&pref.value)) out[key] = *i;
        else if (const float* f = std::get_if<float>(&pref.value)) out[key] = ShortestDouble(*f);
        else out[key] = std::get<std::string>(pref.value);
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
