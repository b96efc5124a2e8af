#pragma once
// Storage: the JSON file helper every owner of a saved record uses (the tower, barrier,
// power-up and achievement records). A record is named by a bare file name such as
// "TowerLevelDatas"; the helper adds the data folder and ".json". Records are plain structs
// with to_json/from_json over nlohmann's ordered_json, so their fields keep the order their
// owners declare. Writes are atomic (the engine's FileStore).
//
// A missing file is the normal first-run case and reads as nothing. A file that exists but
// does not parse, or parses into the wrong shape, also reads as nothing, with one logged
// line, so its owner starts again from an empty record instead of failing.
//
// A purchase or a prize changes a balance (a preference key) and often a record too: the
// gems and the tower-type level they bought, the coins and the tower they placed. Such a
// change is made inside a Storage::Transaction, which stores it as one. While a transaction
// is open, preference changes wait for its end (a preference batch), and SaveData and
// RemoveData do not touch the file: the record's new text goes into its journal key
// ("Journal." + file name) in the same batch. Commit then stores the balances and the
// journal in one SQLite transaction, the commit point; only after that are the record files
// written and their journal keys dropped. A journal key still there (a crash between the
// two steps) is written to its file the next time any record is read, before its owner
// sees it; until then it is what the record reads as. So after a crash at any instant the
// player has both the payment and what it bought, or neither. A dropped journal key needs
// no commit of its own: the drop goes with the next change written. A record saved with
// the text it already has is not written again.
//
// VEXGAME_RECORD(Type, field, ...) writes the to_json/from_json pair for a plain record over
// ordered_json (nlohmann's own NON_INTRUSIVE macro only serves the unordered json type).
// Fields are written in the order listed; reading needs every listed field present.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Prefs.h"

#include <nlohmann/json.hpp>

#define VEXGAME_RECORD(Type, ...)                                                                 \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                \
    }

namespace vexgame {

class Storage {
public:
    // What a purchase or a prize changes, stored as one (see above). Transactions nest: an
    // inner one joins the outermost, whose Commit (or end of scope) is the commit point.
    class Transaction {
    public:
        Transaction() = default;
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Stores the balances and journal, then writes the records; false (logged) when
        // the balances and journal could not be stored, in which case no record is
        // written either. An inner transaction returns true.
        bool Commit() { return batch_.Commit(); }

    private:
        vex::Prefs::Batch batch_;
    };

    // Runs fn once the open transaction has been committed (at once when none is open), so
    // what is announced (analytics) never runs ahead of what is stored.
    static void AfterCommit(std::function<void()> fn);
    // Writes every record the journal still holds to its file and drops its key. Reading
    // any record does this first, so owners always read what was last committed.
    static void ReplayJournal();
    // The preference key holding a record's text between the commit and the file write;
    // an empty text stands for a removal.
    static std::string JournalKeyOf(std::string_view filePath);

    // The record saved under filePath, or nothing. `target` is not consulted: callers pass
    // their current record and assign the result back.
    template <class T>
    static std::optional<T> GetData(const T& target, std::string_view filePath) {
        (void)target;
        return GetData<T>(filePath);
    }
    template <class T>
    static std::optional<T> GetData(std::string_view filePath) {
        std::optional<nlohmann::ordered_json> json = ReadRecord(filePath);
        if (!json) return std::nullopt;
        try {
            return json->template get<T>();
        } catch (const nlohmann::ordered_json::exception& e) {
            LogWrongShape(filePath, e.what());
            return std::nullopt;
        }
    }

    // Writes target in compact form, replacing any earlier file; false (logged) on failure.
    // Inside a transaction the record goes to the journal (true) and its file is written
    // after the commit.
    template <class T>
    static bool SaveData(const T& target, std::string_view filePath) {
        nlohmann::ordered_json json = target;
        return WriteRecord(filePath, json);
    }

    // Deletes the record if it exists; an absent record is fine (inside a transaction,
    // after the commit).
    static void RemoveData(std::string_view filePath);

    // The file name in the data folder: filePath + ".json".
    static std::string FileNameOf(std::string_view filePath);

private:
    static std::optional<nlohmann::ordered_json> ReadRecord(std::string_view filePath);
    static bool WriteRecord(std::string_view filePath, const nlohmann::ordered_json& json);
    static std::string JournalKey(const std::string& fileName);
    // Puts text (empty: a removal) in the record's journal key inside the open batch.
    static void Journal(const std::string& fileName, const std::string& text);
    // The journal's text for a record when it holds a usable one.
    static std::optional<std::string> JournalText(const std::string& fileName);
    // True when the record stands as text already: in its journal key, or with none in its file.
    static bool Holds(const std::string& fileName, const std::string& text);
    // True while the record's journal key is set, or its drop has not reached the database.
    static bool JournalUnsettled(const std::string& fileName);
    static void LogWrongShape(std::string_view filePath, std::string_view reason);
};

}  // namespace vexgame
