// ptbase.h — the run database: one directory holding "objects.dat" (an SQLite
// database with every stored object) and "objects.idx" (the run's index card).
// Objects are loaded on demand and kept once in memory while anyone holds them;
// transactions nest (depth 1 is the document's standing transaction, deeper
// ones are savepoints of an edit); a store outside any transaction is durable
// at once. Run-time objects live in memory only, behind the same interface.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/ptobject.h"
#include "platform/db/ptstatus.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vek {

constexpr const char* kRunDataFile = "objects.dat";
constexpr const char* kRunIndexFile = "objects.idx";
// Locked (flock, exclusive) for as long as a program has the run open; the
// kernel lets go when that program ends, however it ends.
constexpr const char* kRunLockFile = "objects.lck";

// The master class dictionary named in the settings file.
class PtDictionary {
public:
    explicit PtDictionary(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }

private:
    std::string name_;
};

class PtBase {
public:
    enum State { kDisconnected = 0, kConnected = 1, kOpen = 2 };

    PtBase();
    ~PtBase();
    PtBase(const PtBase&) = delete;
    PtBase& operator=(const PtBase&) = delete;

    int16 Connect(const std::string& server = "LOCAL");
    int16 Disconnect();
    // The dictionary of that name on that server; released with ReleaseDictionary.
    static int16 GetDictionary(const std::string& server, const std::string& name,
                               PtDictionary*& out);
    static void ReleaseDictionary(PtDictionary* dictionary) { delete dictionary; }

    // Makes a new, empty run in the directory (created when missing); does not open it.
    int16 Create(const PtDictionary* dictionary, const std::string& directory, int16 mode,
                 const PtClassList& classes);
    // Opens the run of the directory; a run of another program version is
    // refused, and so is a run another program (or database object) has open
    // (PtErrBusy). Damaged indexes are rebuilt; a run they cannot be rebuilt
    // for is refused as damaged.
    int16 Open(const std::string& directory, int16 mode, const PtDictionary* dictionary,
               const PtClassList& classes);
    // Readies a directory to receive a copy of a run (Save As).
    int16 Prepare(const std::string& directory, int16 mode);
    int16 Close();
    // Opens a copy in memory of another open run, as that database sees it
    // now, uncommitted changes too: no directory, no lock, no index card, and
    // what is stored in the copy stays there. Made on the thread of the source;
    // afterwards the copy is one thread's alone, so that a calculation on
    // another thread reads the run without touching the source.
    int16 OpenCopy(PtBase& source);

    int GetState() const { return state_; }
    const std::filesystem::path& GetDirectory() const { return directory_; }
    // More about the last refusal (which class differs, which file is damaged ...).
    const std::string& LastErrorDetail() const { return detail_; }

    // One word of flags the run document keeps on its database.
    int flags = 0;

    // A full disk makes the engine roll the whole transaction back, savepoints and all. The
    // outermost level's changes are then written again into a new transaction, so that only
    // the failing level and those inside it are lost; when even that fails, the outermost
    // level is lost too and the failure answers PtErrUnsavedLost. While a lost level is still
    // held by its owner, a begin, a store and a delete are refused with the status that lost
    // it, a commit of such a level answers that status and an abort ends it: nothing stored
    // after the loss commits on its own, and each owner unwinds its level as after any failure.
    int16 BeginTransaction();
    int16 CommitTransaction();
    int16 AbortTransaction();
    // The levels open, those of a lost transaction included.
    int16 GetTransactionDepth() const {
        return static_cast<int16>(levels_.size() + lostLevels_);
    }
    // The status that lost the transaction whose levels are still held, else 0.
    int16 LostTransactionStatus() const { return lostLevels_ > 0 ? lostStatus_ : int16{PtOK}; }

    // Loads the object of that id (held; the caller releases it).
    int16 Load(PtObjectId id, PtObject*& out);
    // The objects of those ids for reading their fields, in the order asked: the object in
    // memory where there is one (held), else a copy read from its stored row that belongs to no
    // database (its fields as stored: Activate is not called and plain references stay
    // unloaded; on-demand ones load from this database). The rows are read in id order, a run
    // of close ids in one query, so that a long list costs a few queries, not one per member.
    // Answers PtOK, or the status of the first id that cannot be read (PtErrNotFound for one
    // not stored), out then holding the objects before it.
    int16 ReadCopies(const std::vector<PtObjectId>& ids, std::vector<PtHolder<PtObject>>& out);
    // The object when it is in memory, else null (no hold taken).
    PtObject* Peek(PtObjectId id) const;
    // Reads a stored object's fields again from the database, dropping what was changed in
    // memory; PtErrNotFound when it is no longer stored.
    int16 Reread(PtObject* object);

    // Ids of the objects of the class and its subclasses, in creation order.
    int16 ListIds(const PtClassInfo& cls, std::vector<PtObjectId>& ids);
    int16 Count(const PtClassInfo& cls, long& count);
    // Changes whenever an object of the class or a subclass is added or removed.
    std::uint64_t Generation(const PtClassInfo& cls) const;

    const PtClassList* GetClassList() const { return classes_; }

    // Simulates a full disk for tests: the database may grow to this many pages.
    int16 SetPageLimit(long pages);
    // Simulates a failing disk for tests: after that many more row writes, row deletes and
    // commits, each one fails with the status until this is called with -1; with
    // loseTransaction the first failure also rolls back the open transaction whole, as the
    // engine does when a full disk stops it in the middle of a write. The rollback frees what
    // the transaction took, so writing the outermost level again succeeds, unless
    // failRewrite says that the disk stays full for that too.
    void FailWritesAfter(long writes, int16 status = PtErrDiskFull, bool loseTransaction = false,
                         bool failRewrite = false);

    // For tests and benchmarks: how many objects are in memory.
    std::size_t LoadedCount() const { return loaded_.size(); }
    std::size_t RuntimeCount() const { return runtimeById_.size(); }

private:
    friend class PtObject;
    friend class PtRefBase;

    // A row as a level last wrote it (its class and bytes), or its deletion.
    struct Row {
        int cls = 0;
        std::string bytes;
        bool deleted = false;
    };
    struct Level {
        std::unordered_set<PtObjectId> touched;  // stored or deleted at this level
        std::unordered_set<PtObjectId> created;  // first stored at this level
        // What this level (and the levels it took in) wrote, to write again when the engine
        // loses the transaction under a level inside it.
        std::unordered_map<PtObjectId, Row> rows;
    };
    struct ClassRow {
        int id = 0;
        const PtClassInfo* info = nullptr;
    };

    int16 AssignObject(PtObject* object);
    int16 StoreObject(PtObject* object, int16 depth);
    int16 DeleteObject(PtObject* object, int16 depth);
    void Forget(PtObject* object);
    int16 WriteRow(PtObject* object);
    // The class and the bytes of a stored row.
    int16 ReadRow(PtObjectId id, int& cls, std::string& bytes);
    // The object's fields read from the bytes of its row.
    int16 Decode(PtObjectId id, const char* bytes, std::size_t size, PtObject* object);
    int16 ReadInto(PtObjectId id, PtObject* object);
    int16 Reload(PtObject* object);
    int16 StoreRefs(PtObject* object, std::set<PtObject*>& done, int16 depth,
                    std::vector<PtHolder<PtObject>>& kept);
    int16 DeleteRefs(PtObject* object, std::set<PtObject*>& done, bool recursive);
    int16 StoreRuntime(PtObject* object);
    int16 DeleteRuntime(PtObject* object);
    void RevertLevel(Level& level);
    // The engine rolled the transaction back after a failure with that status: memory
    // follows the file, and the levels their owners still hold stay lost until they end them.
    // Answers the status to report: PtErrUnsavedLost when the outermost level's changes could
    // not be written again and are gone with the rest.
    int16 ResyncAfterLostTransaction(int16 status);
    // Writes the level's rows again into a new transaction; false (no transaction open) when
    // the engine refuses them.
    bool Rewrite(const Level& level);
    // The status a test made this write point fail with, else 0.
    int16 InjectedFailure();

    // A cached statement in use: reset (and its bindings cleared) when it goes
    // out of scope, so that no statement stays stepped to a row and keeps a
    // read transaction open behind the run's back.
    class Cached {
    public:
        explicit Cached(sqlite3_stmt* stmt = nullptr) : stmt_(stmt) {}
        ~Cached() { Reset(); }
        Cached(const Cached&) = delete;
        Cached& operator=(const Cached&) = delete;
        // Only a named one converts: a temporary would be reset before it is stepped.
        operator sqlite3_stmt*() const& { return stmt_; }
        void Reset();

    private:
        sqlite3_stmt* stmt_;
    };

    int16 Exec(const char* sql);
    // Ends the open transaction after a failure, keeping the failure's detail.
    void RollbackAfterFailure();
    // The end of a store or delete with the given status: commits it where it is its own
    // transaction, or rolls it back; inside a standing transaction a failure that cost the
    // transaction brings memory back in line with the file. Answers the final status.
    int16 EndWrite(bool ownTransaction, int16 status);
    // Ends the savepoint a store or delete of several rows opened, when open: released when
    // the write went (a failed release fails the write), else rolled back to.
    void EndSavepoint(bool open, int16& status);
    Cached Statement(const std::string& sql);
    int16 StatusOf(int rc);
    int16 WriteNextId();  // the next object id into the run's meta table, when it moved
    int16 OpenFile(const std::filesystem::path& file, bool create);
    int16 CheckFile(const std::filesystem::path& file);
    int16 LockRun(const std::filesystem::path& dir);
    void UnlockRun();
    int16 CheckSchema(const PtClassList& classes, bool fresh);
    // The class rows of the run as stored: whole (each field of its type, ids distinct, each
    // parent among them, each row as its digest says), else the run is damaged.
    struct StoredClass {
        int id = 0;
        int version = 0;
        std::string parent, schema;
        bool hasParent = false;
    };
    int16 ReadStoredClasses(std::map<std::string, StoredClass>& stored);
    // Every object's class is one of the run's classes, else the run is damaged.
    int16 CheckObjectClasses();
    // The indexes the check found at odds with their tables, rebuilt once every object reads
    // whole under its class; a file whose rows are damaged is refused unchanged.
    int16 RebuildIndexes(const std::filesystem::path& file);
    int16 WriteClassDigest(int id, const std::string& digest);
    int16 WriteIndexFile();
    void CloseFile();
    int ClassIdOf(const PtClassInfo& info) const;
    const std::vector<int>& FamilyIds(const PtClassInfo& cls);
    void Touch(const PtClassInfo& cls);

    int state_ = kDisconnected;
    std::filesystem::path directory_;
    std::string detail_;
    std::string indexProblem_;  // the first index problem the open's check found, to rebuild
    std::string runId_;
    const PtClassList* classes_ = nullptr;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;  // the run's lock file, held while the run is open
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::vector<Level> levels_;
    int16 lostLevels_ = 0;  // levels still held of a transaction the engine lost
    int16 lostStatus_ = PtOK;
    long failAfter_ = -1;  // write points left before the injected failure; -1: none
    int16 failStatus_ = PtOK;
    bool failLoses_ = false;
    bool failRewrite_ = false;
    std::vector<std::pair<PtObjectId, Row>> written_;  // rows the store in progress wrote

    std::map<std::string, ClassRow> classRows_;  // by class name
    std::unordered_map<int, const PtClassInfo*> classById_;
    std::unordered_map<const PtClassInfo*, std::vector<int>> families_;
    mutable std::unordered_map<const PtClassInfo*, int> idByInfo_;
    std::unordered_map<int, std::uint64_t> generations_;

    std::unordered_map<PtObjectId, PtObject*> loaded_;  // one object per stored object
    PtObjectId nextId_ = 1;
    PtObjectId storedNextId_ = 1;  // as last written to the file

    // Run-time objects: the store holds one hold on each.
    PtObjectId nextRuntimeId_ = kFirstRuntimeId;
    std::unordered_map<PtObjectId, PtObject*> runtimeById_;
    std::unordered_map<const PtClassInfo*, std::map<PtObjectId, PtObject*>> runtimeByClass_;
    std::unordered_map<const PtClassInfo*, std::uint64_t> runtimeGenerations_;

    std::string scratch_;  // encoding buffer, reused
};

}  // namespace vek
