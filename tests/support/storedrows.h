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

// The same rows by id, each as its class and bytes ("cls:bytes").
using RowsById = std::map<sqlite3_int64, std::string>;
inline RowsById StoredRowsById(const std::filesystem::path& run) {
    RowsById rows;
    for (const auto& [id, cls, bytes] : StoredRows(run)) rows[id] = std::to_string(cls) + ":" + bytes;
    return rows;
}

// The ids of the rows that one file holds and the other not (+id(class), -id), or holds
// otherwise (~id); empty when they are the same.
inline std::string RowDifferences(const RowsById& file, const RowsById& expected) {
    std::string out;
    for (const auto& [id, row] : file)
        if (!expected.count(id))
            out += "+" + std::to_string(id) + "(" + row.substr(0, row.find(':')) + ") ";
        else if (expected.at(id) != row)
            out += "~" + std::to_string(id) + " ";
    for (const auto& [id, row] : expected)
        if (!file.count(id)) out += "-" + std::to_string(id) + " ";
    return out;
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
