/*
 * Stores objects as rows of one SQLite file per run directory and keeps at most one registered
 * live object per id. Create makes the file and closes it again; Connect, then Open or OpenCopy,
 * must come before object calls. Persist, run through a PtArchive, turns an object into a row's
 * bytes and back. The stack levels_ mirrors the open transaction and its savepoints, remembering
 * what changed so that memory can follow the file after an abort or a lost transaction. Objects of
 * run-time classes share the interface but live in memory tables, outside file and transactions.
 */
#include "platform/db/ptbase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/db/ptarchive.h"
#include "platform/db/ptref.h"

namespace vek {
namespace {

// Raised when the layout of the run's files changes.
constexpr int kFormatVersion = 1;
constexpr const char* kIndexMagic = "VEK run index";

// Builds a throwaway object and lets its Persist describe itself. The text holds the names, type
// tags and order of the fields, so a change to one of these makes CheckSchema refuse runs stored
// with the old layout.
std::string SchemaOf(const PtClassInfo& info) {
    std::string schema;
    if (!info.factory) return schema;  // abstract: its fields are described by its subclasses
    std::unique_ptr<PtObject> sample(info.factory());
    PtArchive ar = PtArchive::Schema(schema);
    sample->Persist(ar);
    return schema;
}

// "cls IN (1,4,7)": only class ids this program made ever stand in the text.
std::string FamilyCondition(const std::vector<int>& family) {
    // Both callers return early for an empty family, so the list has at least one id. The text
    // differs per family, which gives each family its own cached statement.
    std::string sql = "cls IN (";
    for (std::size_t i = 0; i < family.size(); ++i)
        sql += (i ? "," : "") + std::to_string(family[i]);
    return sql + ")";
}

// The four random numbers are written in hex without padding, so the length of an id varies. It is
// only compared as a whole, when Open matches the index card to the data file.
std::string NewRunId() {
    std::random_device rd;
    std::ostringstream out;
    out << std::hex << rd() << rd() << rd() << rd();
    return out.str();
}

}  // namespace

PtBase::PtBase() = default;

PtBase::~PtBase() {
    // Closing here rolls back what was not committed and detaches objects that others still hold,
    // so they do not keep a pointer to a destroyed database.
    if (state_ == kOpen) Close();
}

// --- connection, dictionary, files ---------------------------------------------------

int16 PtBase::Connect(const std::string& server) {
    if (server.empty()) return PtErrBadArgument;
    // The server text only has to be non-empty. A database that is already connected or open keeps
    // its state.
    if (state_ == kDisconnected) state_ = kConnected;
    return PtOK;
}

int16 PtBase::Disconnect() {
    if (state_ == kOpen) Close();
    state_ = kDisconnected;
    return PtOK;
}

int16 PtBase::GetDictionary(const std::string& server, const std::string& name,
                            PtDictionary*& out) {
    out = nullptr;
    if (server.empty() || name.empty()) return PtErrNoDictionary;
    // Nothing here keeps the new dictionary; the pointer in out is the only one.
    out = new PtDictionary(name);
    return PtOK;
}

int16 PtStatusOfSqlite(int rc) {
    // SQLite puts the primary code in the low byte of an extended one. The extended I/O code 1034
    // is 4 * 256 + 10, so the mask leaves 10, SQLITE_IOERR. Without it, extended codes would fall
    // through to PtErrGeneric.
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return PtOK;
        case SQLITE_FULL:
            return PtErrDiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return PtErrReadOnly;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return PtErrDamaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return PtErrBusy;
        case SQLITE_IOERR:
            return PtErrIO;
        default:
            return PtErrGeneric;
    }
}

int16 PtBase::StatusOf(int rc) { return PtStatusOfSqlite(rc); }

int16 PtBase::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // detail_ is set only on failure, so an earlier explanation survives later calls that
        // succeed. SQLite may give no message text, and then the code's general text stands in.
        detail_ = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
    }
    return StatusOf(rc);
}

void PtBase::RollbackAfterFailure() {
    // The engine may have rolled back already (a full disk, a lost lock); the
    // detail keeps the failure's own cause either way.
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

void PtBase::Cached::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // A reset alone keeps the bound values. Clearing them keeps one use's values from reaching the
    // next, and drops pointers bound as SQLITE_STATIC whose buffers may be gone.
    sqlite3_clear_bindings(stmt_);
}

// Keeps one prepared statement per SQL text. Asking for the same text again resets the statement,
// so a caller still stepping through it would lose its place: do not nest uses of one text. On
// failure the result is empty and detail_ holds the reason, which callers test before binding.
PtBase::Cached PtBase::Statement(const std::string& sql) {
    if (auto it = statements_.find(sql); it != statements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return Cached(it->second);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
        detail_ = sqlite3_errmsg(db_);
        return Cached();
    }
    statements_[sql] = stmt;
    return Cached(stmt);
}

// Statements are finalized before the connection closes, since they belong to it. The run lock
// goes last, so another program cannot take the run while this one still has the file open. It
// also works on a partly opened database, which is why failure paths call it.
void PtBase::CloseFile() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    UnlockRun();
}

int16 PtBase::LockRun(const std::filesystem::path& dir) {
    const auto path = dir / kRunLockFile;
    // The file's existence means nothing; only the flock on it does. A lock file left by an ended
    // program therefore blocks nobody, and UnlockRun leaves it in place.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        detail_ = path.string() + ": " + std::strerror(error);
        return error == ENOSPC ? int16{PtErrDiskFull} : int16{PtErrReadOnly};
    }
    // The lock belongs to this open file description: a second database
    // object of this same program is refused like another program.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            detail_ = dir.string() + ": another program has the run open";
            return PtErrBusy;
        }
        detail_ = path.string() + ": " + std::strerror(error);
        return PtErrIO;
    }
    lockFd_ = fd;
    return PtOK;
}

void PtBase::UnlockRun() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);  // closing the only descriptor lets go of the lock
    lockFd_ = -1;
}

// Opens the data file after the caller has taken the run lock. On any failure it calls CloseFile,
// which also gives up that lock, so Create and Open can simply return the status.
int16 PtBase::OpenFile(const std::filesystem::path& file, bool create) {
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        detail_ = file.string() + ": " + sqlite3_errstr(rc);
        // SQLite can hand back a connection even when opening fails, and it has to be closed as
        // well.
        CloseFile();
        return StatusOf(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A statement that meets a lock held by another connection is retried for up to 2000
    // milliseconds before it answers busy.
    sqlite3_busy_timeout(db_, 2000);
    // A rollback journal beside the file and a full sync at every commit: a
    // crash at any moment leaves the last committed state.
    int16 st = Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    if (st == PtOK && !create) st = CheckFile(file);
    if (st != PtOK) {
        // A failure without a clearer status, at this stage, is reported as a damaged file.
        if (st == PtErrGeneric) st = PtErrDamaged;
        CloseFile();
    }
    return st;
}

namespace {

// The engine's full check (structure, and every index against its table).
// SQLITE_OK: no problems. SQLITE_CORRUPT with complete set: the check ran to
// its end and listed every problem. Any other answer (SQLITE_CORRUPT among
// them, when a damaged page stopped the check itself) leaves complete false:
// the list then holds what came before the stop, perhaps nothing.
int CheckIntegrity(sqlite3* db, std::vector<std::string>& problems, bool& complete) {
    problems.clear();
    complete = false;
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    // Setting rc back to SQLITE_OK after a row is what keeps the loop going, and the loop ends on
    // any other step result. A failed prepare skips the loop, and its code is returned below with
    // complete still false.
    while (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!text || std::string(text) != "ok") problems.emplace_back(text ? text : "damaged");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return rc;
    complete = true;
    return problems.empty() ? SQLITE_OK : SQLITE_CORRUPT;
}

// Some index disagrees with its table, and nothing worse.
bool OnlyIndexesDisagree(const std::vector<std::string>& problems) {
    // Problems are recognised by the wording of SQLite's messages: "row 12 missing from index
    // objects_cls" counts as an index problem, while any other wording makes the whole list count
    // as worse. An empty list answers false, since it offers nothing to mend.
    return !problems.empty() &&
           std::all_of(problems.begin(), problems.end(), [](const std::string& p) {
               return (p.rfind("row ", 0) == 0 &&
                       p.find(" missing from index ") != std::string::npos) ||
                      p.rfind("wrong # of entries in index ", 0) == 0 ||
                      p.rfind("non-unique entry in index ", 0) == 0;
           });
}

}  // namespace

int16 PtBase::CheckFile(const std::filesystem::path& file) {
    // The quick check looks at the structure only: an index that lost or
    // changed entries passes it, and listings through it lose objects.
    std::vector<std::string> problems;
    bool complete = false;
    int rc = CheckIntegrity(db_, problems, complete);
    // Only a check that ran to its end and found nothing but index problems
    // is mended; a check stopped by the damage says nothing of what else is wrong.
    // Indexes are derived from the objects: they are rebuilt once the open has seen that the
    // rows themselves are whole (a damaged row loses its index entry too).
    indexProblem_.clear();
    if (rc == SQLITE_CORRUPT && complete && OnlyIndexesDisagree(problems)) {
        // This text is also the flag: PtOK with a non-empty indexProblem_ tells Open that
        // RebuildIndexes is still due.
        indexProblem_ = problems.front();
        return PtOK;
    }
    if (rc == SQLITE_OK) return PtOK;
    detail_ = file.string() + ": " + (problems.empty() ? sqlite3_errstr(rc) : problems.front());
    const int16 st = StatusOf(rc);
    return st == PtErrGeneric ? int16{PtErrDamaged} : st;
}

// Reads all objects, rebuilds the indexes and checks the file again. It needs classById_, so
// CheckSchema must have run before, and it runs inside Open's transaction, so a failure at any
// step rolls the rebuild back. The scan says NOT INDEXED because the index is the part in doubt.
int16 PtBase::RebuildIndexes(const std::filesystem::path& path) {
    const std::string file = path.string();
    {
        // A row the index lost may be a damaged one: every object must read whole first.
        Cached s = Statement("SELECT oid, cls, data FROM objects NOT INDEXED");
        if (!s) return PtErrDamaged;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const PtObjectId id = sqlite3_column_int64(s, 0);
            const auto it = classById_.find(sqlite3_column_int(s, 1));
            if (it == classById_.end() || !it->second->factory) return PtErrDamaged;
            std::unique_ptr<PtObject> copy(it->second->factory());
            const char* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
            // The object is only a test of the bytes: it gets no id and does not enter loaded_. It
            // is destroyed at the end of the round.
            PtArchive ar = PtArchive::Reader(data, size, this);
            copy->Persist(ar);
            if (!ar.complete()) {
                detail_ = file + ": " + indexProblem_ + "; object " + std::to_string(id) +
                          " cannot be read";
                return PtErrDamaged;
            }
        }
        if (rc != SQLITE_DONE) {
            detail_ = file + ": " + sqlite3_errmsg(db_);
            return PtErrDamaged;
        }
    }
    char* message = nullptr;
    int rc = sqlite3_exec(db_, "REINDEX;", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        detail_ = file + ": " + indexProblem_ + "; the index cannot be rebuilt (" +
                  (message ? message : sqlite3_errstr(rc)) + ")";
        sqlite3_free(message);
        return PtErrDamaged;
    }
    std::vector<std::string> problems;
    bool complete = false;
    // The rebuild counts as done only when the complete check now finds nothing.
    rc = CheckIntegrity(db_, problems, complete);
    if (rc == SQLITE_OK) return PtOK;
    detail_ = file + ": " + (problems.empty() ? sqlite3_errstr(rc) : problems.front());
    return PtErrDamaged;
}

// Looks for one object whose class id is not in the class table, since a single one is enough to
// refuse the run. The separate IS NULL test is needed because NULL NOT IN (...) is not true in
// SQL, so such a row would slip by.
int16 PtBase::CheckObjectClasses() {
    Cached s = Statement(
        "SELECT oid, cls FROM objects NOT INDEXED WHERE cls NOT IN (SELECT id FROM classes) "
        "OR cls IS NULL LIMIT 1");
    if (!s) return PtErrDamaged;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return PtOK;
    if (rc == SQLITE_ROW) {
        detail_ = "object " + std::to_string(sqlite3_column_int64(s, 0)) + " has class id " +
                  std::to_string(sqlite3_column_int64(s, 1)) +
                  ", which the run's class table does not hold";
        return PtErrDamaged;
    }
    detail_ = sqlite3_errmsg(db_);
    return PtErrDamaged;
}

// Makes an empty run and leaves it closed: the state stays connected, and Open must follow before
// objects can be used. The tables, the meta rows and the class registry go in as one transaction,
// and the index card is written after the commit.
int16 PtBase::Create(const PtDictionary* dictionary, const std::string& directory, int16,
                     const PtClassList& classes) {
    detail_.clear();
    if (state_ == kDisconnected) return PtErrNotConnected;
    if (state_ == kOpen) return PtErrAlreadyOpen;
    if (!dictionary) return PtErrNoDictionary;
    if (directory.empty()) return PtErrBadArgument;
    const std::filesystem::path dir(directory);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        detail_ = dir.string();
        return PtErrReadOnly;
    }
    // This early test gives a quick answer without creating a lock file. It is repeated under the
    // lock, because only then can no other user of the lock add the file.
    if (std::filesystem::exists(dir / kRunDataFile)) {
        detail_ = (dir / kRunDataFile).string();
        return PtErrRunExists;
    }
    if (::access(dir.c_str(), W_OK) != 0) {
        detail_ = dir.string();
        return PtErrReadOnly;
    }
    if (const int16 locked = LockRun(dir); locked != PtOK) return locked;
    if (std::filesystem::exists(dir / kRunDataFile)) {  // made meanwhile by another program
        UnlockRun();
        detail_ = (dir / kRunDataFile).string();
        return PtErrRunExists;
    }
    int16 st = OpenFile(dir / kRunDataFile, true);
    if (st != PtOK) return st;
    runId_ = NewRunId();
    st = Exec(
        "BEGIN;"
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "CREATE TABLE classes(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL,"
        " parent TEXT, version INTEGER NOT NULL, schema TEXT NOT NULL);"
        "CREATE TABLE objects(oid INTEGER PRIMARY KEY, cls INTEGER NOT NULL, data BLOB NOT NULL);"
        "CREATE INDEX objects_cls ON objects(cls, oid);");
    if (st == PtOK) {
        Cached meta = Statement("INSERT INTO meta(key, value) VALUES(?, ?)");
        const std::pair<std::string, std::string> rows[] = {
            {"format", std::to_string(kFormatVersion)},
            {"dictionary", dictionary->GetName()},
            {"run", runId_},
            {"next_oid", "1"},
        };
        // The one statement is reset and bound anew for each row. The counter starts at "1", which
        // makes 1 the first id that AssignObject gives out after Open.
        for (const auto& [key, value] : rows) {
            sqlite3_reset(meta);
            sqlite3_bind_text(meta, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(meta, 2, value.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(meta) != SQLITE_DONE) st = StatusOf(sqlite3_errcode(db_));
        }
    }
    if (st == PtOK) st = CheckSchema(classes, true);
    if (st == PtOK) st = Exec("COMMIT;");
    if (st == PtOK) {
        // WriteIndexFile finds its place through directory_, so it is set for this call and
        // cleared again at the end.
        directory_ = dir;
        st = WriteIndexFile();
    }
    // Closing also drops a transaction that a failure left open, so no separate rollback is
    // needed.
    CloseFile();
    classRows_.clear();
    classById_.clear();
    families_.clear();
    if (st != PtOK) {
        // A half-made data file would make the next Create answer PtErrRunExists, so both files
        // go. This comes after CloseFile, when the database no longer uses them.
        std::filesystem::remove(dir / kRunDataFile, ec);
        std::filesystem::remove(dir / kRunIndexFile, ec);
    }
    directory_.clear();
    return st;
}

// Opens an existing run in stages: the lock, the integrity check, the meta rows, the class table,
// and only then the members that make the database open. Up to that point a failure closes the
// file, which also frees the lock, and leaves the state connected.
int16 PtBase::Open(const std::string& directory, int16, const PtDictionary* dictionary,
                   const PtClassList& classes) {
    detail_.clear();
    if (state_ == kDisconnected) return PtErrNotConnected;
    if (state_ == kOpen) return PtErrAlreadyOpen;
    if (!dictionary) return PtErrNoDictionary;
    const std::filesystem::path dir(directory);
    const auto file = dir / kRunDataFile;
    if (!std::filesystem::is_regular_file(file)) {
        detail_ = file.string();
        return PtErrNoRun;
    }
    if (::access(dir.c_str(), W_OK) != 0 || ::access(file.c_str(), W_OK) != 0) {
        detail_ = dir.string();
        return PtErrReadOnly;
    }
    if (const int16 locked = LockRun(dir); locked != PtOK) return locked;
    int16 st = OpenFile(file, false);
    if (st != PtOK) return st;

    // Answers false for a missing key as well as for a failed query. Either one means to the
    // caller that this is no run.
    auto readMeta = [&](const char* key, std::string& value) {
        Cached s = Statement("SELECT value FROM meta WHERE key = ?");
        if (!s) return false;
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_ROW) return false;
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return true;
    };
    std::string format, next;
    if (!readMeta("format", format) || !readMeta("run", runId_) || !readMeta("next_oid", next)) {
        detail_ = file.string() + ": not a VEK run";
        CloseFile();
        return PtErrDamaged;
    }
    if (format != std::to_string(kFormatVersion)) {
        detail_ = "run format " + format + ", this program reads format " +
                  std::to_string(kFormatVersion);
        CloseFile();
        return PtErrOtherVersion;
    }
    // Registering new classes, adding digests and rebuilding indexes take effect together or not
    // at all. The order matters: CheckSchema fills the class table and classById_,
    // CheckObjectClasses compares the objects with that table, and RebuildIndexes needs classById_
    // to make its test objects.
    st = Exec("BEGIN IMMEDIATE;");
    if (st == PtOK) st = CheckSchema(classes, false);
    if (st == PtOK) st = CheckObjectClasses();
    if (st == PtOK && !indexProblem_.empty()) st = RebuildIndexes(file);
    if (st == PtOK)
        st = Exec("COMMIT;");
    else
        RollbackAfterFailure();
    if (st != PtOK) {
        CloseFile();
        classRows_.clear();
        classById_.clear();
        families_.clear();
        return st;
    }
    // The stored counter is not relied on alone. With "40" stored and a highest id of 57, the next
    // id becomes 58, so an existing row cannot be overwritten by a new object. In an empty table
    // MAX gives NULL, which reads as 0, and the result is at least 1.
    storedNextId_ = std::max<PtObjectId>(1, std::atoll(next.c_str()));
    if (Cached s = Statement("SELECT MAX(oid) FROM objects"); s && sqlite3_step(s) == SQLITE_ROW)
        storedNextId_ = std::max<PtObjectId>(storedNextId_, sqlite3_column_int64(s, 0) + 1);
    nextId_ = storedNextId_;
    // Only the address is kept, so the class list must outlive the open database.
    classes_ = &classes;
    directory_ = dir;
    state_ = kOpen;

    // The index card is derived from the data file: a missing or stale one is
    // simply written again.
    bool indexOk = false;
    {
        std::ifstream in(dir / kRunIndexFile);
        std::string magic, run;
        std::getline(in, magic);
        std::getline(in, run);
        indexOk = magic == kIndexMagic && run == "run " + runId_;
    }
    if (!indexOk) {
        if (const int16 written = WriteIndexFile(); written != PtOK) {
            // From here on the database counts as open, so a failure has to undo it through Close
            // and not just CloseFile.
            Close();
            return written;
        }
    }
    return PtOK;
}

// Copies an open run into a database in memory. The copy has no directory and takes no run lock,
// so it can exist beside its source, and what is stored in it vanishes at Close. Live objects and
// run-time objects of the source are not carried over.
int16 PtBase::OpenCopy(PtBase& source) {
    detail_.clear();
    if (state_ == kDisconnected) return PtErrNotConnected;
    if (state_ == kOpen) return PtErrAlreadyOpen;
    if (source.state_ != kOpen || !source.db_) return PtErrNotOpen;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(":memory:", &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main")) {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            // With -1 the step copies all pages in one call and answers SQLITE_DONE when it got
            // through. Only then does the result of finish decide; otherwise the step's own error
            // is kept.
            if (rc == SQLITE_DONE) rc = finished;
        } else {
            rc = sqlite3_errcode(db_);
        }
    }
    if (rc != SQLITE_OK) {
        detail_ = std::string("copy of ") + source.directory_.string() + ": " + sqlite3_errstr(rc);
        CloseFile();
        return StatusOf(rc);
    }
    runId_ = source.runId_;
    classRows_ = source.classRows_;
    classById_ = source.classById_;
    storedNextId_ = source.storedNextId_;
    // Taken from the source's memory and not from its file, so ids the source has assigned but not
    // yet stored are not given out again by the copy.
    nextId_ = source.nextId_;
    classes_ = source.classes_;
    directory_.clear();
    state_ = kOpen;
    return PtOK;
}

// Writes the card under a temporary name and renames it into place, so a failed write leaves the
// former card untouched. runId_, classRows_ and directory_ must be set before the call.
int16 PtBase::WriteIndexFile() {
    const auto path = directory_ / kRunIndexFile;
    const auto temp = directory_ / (std::string(kRunIndexFile) + ".tmp");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << kIndexMagic << "\nrun " << runId_ << "\nformat " << kFormatVersion << "\n";
        for (const auto& [name, row] : classRows_) out << "class " << row.id << " " << name << "\n";
        // Buffered text may reach the disk only on closing, so the stream is tested after the
        // close, when such an error shows too.
        out.close();
        if (!out) {
            detail_ = temp.string() + ": cannot be written";
            std::filesystem::remove(temp, ec);
            return PtErrIO;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        detail_ = path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return PtErrIO;
    }
    return PtOK;
}

namespace {

// What a class row says, as one text: its digest tells a row that changed by damage from one
// another program version wrote whole.
std::string ClassRowDigest(int id, const std::string& name, const char* parent, int version,
                           const std::string& schema) {
    // Changing this calculation, or the order of the fields below, would make the digests stored
    // in existing runs mismatch, and Open would refuse those runs as damaged.
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&](const std::string& text) {
        for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        // A separator closes each field, so "ab" followed by "c" does not feed the same bytes as
        // "a" followed by "bc".
        hash = (hash ^ 0x1f) * 1099511628211ull;
    };
    add(std::to_string(id));
    add(name);
    // The sign in front keeps a missing parent apart from a parent with an empty name.
    add(parent ? std::string("+") + parent : std::string("-"));
    add(std::to_string(version));
    add(schema);
    char text[17];
    // Sixteen hex digits, padded with zeros, and the terminator exactly fill the 17 characters.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string ClassDigestKey(int id) { return "class " + std::to_string(id); }

}  // namespace

// Replaces any digest already stored for this id. It commits nothing itself, so the digest stands
// or falls with the class row in the caller's transaction.
int16 PtBase::WriteClassDigest(int id, const std::string& digest) {
    Cached s = Statement("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    if (!s) return PtErrGeneric;
    const std::string key = ClassDigestKey(id);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, digest.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        detail_ = sqlite3_errmsg(db_);
        return StatusOf(rc);
    }
    return PtOK;
}

// Reads the class table into a map by name and accepts it only as a whole. Digests are collected
// first, so that each row can be compared as it is read. The tests here concern damage; whether
// this program knows the classes is left to CheckSchema.
int16 PtBase::ReadStoredClasses(std::map<std::string, StoredClass>& stored) {
    stored.clear();
    std::map<int, std::string> digests;  // by class id, where the run keeps one
    {
        Cached s = Statement("SELECT key, value FROM meta WHERE key LIKE 'class %'");
        if (!s) return PtErrDamaged;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            // "class " has 6 characters, so key + 6 is where the number starts: "class 12" gives
            // 12.
            if (key && value) digests[std::atoi(key + 6)] = value;
        }
        if (rc != SQLITE_DONE) {
            detail_ = sqlite3_errmsg(db_);
            return PtErrDamaged;
        }
    }
    Cached s = Statement("SELECT id, name, parent, version, schema FROM classes");
    if (!s) return PtErrDamaged;
    std::set<int> ids;
    int rc;
    int row = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++row;
        // A row of another version is still a row of this table: each field of its type.
        const bool whole = sqlite3_column_type(s, 0) == SQLITE_INTEGER &&
                           sqlite3_column_type(s, 1) == SQLITE_TEXT &&
                           (sqlite3_column_type(s, 2) == SQLITE_TEXT ||
                            sqlite3_column_type(s, 2) == SQLITE_NULL) &&
                           sqlite3_column_type(s, 3) == SQLITE_INTEGER &&
                           sqlite3_column_type(s, 4) == SQLITE_TEXT;
        // The column types were asked for first, because SQLite leaves them undefined once a value
        // has been converted by a getter.
        const int id = sqlite3_column_int(s, 0);
        // insert answers false for an id seen before, so two rows with one id are refused along
        // with malformed rows.
        if (!whole || id <= 0 || !ids.insert(id).second) {
            detail_ = "row " + std::to_string(row) + " of the run's class table cannot be read";
            return PtErrDamaged;
        }
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const char* parent = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        StoredClass cls;
        cls.id = id;
        cls.version = sqlite3_column_int(s, 3);
        cls.schema = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
        cls.hasParent = parent != nullptr;
        if (parent) cls.parent = parent;
        // A row without a digest passes here; CheckSchema writes one for it afterwards.
        if (const auto it = digests.find(id);
            it != digests.end() &&
            it->second != ClassRowDigest(id, name, parent, cls.version, cls.schema)) {
            detail_ = "the run's class table row of class id " + std::to_string(id) +
                      " is not as it was written";
            return PtErrDamaged;
        }
        if (!stored.emplace(name, std::move(cls)).second) {
            detail_ = "the run's class table holds class " + name + " twice";
            return PtErrDamaged;
        }
    }
    if (rc != SQLITE_DONE) {
        detail_ = sqlite3_errmsg(db_);
        const int16 st = StatusOf(rc);
        return st == PtErrGeneric ? int16{PtErrDamaged} : st;
    }
    // Parents are looked up only after all rows are in, because a child may be read before its
    // parent.
    for (const auto& [name, cls] : stored)
        if (cls.hasParent && !stored.count(cls.parent)) {
            detail_ = "class " + name + " of the run's class table names a parent it does not hold";
            return PtErrDamaged;
        }
    return PtOK;
}

// Matches the run's classes with the program's and fills classRows_ and classById_. With fresh set
// there is nothing to read, and all non-run-time classes are registered from id 1. It writes rows,
// so both callers run it inside a transaction.
int16 PtBase::CheckSchema(const PtClassList& classes, bool fresh) {
    classRows_.clear();
    classById_.clear();
    families_.clear();
    idByInfo_.clear();
    // What the run holds.
    std::map<std::string, StoredClass> stored;
    if (!fresh)
        if (const int16 st = ReadStoredClasses(stored); st != PtOK) return st;
    for (const auto& [name, row] : stored) {
        const PtClassInfo* info = classes.Find(name);
        if (!info) {
            detail_ = "the run holds objects of class " + name + ", unknown to this program";
            return PtErrOtherVersion;
        }
        // The schema text is compared besides the version, so a changed field list is refused even
        // when the version number stayed the same.
        if (info->version != row.version || SchemaOf(*info) != row.schema) {
            detail_ = "class " + name + " was stored as version " + std::to_string(row.version) +
                      ", this program has version " + std::to_string(info->version);
            return PtErrOtherVersion;
        }
        classRows_[name] = {row.id, info};
        classById_[row.id] = info;
    }
    // A run written before rows had digests gets them now that its rows read whole.
    if (!fresh)
        for (const auto& [name, row] : stored) {
            // Rows that already have a digest are left as they are; ReadStoredClasses has just
            // compared them.
            Cached has = Statement("SELECT 1 FROM meta WHERE key = ?");
            if (!has) return PtErrGeneric;
            const std::string key = ClassDigestKey(row.id);
            sqlite3_bind_text(has, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(has) == SQLITE_ROW) continue;
            if (const int16 st = WriteClassDigest(
                    row.id,
                    ClassRowDigest(row.id, name, row.hasParent ? row.parent.c_str() : nullptr,
                                   row.version, row.schema));
                st != PtOK)
                return st;
        }
    // Classes new to this run join its registry.
    int nextClassId = 1;
    // New ids start above the highest one in use: with 1, 2 and 5 registered the next is 6. Gaps
    // are not filled.
    for (const auto& [name, row] : classRows_) nextClassId = std::max(nextClassId, row.id + 1);
    Cached add =
        Statement("INSERT INTO classes(id, name, parent, version, schema) VALUES(?, ?, ?, ?, ?)");
    if (!add) return PtErrGeneric;
    for (const PtClassInfo* info : classes.Classes()) {
        // Run-time classes have no rows in the file and so need no id there.
        if (info->runtime || classRows_.count(info->name)) continue;
        const std::string schema = SchemaOf(*info);
        sqlite3_reset(add);
        sqlite3_bind_int(add, 1, nextClassId);
        sqlite3_bind_text(add, 2, info->name, -1, SQLITE_STATIC);
        if (info->parent)
            sqlite3_bind_text(add, 3, info->parent->name, -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(add, 3);
        sqlite3_bind_int(add, 4, info->version);
        sqlite3_bind_text(add, 5, schema.c_str(), -1, SQLITE_TRANSIENT);
        if (const int rc = sqlite3_step(add); rc != SQLITE_DONE) {
            detail_ = sqlite3_errmsg(db_);
            return StatusOf(rc);
        }
        if (const int16 st = WriteClassDigest(
                nextClassId,
                ClassRowDigest(nextClassId, info->name, info->parent ? info->parent->name : nullptr,
                               info->version, schema));
            st != PtOK)
            return st;
        classRows_[info->name] = {nextClassId, info};
        classById_[nextClassId] = info;
        ++nextClassId;
    }
    return PtOK;
}

// Makes the directory and applies Create's tests for write access and an existing run, but adds no
// data file. A success reserves nothing, so Create tests again.
int16 PtBase::Prepare(const std::string& directory, int16) {
    detail_.clear();
    if (state_ == kDisconnected) return PtErrNotConnected;
    if (directory.empty()) return PtErrBadArgument;
    const std::filesystem::path dir(directory);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir) || ::access(dir.c_str(), W_OK) != 0) {
        detail_ = dir.string();
        return PtErrReadOnly;
    }
    if (std::filesystem::exists(dir / kRunDataFile)) {
        detail_ = (dir / kRunDataFile).string();
        return PtErrRunExists;
    }
    return PtOK;
}

// Undoes Open in order: the transaction, the run-time objects, the links to live objects, then the
// file with its lock, and last the tables. The state goes back to connected, so another run can be
// opened.
int16 PtBase::Close() {
    if (state_ != kOpen) return PtErrNotOpen;
    // Whatever was not committed is abandoned, as at any close without commit.
    if (!levels_.empty()) {
        Exec("ROLLBACK;");
        levels_.clear();
    }
    lostLevels_ = 0;
    lostStatus_ = PtOK;
    // Run-time objects belong to the open database: let them go.
    auto runtime = std::move(runtimeById_);
    // A release can destroy an object, so the loop below walks the moved-out table while the
    // member is already empty.
    runtimeById_.clear();
    runtimeByClass_.clear();
    for (auto& [id, object] : runtime) {
        object->base_ = nullptr;
        object->Release();
    }
    // Objects still held elsewhere outlive the database, detached from it.
    for (auto& [id, object] : loaded_) object->base_ = nullptr;
    // The table took no holds on these objects, so clearing it releases nothing.
    loaded_.clear();
    CloseFile();
    classRows_.clear();
    classById_.clear();
    families_.clear();
    idByInfo_.clear();
    generations_.clear();
    classes_ = nullptr;
    directory_.clear();
    state_ = kConnected;
    return PtOK;
}

// Once the file would have to grow past this many pages, SQLite answers that the database is full,
// which reaches callers as PtErrDiskFull.
int16 PtBase::SetPageLimit(long pages) {
    if (state_ != kOpen) return PtErrNotOpen;
    return Exec(("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
}

// Arms a simulated failure. With writes at 2, two calls of InjectedFailure pass and the third
// fails, as do those after it, because the counter then stays at 0. A negative number switches it
// off.
void PtBase::FailWritesAfter(long writes, int16 status, bool loseTransaction, bool failRewrite) {
    failAfter_ = writes;
    failStatus_ = status;
    failLoses_ = loseTransaction;
    failRewrite_ = failRewrite;
}

int16 PtBase::InjectedFailure() {
    if (failAfter_ < 0) return PtOK;
    if (failAfter_ > 0) {
        --failAfter_;
        return PtOK;
    }
    // This imitates an engine that drops the transaction by itself, so that the recovery in
    // ResyncAfterLostTransaction can be exercised.
    if (failLoses_ && db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    detail_ = "a write failed (simulated)";
    return failStatus_;
}

// --- transactions ----------------------------------------------------------------

int16 PtBase::BeginTransaction() {
    // The first level is a real transaction, and deeper ones are savepoints named by depth: the
    // second level is "d2". IMMEDIATE takes the write lock at once, so a conflict shows here and
    // not at the first store. While lost levels are still being unwound, no new level may start.
    if (state_ != kOpen) return PtErrNotOpen;
    if (lostLevels_ > 0) return lostStatus_;
    const int16 st = levels_.empty()
                         ? Exec("BEGIN IMMEDIATE;")
                         : Exec(("SAVEPOINT d" + std::to_string(levels_.size() + 1)).c_str());
    if (st == PtOK) levels_.emplace_back();
    return st;
}

int16 PtBase::WriteNextId() {
    // storedNextId_ is not updated here, because the transaction may still fail; callers set it
    // once their commit has succeeded.
    if (nextId_ == storedNextId_) return PtOK;
    Cached s = Statement("UPDATE meta SET value = ? WHERE key = 'next_oid'");
    if (!s) return PtErrGeneric;
    sqlite3_bind_text(s, 1, std::to_string(nextId_).c_str(), -1, SQLITE_TRANSIENT);
    const int16 st = StatusOf(sqlite3_step(s));
    sqlite3_reset(s);
    return st;
}

// Ends the innermost level. For the outermost one the id counter is written in the same
// transaction as the objects, so a committed object's id is not given out again after a restart.
// If an earlier failure took this level away, the caller gets that failure's status instead.
int16 PtBase::CommitTransaction() {
    if (state_ != kOpen) return PtErrNotOpen;
    if (lostLevels_ > 0) {
        // The status is copied first, because the last lost level clears it.
        const int16 st = lostStatus_;
        if (--lostLevels_ == 0) lostStatus_ = PtOK;
        return st;
    }
    if (levels_.empty()) return PtErrNoTransaction;
    if (levels_.size() == 1) {
        int16 st = WriteNextId();
        if (st == PtOK) st = InjectedFailure();
        if (st == PtOK) st = Exec("COMMIT;");
        if (st != PtOK) {
            // A failed commit (a full disk) keeps the transaction open when it
            // can; when the engine rolled it back, its changes are written
            // again for a later commit, and only when that fails too is the
            // level over, memory following the file.
            if (sqlite3_get_autocommit(db_)) {
                st = ResyncAfterLostTransaction(st);
                if (levels_.empty()) {
                    // The level that failed is the caller's own and no outer one exists, so no
                    // later commit or abort would come to count it down.
                    lostLevels_ = 0;
                    lostStatus_ = PtOK;
                }
            }
            return st;
        }
        storedNextId_ = nextId_;
        levels_.clear();
        return PtOK;
    }
    const int16 st = Exec(("RELEASE d" + std::to_string(levels_.size())).c_str());
    if (st != PtOK) return st;
    // An inner commit is only provisional. Its records move to the outer level, with its newer
    // rows replacing older ones for the same id, so that aborting the outer level reverts these
    // objects too.
    Level done = std::move(levels_.back());
    levels_.pop_back();
    Level& outer = levels_.back();
    outer.touched.insert(done.touched.begin(), done.touched.end());
    outer.created.insert(done.created.begin(), done.created.end());
    for (auto& [id, row] : done.rows) outer.rows[id] = std::move(row);
    return PtOK;
}

// Undoes the innermost level in the file and then in memory. Ids assigned meanwhile are not taken
// back, since nextId_ stays where it is. For a level already lost there is nothing left to undo,
// so the answer is PtOK.
int16 PtBase::AbortTransaction() {
    if (state_ != kOpen) return PtErrNotOpen;
    if (lostLevels_ > 0) {
        if (--lostLevels_ == 0) lostStatus_ = PtOK;
        return PtOK;
    }
    if (levels_.empty()) return PtErrNoTransaction;
    int16 st;
    if (levels_.size() == 1) {
        st = Exec("ROLLBACK;");
    } else {
        const std::string name = "d" + std::to_string(levels_.size());
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; the RELEASE removes
        // it, so the depth again matches levels_.
        st = Exec(("ROLLBACK TO " + name + "; RELEASE " + name + ";").c_str());
    }
    Level level = std::move(levels_.back());
    levels_.pop_back();
    // This must follow the rollback: the objects are read again from their rows, which hold the
    // older state only now.
    RevertLevel(level);
    return st;
}

// Brings live objects back in line with the file. An object first stored in this level keeps its
// id and current values but counts as not stored; others are read again, which overwrites changes
// made since. Ids without a live object need nothing.
void PtBase::RevertLevel(Level& level) {
    for (const PtObjectId id : level.touched) {
        const auto it = loaded_.find(id);
        if (it == loaded_.end()) continue;
        PtObject* object = it->second;
        object->deleted_ = false;
        if (level.created.count(id)) {
            object->stored_ = false;  // back to an assigned object that was never stored
        } else {
            object->stored_ = true;
            Reload(object);
        }
    }
    // The level's classes are not tracked, so all existing counters go up. At worst a listing is
    // refreshed without need.
    for (auto& [cls, gen] : generations_) ++gen;
}

int16 PtBase::ResyncAfterLostTransaction(int16 status) {
    // The outermost level holds what was changed before the failing command (the run's
    // unsaved changes): it lives on when its rows go in again; the levels inside it belonged
    // to the command and are lost, and their objects read back what the outermost level wrote.
    const bool kept = !levels_.empty() && Rewrite(levels_.front());
    // The stronger status is used only when the outermost level really had rows that could not be
    // written back.
    if (!kept && !levels_.empty() && !levels_.front().rows.empty()) status = PtErrUnsavedLost;
    const std::size_t keep = kept ? 1 : 0;
    // With three levels open and the outermost kept, two are added here, and the next two commits
    // or aborts count them down. If none can be kept, all three are added. This lets nested
    // callers finish their pairs of begin and end without ending the wrong level.
    lostLevels_ = static_cast<int16>(lostLevels_ + levels_.size() - keep);
    if (lostLevels_ > 0) lostStatus_ = status;
    while (levels_.size() > keep) {
        Level level = std::move(levels_.back());
        levels_.pop_back();
        RevertLevel(level);
    }
    return status;
}

// Starts a new transaction and puts the level's rows in again from the recorded bytes, not from
// the live objects, which may have changed since their last store. On success the transaction
// stays open, as the kept level needs it; on failure it is rolled back.
bool PtBase::Rewrite(const Level& level) {
    const std::string detail = detail_;  // the report names the first failure's cause
    bool ok = Exec("BEGIN IMMEDIATE;") == PtOK;
    if (ok && failRewrite_ && InjectedFailure() != PtOK) ok = false;
    for (auto it = level.rows.begin(); ok && it != level.rows.end(); ++it) {
        const auto& [id, row] = *it;
        Cached s = Statement(
            row.deleted ? "DELETE FROM objects WHERE oid = ?"
                        : "INSERT OR REPLACE INTO objects(oid, cls, data) VALUES(?, ?, ?)");
        if (!s) {
            ok = false;
            break;
        }
        sqlite3_bind_int64(s, 1, id);
        if (!row.deleted) {
            sqlite3_bind_int(s, 2, row.cls);
            sqlite3_bind_blob(s, 3, row.bytes.data(), static_cast<int>(row.bytes.size()),
                              SQLITE_STATIC);
        }
        ok = StatusOf(sqlite3_step(s)) == PtOK;
    }
    if (!ok) RollbackAfterFailure();
    detail_ = detail;
    return ok;
}

// --- objects -----------------------------------------------------------------------

int PtBase::ClassIdOf(const PtClassInfo& info) const {
    // The cache is keyed by the address of the class info. 0 means the class is not registered in
    // this run, and such a miss is not cached.
    if (const auto hit = idByInfo_.find(&info); hit != idByInfo_.end()) return hit->second;
    const auto it = classRows_.find(info.name);
    const int id = it == classRows_.end() ? 0 : it->second.id;
    if (id) idByInfo_[&info] = id;
    return id;
}

// Collects the ids of the class and its registered subclasses, so a query for a base class also
// finds derived objects. The result is kept until CheckSchema or Close clears it; subclasses are
// not looked up again before then.
const std::vector<int>& PtBase::FamilyIds(const PtClassInfo& cls) {
    auto it = families_.find(&cls);
    if (it != families_.end()) return it->second;
    std::vector<int> ids;
    for (const auto& [name, row] : classRows_)
        if (row.info->IsA(cls)) ids.push_back(row.id);
    return families_[&cls] = std::move(ids);
}

// Raises the counters of the class and all its ancestors, because an object also appears in the
// listings of its base classes. For a class with a parent and a grandparent, three counters go up.
void PtBase::Touch(const PtClassInfo& cls) {
    for (const PtClassInfo* c = &cls; c; c = c->parent) {
        if (cls.runtime)
            ++runtimeGenerations_[c];
        else
            ++generations_[ClassIdOf(*c)];
    }
}

// Gives a number that changes when objects of the class or its subclasses are added or deleted, so
// a caller can tell whether a listing it kept is still current. 0 means that no change was
// counted.
std::uint64_t PtBase::Generation(const PtClassInfo& cls) const {
    if (cls.runtime) {
        const auto it = runtimeGenerations_.find(&cls);
        return it == runtimeGenerations_.end() ? 0 : it->second;
    }
    const auto it = generations_.find(ClassIdOf(cls));
    return it == generations_.end() ? 0 : it->second;
}

// Gives the object an id and ties it to this database, but writes nothing; the object shows up in
// listings only after StoreObject. The table entry is a plain pointer without a hold, so it does
// not keep the object alive.
int16 PtBase::AssignObject(PtObject* object) {
    if (state_ != kOpen) return PtErrNotOpen;
    const PtClassInfo& cls = object->GetClassInfo();
    if (cls.runtime) {
        object->base_ = this;
        object->id_ = nextRuntimeId_++;
        return PtOK;
    }
    if (!ClassIdOf(cls)) {
        detail_ = std::string("class ") + cls.name + " is not in the program's class list";
        return PtErrUnknownClass;
    }
    object->base_ = this;
    object->id_ = nextId_++;
    loaded_[object->id_] = object;
    return PtOK;
}

void PtBase::Forget(PtObject* object) {
    if (IsRuntimeId(object->id_)) {
        // Only reached when the creator lets go of an object it never stored.
        if (runtimeById_.erase(object->id_)) {
            runtimeByClass_[&object->GetClassInfo()].erase(object->id_);
        }
        return;
    }
    const auto it = loaded_.find(object->id_);
    // The entry is dropped only if it still points to this very object, so another object
    // registered under the same id stays findable.
    if (it != loaded_.end() && it->second == object) loaded_.erase(it);
}

// Looks in memory only and takes no hold. It may return an object marked as deleted, so Load and
// ReadCopies test for that themselves.
PtObject* PtBase::Peek(PtObjectId id) const {
    if (IsRuntimeId(id)) {
        const auto it = runtimeById_.find(id);
        return it == runtimeById_.end() ? nullptr : it->second;
    }
    const auto it = loaded_.find(id);
    return it == loaded_.end() ? nullptr : it->second;
}

int16 PtBase::ReadRow(PtObjectId id, int& cls, std::string& bytes) {
    Cached s = Statement("SELECT cls, data FROM objects WHERE oid = ?");
    if (!s) return PtErrGeneric;
    sqlite3_bind_int64(s, 1, id);
    const int rc = sqlite3_step(s);
    // A query that ends without a row is a plain "not found", kept apart from real engine errors.
    if (rc == SQLITE_DONE) return PtErrNotFound;
    if (rc != SQLITE_ROW) return StatusOf(rc);
    cls = sqlite3_column_int(s, 0);
    // Copied out: reading the object may load referenced objects, which reuses the statement.
    const void* data = sqlite3_column_blob(s, 1);
    bytes.assign(static_cast<const char*>(data),
                 static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    return PtOK;
}

int16 PtBase::Decode(PtObjectId id, const char* bytes, std::size_t size, PtObject* object) {
    PtArchive ar = PtArchive::Reader(bytes, size, this);
    object->Persist(ar);
    // Left-over bytes are as bad as missing ones: both mean that the row does not fit the class.
    // The object may be partly filled by then.
    if (!ar.complete()) {
        detail_ = "object " + std::to_string(id) + " could not be read";
        return PtErrDamaged;
    }
    return PtOK;
}

int16 PtBase::ReadInto(PtObjectId id, PtObject* object) {
    int cls = 0;
    std::string bytes;
    if (const int16 st = ReadRow(id, cls, bytes); st != PtOK) return st;
    return Decode(id, bytes.data(), bytes.size(), object);
}

// Gives the live object for an id, reading it only when it is not in memory, so two loads of one
// id share one object. In both cases the caller ends up with one hold to release: taken here for a
// live object, or the one a new object starts with.
int16 PtBase::Load(PtObjectId id, PtObject*& out) {
    out = nullptr;
    if (state_ != kOpen) return PtErrNotOpen;
    if (id == kNoObject) return PtErrNotFound;
    if (PtObject* object = Peek(id)) {
        if (object->deleted_) return PtErrNotFound;
        object->Hold();
        out = object;
        return PtOK;
    }
    if (IsRuntimeId(id)) return PtErrNotFound;
    int cls = 0;
    std::string bytes;
    if (const int16 st = ReadRow(id, cls, bytes); st != PtOK) return st;
    const auto it = classById_.find(cls);
    if (it == classById_.end() || !it->second->factory) return PtErrUnknownClass;
    PtObject* object = it->second->factory();
    object->base_ = this;
    object->id_ = id;
    object->stored_ = true;
    loaded_[id] = object;  // before reading, so that references back to it find it
    if (const int16 st = Decode(id, bytes.data(), bytes.size(), object); st != PtOK) {
        object->Release();
        return st;
    }
    // Plain references load their objects now that the owner is whole.
    PtArchive visit = PtArchive::Visitor([](PtRefBase& r) { r.Loaded(); }, nullptr);
    // Persist runs a second time, now only to visit the references. Loading the objects they name
    // while the bytes were still being read would have shown those objects a half-filled owner.
    object->Persist(visit);
    object->Activate();
    out = object;
    return PtOK;
}

// Reads many objects with few queries. Objects already in memory are returned themselves with a
// hold; for others the caller gets private copies that do not enter loaded_, so a later Load makes
// a separate object. The answers follow the order of ids. On an error out may hold the objects
// done so far.
int16 PtBase::ReadCopies(const std::vector<PtObjectId>& ids, std::vector<PtHolder<PtObject>>& out) {
    out.clear();
    if (state_ != kOpen) return PtErrNotOpen;
    // The stored rows to read: ids of stored objects that are not in memory, in id order.
    std::vector<PtObjectId> wanted;
    wanted.reserve(ids.size());
    for (const PtObjectId id : ids)
        if (id != kNoObject && !IsRuntimeId(id) && !Peek(id)) wanted.push_back(id);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // The bytes of every row read, one after another.
    struct Row {
        int cls = 0;  // 0: not stored
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::vector<Row> rows(wanted.size());
    std::string bytes;
    // Ids this close share one range query: stepping over a few rows nobody asked for costs
    // less than another query.
    constexpr PtObjectId kMaxGap = 16;
    // Groups the sorted ids into ranges. For 3, 5, 20 and 50 the gaps are 2, 15 and 30, so one
    // query covers 3 to 20 and a second one only 50.
    for (std::size_t first = 0; first < wanted.size();) {
        std::size_t last = first;
        while (last + 1 < wanted.size() && wanted[last + 1] - wanted[last] <= kMaxGap) ++last;
        Cached s =
            Statement("SELECT oid, cls, data FROM objects WHERE oid BETWEEN ? AND ? ORDER BY oid");
        if (!s) return PtErrGeneric;
        sqlite3_bind_int64(s, 1, wanted[first]);
        sqlite3_bind_int64(s, 2, wanted[last]);
        std::size_t k = first;
        int rc;
        // Rows and wanted ids both ascend, so one pass pairs them. Rows nobody asked for are
        // skipped, and a wanted id without a row keeps cls 0, which becomes PtErrNotFound below.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const PtObjectId oid = sqlite3_column_int64(s, 0);
            while (k <= last && wanted[k] < oid) ++k;
            if (k > last) break;
            if (wanted[k] != oid) continue;
            Row& row = rows[k];
            row.cls = sqlite3_column_int(s, 1);
            const void* data = sqlite3_column_blob(s, 2);
            // An offset is kept and not a pointer, because bytes may move in memory as it grows.
            row.offset = bytes.size();
            row.size = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
            bytes.append(static_cast<const char*>(data), row.size);
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return StatusOf(rc);
        first = last + 1;
    }
    out.reserve(ids.size());
    for (const PtObjectId id : ids) {
        if (id == kNoObject) return PtErrNotFound;
        if (PtObject* object = Peek(id)) {
            if (object->deleted_) return PtErrNotFound;
            object->Hold();
            out.emplace_back(object);
            continue;
        }
        if (IsRuntimeId(id)) return PtErrNotFound;
        // Ids that get this far were collected in wanted above, so the search lands on their
        // entry. An id given twice finds the same row and gets two separate copies.
        const auto at = std::lower_bound(wanted.begin(), wanted.end(), id);
        const Row& row = rows[static_cast<std::size_t>(at - wanted.begin())];
        if (row.cls == 0) return PtErrNotFound;
        const auto it = classById_.find(row.cls);
        if (it == classById_.end() || !it->second->factory) return PtErrUnknownClass;
        PtHolder<PtObject> copy(it->second->factory());
        if (const int16 st = Decode(id, bytes.data() + row.offset, row.size, copy.get());
            st != PtOK)
            return st;
        out.push_back(std::move(copy));
    }
    return PtOK;
}

int16 PtBase::Reread(PtObject* object) {
    if (!object || object->base_ != this || object->id_ == kNoObject) return PtErrBadArgument;
    if (state_ != kOpen) return PtErrNotOpen;
    return Reload(object);
}

// Refreshes the object in place, so pointers to it stay valid, but changes not yet stored are
// overwritten. As in Load, references are loaded and Activate is called only after the bytes were
// read whole.
int16 PtBase::Reload(PtObject* object) {
    const int16 st = ReadInto(object->id_, object);
    if (st == PtOK) {
        PtArchive visit = PtArchive::Visitor([](PtRefBase& r) { r.Loaded(); }, nullptr);
        object->Persist(visit);
        object->Activate();
    }
    return st;
}

int16 PtBase::WriteRow(PtObject* object) {
    if (const int16 st = InjectedFailure(); st != PtOK) return st;
    // The buffer is a member, reused from row to row. SQLite is told not to copy it, so it must
    // not change until the step is done.
    scratch_.clear();
    PtArchive ar = PtArchive::Writer(scratch_);
    object->Persist(ar);
    Cached s = Statement("INSERT OR REPLACE INTO objects(oid, cls, data) VALUES(?, ?, ?)");
    if (!s) return PtErrGeneric;
    sqlite3_bind_int64(s, 1, object->id_);
    const int cls = ClassIdOf(object->GetClassInfo());
    sqlite3_bind_int(s, 2, cls);
    sqlite3_bind_blob(s, 3, scratch_.data(), static_cast<int>(scratch_.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    const int16 st = StatusOf(rc);
    // Recorded only inside a transaction, where the bytes may be needed to write the row again
    // after a loss. StoreObject hands them to the level once the whole store has succeeded.
    if (st == PtOK && !levels_.empty()) written_.push_back({object->id_, Row{cls, scratch_}});
    return st;
}

namespace {

// Visits every reference the object holds, its lists' items included.
template <class Visit>
void VisitReferences(PtObject* object, Visit visit) {
    PtArchive ar = PtArchive::Visitor(visit, [&](PtListBase& list) {
        for (auto& item : list.Items()) visit(item);
    });
    object->Persist(ar);
}

}  // namespace

// Gives ids to referenced objects that have none and collects in done what has to be written
// along. Objects without an id are included at any depth, since a reference to them would
// otherwise name a missing row. PtDEEP adds referenced objects already in memory. Each one
// collected is searched in turn.
int16 PtBase::StoreRefs(PtObject* object, std::set<PtObject*>& done, int16 depth,
                        std::vector<PtHolder<PtObject>>& kept) {
    int16 result = PtOK;
    std::vector<PtObject*> next;
    auto resolve = [&](PtRefBase& r) {
        PtObject* pending = r.GetId() == kNoObject ? r.Peek() : nullptr;
        if (pending) {
            // The reference may hold the only hold: keep the object alive until it is written.
            pending->Hold();
            kept.emplace_back(pending);
        }
        // The visit cannot be stopped part-way, so only the first failure is remembered and
        // returned after it.
        if (const int16 st = r.Resolve(this); st != PtOK && result == PtOK) result = st;
        if (pending)
            next.push_back(pending);
        else if (depth >= PtDEEP)
            if (PtObject* loaded = r.Peek()) next.push_back(loaded);
    };
    VisitReferences(object, resolve);
    if (result != PtOK) return result;
    for (PtObject* other : next) {
        // The test on done ends the recursion when objects refer to each other in a circle.
        if (other->base_ != this || done.count(other)) continue;
        done.insert(other);
        if (const int16 st = StoreRefs(other, done, depth, kept); st != PtOK) return st;
    }
    return PtOK;
}

// Ends the savepoint of a store or delete of several rows. It keeps the rows on success and
// removes them on failure; if the release itself fails, the rows are rolled back too and status
// carries that error. Autocommit being on shows that no transaction is left, and the savepoint
// went with it.
void PtBase::EndSavepoint(bool open, int16& status) {
    if (!open || sqlite3_get_autocommit(db_)) return;  // none, or lost with the transaction
    if (status == PtOK) {
        status = Exec("RELEASE w;");
        if (status == PtOK) return;
    }
    const std::string detail = detail_;
    sqlite3_exec(db_, "ROLLBACK TO w; RELEASE w;", nullptr, nullptr, nullptr);
    detail_ = detail;
}

// Finishes a write. A write with its own transaction commits or rolls back here. Inside a caller's
// transaction a failure leaves that transaction to the caller, unless the engine has ended it, in
// which case the levels have to be brought back in line.
int16 PtBase::EndWrite(bool ownTransaction, int16 status) {
    if (ownTransaction) {
        if (status == PtOK) status = InjectedFailure();
        if (status == PtOK) status = Exec("COMMIT;");
        if (status != PtOK) RollbackAfterFailure();
    } else if (status != PtOK && sqlite3_get_autocommit(db_)) {
        status = ResyncAfterLostTransaction(status);
    }
    return status;
}

// Works in three steps: ids for the references, the rows, then the bookkeeping in memory. The
// flags and the level's records change only after the write has succeeded, so a failed store does
// not mark objects as stored. Ids given out in the first step remain assigned.
int16 PtBase::StoreObject(PtObject* object, int16 depth) {
    if (state_ != kOpen) return PtErrNotOpen;
    if (object->deleted_) return PtErrNotFound;
    if (object->GetClassInfo().runtime) return StoreRuntime(object);
    if (lostLevels_ > 0) return lostStatus_;

    // Everything the object refers to gets an id first; a deep store also
    // writes the referenced objects that are in memory.
    std::set<PtObject*> done{object};
    std::vector<PtHolder<PtObject>> kept;
    if (const int16 st = StoreRefs(object, done, depth, kept); st != PtOK) return st;

    const bool own = levels_.empty();  // at depth 0 the store is its own transaction
    if (own)
        if (const int16 st = Exec("BEGIN IMMEDIATE;"); st != PtOK) return st;
    // Inside a transaction a store of several rows is one savepoint: a failure part-way
    // leaves none of its rows in the transaction.
    const bool several = !own && done.size() > 1;
    int16 st = several ? Exec("SAVEPOINT w;") : int16{PtOK};
    written_.clear();
    for (PtObject* o : done) {
        if (st != PtOK) break;
        if (o->GetClassInfo().runtime) {
            // A run-time object that a stored one refers to goes into the memory table and gets no
            // row.
            if (o != object) StoreRuntime(o);
            continue;
        }
        if (o->base_ != this || o->deleted_) continue;
        st = WriteRow(o);
    }
    if (st == PtOK && own) st = WriteNextId();
    // A failed store leaves nothing of itself to write again after a loss.
    if (st != PtOK) written_.clear();
    EndSavepoint(several, st);
    st = EndWrite(own, st);
    if (st != PtOK) return st;
    if (own) storedNextId_ = nextId_;
    if (!levels_.empty())
        for (auto& [id, row] : written_) levels_.back().rows[id] = std::move(row);
    written_.clear();
    for (PtObject* o : done) {
        if (o->base_ != this || o->deleted_ || o->GetClassInfo().runtime) continue;
        if (!levels_.empty()) {
            levels_.back().touched.insert(o->id_);
            // Noted before stored_ is set below. RevertLevel uses it to tell objects that had no
            // row before this level from those it must read again.
            if (!o->stored_) levels_.back().created.insert(o->id_);
        }
        // Only a first store changes which objects a class has, so storing an object again leaves
        // the counters alone.
        if (!o->stored_) Touch(o->GetClassInfo());
        o->stored_ = true;
    }
    return PtOK;
}

// Loads the referenced objects into done, and with recursive set also those they refer to. An
// object added to done keeps the hold that Load took, and DeleteObject releases it at the end. One
// already in done is released at once, which also stops circles.
int16 PtBase::DeleteRefs(PtObject* object, std::set<PtObject*>& done, bool recursive) {
    std::vector<PtObjectId> ids;
    auto collect = [&](PtRefBase& r) {
        if (r.GetId() != kNoObject) ids.push_back(r.GetId());
    };
    VisitReferences(object, collect);
    for (const PtObjectId id : ids) {
        PtObject* other = nullptr;
        if (Load(id, other) != PtOK) continue;  // already gone
        if (done.insert(other).second) {
            if (recursive) DeleteRefs(other, done, true);
        } else {
            other->Release();
        }
    }
    return PtOK;
}

// Deletes the object and, depending on depth, what it refers to. Below PtSHALLOW only the object
// itself goes. The rows go first; objects are marked deleted only when the write has succeeded,
// and after a failure just the extra holds are released.
int16 PtBase::DeleteObject(PtObject* object, int16 depth) {
    if (state_ != kOpen) return PtErrNotOpen;
    if (object->deleted_) return PtErrNotFound;
    if (object->GetClassInfo().runtime) return DeleteRuntime(object);
    if (lostLevels_ > 0) return lostStatus_;
    std::set<PtObject*> done{object};
    // PtSHALLOW: the object and what it refers to directly; PtDEEP: all it reaches.
    if (depth >= PtSHALLOW) DeleteRefs(object, done, depth >= PtDEEP);

    const bool own = levels_.empty();
    int16 st = own ? Exec("BEGIN IMMEDIATE;") : int16{PtOK};
    const bool several = !own && done.size() > 1;
    if (st == PtOK && several) st = Exec("SAVEPOINT w;");
    for (PtObject* o : done) {
        if (st != PtOK) break;
        // An object that was assigned but not stored has no row, yet it is still marked as deleted
        // below.
        if (!o->stored_) continue;
        Cached s = Statement("DELETE FROM objects WHERE oid = ?");
        if (!s) {
            st = PtErrGeneric;
            break;
        }
        sqlite3_bind_int64(s, 1, o->id_);
        st = InjectedFailure();
        if (st == PtOK) st = StatusOf(sqlite3_step(s));
        sqlite3_reset(s);
    }
    EndSavepoint(several, st);
    st = EndWrite(own, st);
    for (PtObject* o : done) {
        if (st == PtOK) {
            if (!levels_.empty() && o->stored_) {
                levels_.back().touched.insert(o->id_);
                // The record holds no bytes, only the mark that the row is gone. It replaces a row
                // noted earlier in this level, so Rewrite deletes the object instead of bringing
                // it back.
                levels_.back().rows[o->id_] = Row{0, {}, true};
            }
            if (o->stored_) Touch(o->GetClassInfo());
            o->deleted_ = true;
            // Inside a transaction stored_ stays set, since the delete may still be undone by an
            // abort.
            if (levels_.empty()) o->stored_ = false;
        }
        if (o != object) o->Release();  // the holds DeleteRefs took
    }
    return st;
}

// Enters the object in the memory tables at its first store; storing it again changes nothing,
// because the tables point to the live object itself. No level records it, so an abort does not
// take it out again.
int16 PtBase::StoreRuntime(PtObject* object) {
    if (runtimeById_.emplace(object->id_, object).second) {
        object->Hold();  // the store's hold
        runtimeByClass_[&object->GetClassInfo()].emplace(object->id_, object);
        object->stored_ = true;
        Touch(object->GetClassInfo());
    }
    return PtOK;
}

// Takes the object out of both tables. One that was not stored is only marked as deleted. The
// class info and the flags are used before the Release, since the object may not exist after it.
int16 PtBase::DeleteRuntime(PtObject* object) {
    const auto it = runtimeById_.find(object->id_);
    if (it == runtimeById_.end()) {
        object->deleted_ = true;
        return PtOK;
    }
    runtimeById_.erase(it);
    runtimeByClass_[&object->GetClassInfo()].erase(object->id_);
    Touch(object->GetClassInfo());
    object->deleted_ = true;
    object->stored_ = false;
    object->Release();  // the store's hold; may destroy the object
    return PtOK;
}

// --- sets ------------------------------------------------------------------------

int16 PtBase::ListIds(const PtClassInfo& cls, std::vector<PtObjectId>& ids) {
    ids.clear();
    if (state_ != kOpen) return PtErrNotOpen;
    if (cls.runtime) {
        std::vector<const std::map<PtObjectId, PtObject*>*> maps;
        for (const auto& [info, objects] : runtimeByClass_)
            if (info->IsA(cls) && !objects.empty()) maps.push_back(&objects);
        for (const auto* m : maps)
            for (const auto& [id, o] : *m) ids.push_back(id);
        // A single table is already in id order; only joining several can mix the ids, so the sort
        // is left out otherwise.
        if (maps.size() > 1) std::sort(ids.begin(), ids.end());
        return PtOK;
    }
    const auto& family = FamilyIds(cls);
    // A class without registered members of its family has no objects in the file: the list is
    // empty and that is no error.
    if (family.empty()) return PtOK;
    Cached s =
        Statement("SELECT oid FROM objects WHERE " + FamilyCondition(family) + " ORDER BY oid");
    if (!s) return PtErrGeneric;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? int16{PtOK} : StatusOf(rc);
}

// Counts by the same rules as ListIds, without collecting the ids. count is 0 whenever the status
// is not PtOK.
int16 PtBase::Count(const PtClassInfo& cls, long& count) {
    count = 0;
    if (state_ != kOpen) return PtErrNotOpen;
    if (cls.runtime) {
        for (const auto& [info, objects] : runtimeByClass_)
            if (info->IsA(cls)) count += static_cast<long>(objects.size());
        return PtOK;
    }
    const auto& family = FamilyIds(cls);
    if (family.empty()) return PtOK;
    Cached s = Statement("SELECT COUNT(*) FROM objects WHERE " + FamilyCondition(family));
    if (!s) return PtErrGeneric;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) count = static_cast<long>(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    return rc == SQLITE_ROW ? int16{PtOK} : StatusOf(rc);
}

}  // namespace vek
