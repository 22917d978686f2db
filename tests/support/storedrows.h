// storedrows.h — every object a run's file stores, read straight from the database file, so
// that a test can say two calculations left the run byte for byte the same.
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/ptbase.h"

namespace vek::test {

// An object's id, class and bytes.
using StoredRow = std::tuple<sqlite3_int64, int, std::string>;

// The run's data file opened for reading, or null (a failure of the test).
inline sqlite3* OpenRunData(const std::filesystem::path& run) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((run / kRunDataFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK)
        return db;
    ADD_FAILURE() << "cannot read " << run;
    sqlite3_close(db);
    return nullptr;
}

inline std::vector<StoredRow> StoredRows(const std::filesystem::path& run) {
    std::vector<StoredRow> rows;
    sqlite3* db = OpenRunData(run);
    if (!db) return rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT oid, cls, data FROM objects ORDER BY oid", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
        rows.emplace_back(sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1),
                          std::string(data ? data : "", sqlite3_column_bytes(s, 2)));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// How many records of each class a run's file holds, by the class's name.
inline std::map<std::string, int> RecordsByClass(const std::filesystem::path& run) {
    std::map<std::string, int> counts;
    sqlite3* db = OpenRunData(run);
    if (!db) return counts;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT c.name, count(*) FROM objects o JOIN classes c ON o.cls = c.id "
                       "GROUP BY c.name",
                       -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW)
        counts[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
            sqlite3_column_int(s, 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return counts;
}

}  // namespace vek::test
