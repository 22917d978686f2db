/*
 * Copies a run's database through SQLite's backup into a ".part" file and renames it to the final
 * name only once the backup is complete. The index card follows, and a failure in any of these
 * steps removes whatever reached the target directory.
 */
#include "platform/db/ptcopy.h"

#include <sqlite3.h>

#include "platform/db/ptbase.h"
#include "platform/db/ptstatus.h"

namespace vek {

int16 PtCopyRun(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* detail) {
    std::error_code ec;
    const auto source = from / kRunDataFile;
    const auto target = to / kRunDataFile;
    const auto partial = to / (std::string(kRunDataFile) + ".part");
    if (!std::filesystem::is_regular_file(source)) {
        if (detail) *detail = source.string();
        return PtErrNoRun;
    }
    // Returning here, before the cleanup below, leaves the run already in the target untouched.
    if (std::filesystem::exists(target)) {
        if (detail) *detail = target.string();
        return PtErrRunExists;
    }
    // A leftover partial file from an interrupted copy would otherwise be opened as the
    // destination.
    std::filesystem::remove(partial, ec);

    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(partial.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(src, 2000);
        if (sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main")) {
            // -1 copies all pages in one step; success is SQLITE_DONE, not SQLITE_OK, so the
            // finish call's result then replaces it.
            rc = sqlite3_backup_step(backup, -1);
            const int done = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = done;
        } else {
            // A failed init leaves its error on the destination connection.
            rc = sqlite3_errcode(dst);
        }
    }
    if (rc != SQLITE_OK && detail) *detail = sqlite3_errstr(rc);
    // SQLite can hand out a handle even when opening fails, so closing depends on the pointer, not
    // on rc.
    if (dst) sqlite3_close_v2(dst);
    if (src) sqlite3_close_v2(src);
    int16 st = PtStatusOfSqlite(rc);
    if (st == PtOK) {
        std::filesystem::rename(partial, target, ec);
        if (ec) st = PtErrIO;
    }
    // The index card goes along; a missing one is written again when the copy opens.
    if (st == PtOK && std::filesystem::exists(from / kRunIndexFile)) {
        std::filesystem::copy_file(from / kRunIndexFile, to / kRunIndexFile,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) st = PtErrIO;
    }
    if (st != PtOK) {
        std::filesystem::remove(partial, ec);
        std::filesystem::remove(target, ec);
        std::filesystem::remove(to / kRunIndexFile, ec);
    }
    return st;
}

}  // namespace vek
