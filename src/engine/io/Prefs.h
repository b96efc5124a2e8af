#pragma once
// The preference keys: small named ints, floats and strings that outlive the process (the
// wallet, the wave index, the sound switches...). Kept in SQLite, one row per key, in
// prefs.sqlite of the data folder. Every change is committed at once in its own
// transaction (write-ahead log, synchronous=FULL), so a killed process loses nothing that
// was set, except inside a Batch, whose changes are committed together at its end, a
// SetIntLater, which waits at most a second for its moment, and a change made "with the
// next write", which waits for any other change to be written; reads
// come from an in-memory copy. A key keeps the type it was last set with:
// reading it as another type gives the default. A file that is not a usable database is
// moved aside (prefs.sqlite.corrupt-<unix time>), logged, and a fresh one is started.
// Used before Open, Prefs opens the current data folder (DataDir::Get()) when one is set,
// otherwise an in-memory database whose keys are lost at exit (with one warning), so it
// never touches a folder nobody chose. A documented process-wide store, like Time.
//
// Integers are stored and read as 64 bits. A change the database refuses (a full disk) stays
// in memory, is logged once and then at most once a minute, and is written by the next
// change that succeeds or by RetryUnsaved; HasUnsavedChanges tells the game to warn the
// player meanwhile.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

enum class PrefType { Int, Float, String };

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens (creating when missing) folder/prefs.sqlite, closing any earlier store. False
    // (logged) when the file cannot be used; Prefs then keeps keys in memory.
    static bool Open(const std::string& folder);
    // Closes the store; the next use opens one again as described above.
    static void Close();
    // The database file in use; empty while keys are kept in memory (or nothing is open).
    static const std::string& FilePath();

    // An int key, saturated to the int range (a stored 10^18 reads as INT_MAX).
    static int GetInt(std::string_view key, int defaultValue = 0);
    // An int key at the full 64 bits it is stored with.
    static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    // An int key whose change may wait for its moment: the getters read it at once, and it
    // reaches the database with the next change that is written (in the same transaction),
    // at the next Flush, or by FlushIfDue a second after the oldest waiting change at the
    // latest. For counts that change many times a second (coins picked up); a crash can
    // lose at most that last second of them. Inside a batch it joins the batch.
    static void SetIntLater(std::string_view key, int value);
    // A change that goes with the next one written: the getters see it at once, and it
    // reaches the database in the transaction of the next change that is written (a batch,
    // a purchase, the waiting coins' second), at a Flush or when the store closes; it never
    // asks for a write of its own, so a crash can lose it. For keys whose loss costs nothing
    // but harmless repeated work: a record's journal key once the record is in its file, the
    // guard of a notice that is sent once. Inside a batch it joins the batch.
    static void SetIntWithNextWrite(std::string_view key, int value);
    static void DeleteKeyWithNextWrite(std::string_view key);
    // True while a change of key has not reached the database: inside an open batch,
    // waiting for its moment or for the next write, or refused by a full disk.
    static bool IsWaiting(std::string_view key);
    // Writes every change that waits for its moment or for the next write, in one
    // transaction; true when nothing waits any more. Inside a batch the batch's commit
    // takes them.
    static bool Flush();
    // Flush, when the oldest waiting change has waited kLaterSeconds of the unscaled clock.
    static void FlushIfDue();
    static constexpr float kLaterSeconds = 1.0f;

    static bool HasKey(std::string_view key);
    // The type the key holds, or nothing when absent.
    static std::optional<PrefType> TypeOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // True while some change could not be written to the database yet.
    static bool HasUnsavedChanges();
    // Writes every waiting change; true when none waits any more.
    static bool RetryUnsaved();
    // Makes every database write fail as a full disk would, until called with false.
    static void SimulateWriteFailureForTests(bool failing);
    // Lets the next `keyWrites` key writes succeed and makes every one after them fail, as a
    // disk that fills up in the middle of a transaction; SimulateWriteFailureForTests(false)
    // ends it.
    static void SimulateWriteFailureAfterForTests(int keyWrites);
    // How many transactions this process has committed to a database file or memory store:
    // each is one sync of the disk (a measure for tests and benchmarks).
    static std::uint64_t CommitCount();

    // Every key in byte order with its value typed: ints as JSON integers, floats as JSON
    // numbers with a fraction (in their shortest exact form), strings as strings.
    static nlohmann::ordered_json Dump();

    // Several changes stored as one. While a batch is open, SetInt, SetFloat, SetString,
    // DeleteKey and DeleteAll change what the getters read at once, but reach the database
    // only when the outermost batch commits, all in one SQLite transaction: after a crash
    // at any instant either every change of the batch is stored or none is. Batches nest;
    // an inner batch joins the outer one. The outermost Commit is the commit point: when it
    // returns true, everything the batch changed is durable. A batch that goes out of
    // scope without Commit commits then. Main thread.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends this batch. The outermost one writes its changes in one transaction and
        // returns whether they are stored; when they could not be (logged), they stay
        // pending and go with the next batch that commits. An inner batch returns true:
        // its changes go with the outer one.
        bool Commit();

    private:
        bool open_ = true;
    };
    // True while a batch is open.
    static bool InBatch();
    // Runs fn once the outermost open batch has committed, with whether its changes were
    // stored; with no batch open, runs it at once with true.
    static void AfterCommit(std::function<void(bool stored)> fn);
    // The keys that begin with prefix, in byte order.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
};

}  // namespace vex
