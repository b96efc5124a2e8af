#pragma once
// The preference rows of a data folder as another connection reads them now: what a crash at
// this instant would leave on disk.
#include "engine/io/Prefs.h"

#include <sqlite3.h>

#include <map>
#include <string>

namespace vex::test {

inline std::map<std::string, std::string> PrefRowsOnDisk(const std::string& folder) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((folder + "/" + Prefs::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK)
            while (sqlite3_step(select) == SQLITE_ROW) {
                const unsigned char* value = sqlite3_column_text(select, 1);
                rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
                    value ? reinterpret_cast<const char*>(value) : "";
            }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace vex::test
