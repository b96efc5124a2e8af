#include "game/run/Storage.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"

namespace vexgame {
namespace {

constexpr std::string_view kJournalPrefix = "Journal.";

// A journal key stands for this record file, or for nothing usable (empty).
std::string FileNameOfKey(const std::string& key) {
    std::string name = key.substr(kJournalPrefix.size());
    return vex::FileStore::IsValidName(name) ? name : std::string();
}

// Every number of a record saturated to the int range (a non-finite one made 0), so that no
// record field, int or float, decodes a tampered 1e300 or 2^63 into an undefined
// conversion. The game's records hold no number beyond that range. The document is at most
// Json::kMaxDepth deep, so the recursion is bounded.
void SaturateNumbers(nlohmann::ordered_json& json) {
    constexpr double kLow = -2147483648.0, kHigh = 2147483647.0;
    if (json.is_object() || json.is_array()) {
        for (auto& child : json) SaturateNumbers(child);
    } else if (json.is_number_float()) {
        const double v = json.get<double>();
        if (!std::isfinite(v)) json = 0;
        else if (v < kLow || v > kHigh) json = v < kLow ? kLow : kHigh;
    } else if (json.is_number_unsigned()) {
        if (json.get<std::uint64_t>() > 2147483647u) json = std::int64_t{2147483647};
    } else if (json.is_number_integer()) {
        const std::int64_t v = json.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) json = v < INT_MIN ? std::int64_t{INT_MIN} : std::int64_t{INT_MAX};
    }
}

}  // namespace

std::string Storage::FileNameOf(std::string_view filePath) { return std::string(filePath) + ".json"; }

std::string Storage::JournalKeyOf(std::string_view filePath) { return JournalKey(FileNameOf(filePath)); }

std::string Storage::JournalKey(const std::string& fileName) { return std::string(kJournalPrefix) + fileName; }

void Storage::AfterCommit(std::function<void()> fn) {
    if (!fn) return;
    vex::Prefs::AfterCommit([fn = std::move(fn)](bool) { fn(); });
}

void Storage::Journal(const std::string& fileName, const std::string& text) {
    vex::Prefs::SetString(JournalKey(fileName), text);
    // The files follow the commit; several records of one commit are written by the first
    // of these, the others find nothing left.
    vex::Prefs::AfterCommit([](bool stored) {
        if (stored) ReplayJournal();
    });
}

std::optional<std::string> Storage::JournalText(const std::string& fileName) {
    const std::string key = JournalKey(fileName);
    std::optional<vex::PrefType> type = vex::Prefs::TypeOf(key);
    if (!type) return std::nullopt;
    if (*type != vex::PrefType::String) return std::nullopt;
    std::string text = vex::Prefs::GetString(key);
    if (!text.empty() && !vex::Json::Parse(text)) return std::nullopt;
    return text;
}

void Storage::ReplayJournal() {
    // Inside a batch the journal is not committed yet: its files wait for the commit.
    if (vex::Prefs::InBatch()) return;
    std::vector<std::string> keys = vex::Prefs::KeysWithPrefix(kJournalPrefix);
    if (keys.empty()) return;
    std::vector<std::string> done;
    for (const std::string& key : keys) {
        const std::string name = FileNameOfKey(key);
        // A journal a full disk refused is not stored yet: its file follows once it is.
        if (vex::Prefs::IsWaiting(key)) continue;
        std::optional<std::string> text = name.empty() ? std::nullopt : JournalText(name);
        if (!text) {
            // Not something this game wrote: dropped rather than written over a record.
            vex::Log::Error("Storage: dropped the unusable journal key \"" + key + "\"");
            done.push_back(key);
            continue;
        }
        // A file that holds the text already (a journal left by a crash after its file was
        // written) is not written again.
        const bool written = text->empty()                          ? vex::FileStore::Remove(name)
                             : vex::FileStore::Holds(name, *text) ? true
                                                                  : vex::FileStore::WriteAtomic(name, *text);
        // A record that could not be written keeps its key and is tried again later.
        if (written) done.push_back(key);
    }
    // The records are in their files, so the keys need no commit of their own: their drop
    // goes with the next change written. A crash before it leaves keys that only write the
    // same texts again; a plain save of one of these records meanwhile goes through the
    // journal (see WriteRecord), so no stale key can outlive a newer file.
    for (const std::string& key : done) vex::Prefs::DeleteKeyWithNextWrite(key);
}

bool Storage::Holds(const std::string& fileName, const std::string& text) {
    if (const std::string key = JournalKey(fileName); vex::Prefs::HasKey(key)) {
        // A journal not in the database yet stores nothing: the save goes its usual way.
        if (vex::Prefs::IsWaiting(key)) return false;
        std::optional<std::string> journal = JournalText(fileName);
        return journal && *journal == text;
    }
    return vex::FileStore::Holds(fileName, text);
}

bool Storage::JournalUnsettled(const std::string& fileName) {
    const std::string key = JournalKey(fileName);
    return vex::Prefs::HasKey(key) || vex::Prefs::IsWaiting(key);
}

std::optional<nlohmann::ordered_json> Storage::ReadRecord(std::string_view filePath) {
    const std::string name = FileNameOf(filePath);
    std::optional<nlohmann::ordered_json> json;
    if (std::optional<std::string> journal = JournalText(name)) {
        // Committed but not yet in its file: this is the record.
        ReplayJournal();
        if (journal->empty()) return std::nullopt;
        json = vex::Json::Parse(*journal);
    } else {
        ReplayJournal();
        // FileStore logs the one line for a file that does not parse.
        json = vex::FileStore::ReadJson(name);
    }
    if (json) SaturateNumbers(*json);
    return json;
}

bool Storage::WriteRecord(std::string_view filePath, const nlohmann::ordered_json& json) {
    const std::string name = FileNameOf(filePath);
    const std::string text = vex::Json::Dump(json);
    // A record saved unchanged (on a pause, a quit, a reload) costs no write at all.
    if (Holds(name, text)) return true;
    if (vex::Prefs::InBatch()) {
        Journal(name, text);
        return true;
    }
    // A journal key not yet written to its file, or one whose drop has not reached the
    // database, would otherwise overwrite this newer text at the next start.
    if (JournalUnsettled(name)) {
        Transaction save;
        Journal(name, text);
        return save.Commit() && !vex::Prefs::HasKey(JournalKey(name));
    }
    return vex::FileStore::WriteAtomic(name, text);
}

void Storage::RemoveData(std::string_view filePath) {
    const std::string name = FileNameOf(filePath);
    if (vex::Prefs::InBatch()) {
        Journal(name, "");
        return;
    }
    if (JournalUnsettled(name)) {
        Transaction removal;
        Journal(name, "");
        removal.Commit();
        return;
    }
    vex::FileStore::Remove(name);
}

void Storage::LogWrongShape(std::string_view filePath, std::string_view reason) {
    vex::Log::Error("Storage: " + vex::DataDir::PathOf(FileNameOf(filePath)) +
                    " does not hold the expected record, treated as missing (" + std::string(reason) + ")");
}

}  // namespace vexgame
