// What a damaged, foreign or unwritable run directory does to the database:
// it is refused with a status and its text, and nothing that was committed is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

#include "platform/db/fixtures.h"
#include "support/killedchild.h"

namespace vek::test {
namespace {

using RunFiles = RunTest;

void StoreTraffic(PtBase& db, int volume, int count = 1) {
    for (int i = 0; i < count; ++i) {
        auto* t = new TTraffic();
        ASSERT_EQ(t->Assign(&db), PtOK);
        t->volume = volume;
        ASSERT_EQ(t->Store(), PtOK);
        t->Release();
    }
}

std::map<int, int> VolumesIn(PtBase& db) {
    std::map<int, int> counts;
    PtAllSet<TTraffic> set(&db);
    TTraffic* t = nullptr;
    for (int16 st = set.Get(t, 0, PtSTART); st == PtOK; st = set.Get(t, 1, PtCURRENT)) {
        ++counts[t->volume];
        set.Unget(t);
    }
    return counts;
}

TEST_F(RunFiles, GarbageTruncatedAndForeignDataFilesAreRefused) {
    // Several pages, in one transaction: stored one by one, each would wait for the disk.
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    StoreTraffic(db_, 1, 2000);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    db_.Close();
    const auto data = std::filesystem::path(runDir()) / kRunDataFile;
    const auto size = std::filesystem::file_size(data);

    std::filesystem::resize_file(data, size / 2);
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrDamaged);
    EXPECT_EQ(db_.GetState(), PtBase::kConnected);

    std::ofstream(data, std::ios::binary | std::ios::trunc) << std::string(5000, '\x5a');
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrDamaged);

    std::ofstream(data, std::ios::binary | std::ios::trunc);  // empty: an SQLite file, but no run
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrDamaged);
    EXPECT_NE(std::string(PtStatusText(PtErrDamaged)).find("damaged"), std::string::npos);

    std::filesystem::remove(data);
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrNoRun);
}

// Reads the run's data file as it lies on the disk, for a test that damages it.
class DataFile {
public:
    explicit DataFile(const std::string& runDir)
        : path_(std::filesystem::path(runDir) / kRunDataFile) {}

    // What the engine's own checks say: "ok" or the first problem.
    std::string Check(const char* pragma) const {
        sqlite3* db = nullptr;
        std::string answer = "cannot open";
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                answer = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            else
                answer = sqlite3_errmsg(db);
            sqlite3_finalize(s);
        }
        sqlite3_close_v2(db);
        return answer;
    }
    // The bytes of the first page of that table or index.
    std::string Page(const char* name, std::streamoff& offset) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        long root = 0, size = 0;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &s,
                           nullptr);
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) root = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) size = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close_v2(db);
        offset = (root - 1) * size;
        std::string page(static_cast<std::size_t>(size), '\0');
        std::ifstream in(path_, std::ios::binary);
        in.seekg(offset);
        in.read(page.data(), size);
        return page;
    }
    void Write(std::streamoff offset, const std::string& bytes) const {
        std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(offset);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

// One flipped byte in the class index: the structure is sound, so the quick
// check passes, but a listing through the index would lose objects. The open
// rebuilds the index from the objects and nothing vanishes.
TEST_F(RunFiles, DamagedClassIndexIsRebuiltAtOpenAndNoObjectVanishes) {
    StoreTraffic(db_, 5, 20);
    db_.Close();
    DataFile file(runDir());
    std::streamoff offset = 0;
    const std::string page = file.Page("objects_cls", offset);
    // A leaf page of the index: its last cell (the highest key) holds the record
    // (class, object id, row id), the class id in one byte after the header.
    // One flipped bit gives the entry a class no object has.
    ASSERT_EQ(page[0], '\x0a');
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(page[i]); };
    const int cells = (byte(3) << 8) | byte(4);
    ASSERT_EQ(cells, 20);
    const std::size_t last = 8 + 2 * static_cast<std::size_t>(cells - 1);
    const std::size_t cell = (byte(last) << 8) | byte(last + 1);
    ASSERT_EQ(byte(cell + 1), 4u);  // record header size
    ASSERT_EQ(byte(cell + 2), 1u);  // the class: a one-byte integer
    const std::size_t cls = cell + 1 + 4;
    file.Write(offset + static_cast<std::streamoff>(cls),
               std::string(1, static_cast<char>(byte(cls) ^ 0x40)));
    ASSERT_EQ(file.Check("PRAGMA quick_check"), "ok");
    ASSERT_NE(file.Check("PRAGMA integrity_check"), "ok");

    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{5, 20}}));
    long count = 0;
    EXPECT_EQ(db_.Count(TTraffic::StaticClassInfo(), count), PtOK);
    EXPECT_EQ(count, 20);
    db_.Close();
    EXPECT_EQ(file.Check("PRAGMA integrity_check"), "ok");
}

// Two classes of one name in the class table: the row no longer reads as it was
// written (nor could its unique index be rebuilt), so the run is refused as
// damaged and left as it was.
TEST_F(RunFiles, IndexThatCannotBeRebuiltRefusesTheRunAsDamaged) {
    StoreTraffic(db_, 5, 3);
    db_.Close();
    DataFile file(runDir());
    std::streamoff offset = 0;
    const std::string page = file.Page("classes", offset);
    const std::size_t at = page.find("TChain");
    ASSERT_NE(at, std::string::npos);
    file.Write(offset + static_cast<std::streamoff>(at), "TPoint");
    ASSERT_EQ(file.Check("PRAGMA quick_check"), "ok");
    const auto data = std::filesystem::path(runDir()) / kRunDataFile;
    const auto before = std::filesystem::last_write_time(data);

    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrDamaged);
    EXPECT_EQ(db_.GetState(), PtBase::kConnected);
    EXPECT_NE(db_.LastErrorDetail().find("class table"), std::string::npos)
        << db_.LastErrorDetail();
    EXPECT_EQ(file.Page("classes", offset), page.substr(0, at) + "TPoint" + page.substr(at + 6));
    EXPECT_EQ(std::filesystem::last_write_time(data), before);
}

// A byte flipped in the wrong place can stop the engine's full check before it lists any
// problem (a schema it cannot read, a page that is not a page). Such a run is refused as
// damaged; only a check that ran to its end and found nothing but index problems is mended.
// Every copy here is refused, or opens with all it held.
TEST_F(RunFiles, DamagedCopiesAreRefusedOrRepairedNeverOpenedHalfRead) {
    // Enough objects for the table to need an interior page above its leaves.
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    for (int v = 1; v <= 400; ++v) StoreTraffic(db_, v);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    const auto pristine = VolumesIn(db_);
    db_.Close();
    const auto data = std::filesystem::path(runDir()) / kRunDataFile;
    DataFile file(runDir());
    std::string original;
    {
        std::ifstream in(data, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::streamoff objectsRoot = 0, indexRoot = 0;
    const std::string objectsPage = file.Page("objects", objectsRoot);
    file.Page("objects_cls", indexRoot);
    ASSERT_EQ(objectsPage[0], '\x05') << "the objects table has no interior page";
    auto at = [&](std::size_t offset) { return static_cast<unsigned char>(original[offset]); };
    auto word = [&](std::size_t offset) { return std::size_t(at(offset)) << 8 | at(offset + 1); };
    const std::size_t pageSize = objectsPage.size();
    // A leaf of the class index: its root, or the root's last child.
    std::size_t indexLeaf = static_cast<std::size_t>(indexRoot);
    if (at(indexLeaf) == 0x02) {
        const std::size_t child = std::size_t(at(indexLeaf + 8)) << 24 |
                                  std::size_t(at(indexLeaf + 9)) << 16 | word(indexLeaf + 10);
        indexLeaf = (child - 1) * pageSize;
    }
    ASSERT_EQ(at(indexLeaf), 0x0a);
    // The first byte of a page's first cell (its size, or a child's page number); the schema's
    // page has the file header before its own.
    const std::size_t schemaCell = word(100 + 8);
    const std::size_t interiorCell = static_cast<std::size_t>(objectsRoot) +
                                     word(static_cast<std::size_t>(objectsRoot) + 12);
    const std::size_t indexCell = indexLeaf + word(indexLeaf + 8);
    const std::size_t schemaText = original.find("CREATE TABLE objects");
    ASSERT_LT(schemaText, pageSize);
    // The object id as the table's own key: flipped, the table seems to want an index it
    // never had, and the check stops before it lists anything.
    const std::size_t keyType = original.find("oid INTEGER PRIMARY KEY") + 4;
    ASSERT_LT(keyType, pageSize);

    auto flipped = [&](std::size_t offset) {
        std::string bytes = original;
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0xff);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"schema cell size", flipped(schemaCell)},
        {"schema text", flipped(schemaText + 7)},
        {"schema key type", flipped(keyType)},
        {"schema page header", flipped(100)},
        {"interior page type", flipped(static_cast<std::size_t>(objectsRoot))},
        {"interior child pointer", flipped(interiorCell)},
        {"interior cell pointer", flipped(static_cast<std::size_t>(objectsRoot) + 12)},
        {"index cell size", flipped(indexCell)},
        {"index record header", flipped(indexCell + 1)},
        {"index cell pointer", flipped(indexLeaf + 8)},
        {"index page type", flipped(indexLeaf)},
        {"truncated to one page", original.substr(0, pageSize)},
        {"truncated in a page", original.substr(0, original.size() - pageSize / 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(data, std::ios::binary | std::ios::trunc) << c.bytes;
        const int16 st = db_.Open(runDir(), 2, dict_, TestClasses());
        if (st == PtOK) {
            EXPECT_EQ(VolumesIn(db_), pristine);
            db_.Close();
        } else {
            EXPECT_EQ(st, PtErrDamaged) << db_.LastErrorDetail();
            EXPECT_EQ(db_.GetState(), PtBase::kConnected);
        }
    }

    // Bytes flipped across the whole file, one copy each: refused or opened, never a crash,
    // and an opened run lists its objects to the end.
    for (std::size_t offset = 0; offset < original.size(); offset += original.size() / 150) {
        SCOPED_TRACE(offset);
        std::ofstream(data, std::ios::binary | std::ios::trunc) << flipped(offset);
        const int16 st = db_.Open(runDir(), 2, dict_, TestClasses());
        if (st == PtOK) {
            VolumesIn(db_);
            db_.Close();
        } else {
            EXPECT_EQ(db_.GetState(), PtBase::kConnected);
        }
    }

    std::ofstream(data, std::ios::binary | std::ios::trunc) << original;
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    EXPECT_EQ(VolumesIn(db_), pristine);
}

// Damage that the engine's own check takes for a lost index entry or for no damage at all: a
// row whose class id changed, a class table whose key column no longer reads (a flip in its
// text), and any byte of the class table flipped. Each is refused as damaged, never as a run of
// another version nor opened with objects missing, and the refusal changes nothing in the file.
TEST_F(RunFiles, DamagedClassesAreRefusedAsDamagedAndLeftAsTheyWere) {
    StoreTraffic(db_, 0x5a5a5a5a);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    for (int v = 1; v <= 40; ++v) StoreTraffic(db_, v);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    const auto pristine = VolumesIn(db_);
    db_.Close();
    const auto data = std::filesystem::path(runDir()) / kRunDataFile;
    auto read = [&] {
        std::ifstream in(data, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string original = read();
    // The first object's row: its class id is the byte before its data.
    const std::string volume("\x5a\x5a\x5a\x5a", 4);
    const std::size_t dataAt = original.find(volume);
    ASSERT_NE(dataAt, std::string::npos);
    std::size_t classByte = std::string::npos;
    {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(data.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "SELECT cls, data FROM objects ORDER BY oid LIMIT 1", -1, &s,
                           nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        const std::string blob(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                               static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        const int cls = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close_v2(raw);
        const std::size_t row = original.find(blob);
        ASSERT_NE(row, std::string::npos);
        ASSERT_EQ(static_cast<unsigned char>(original[row - 1]), cls);
        classByte = row - 1;
    }
    const std::size_t keyText = original.find("id INTEGER PRIMARY KEY, name TEXT");
    ASSERT_NE(keyText, std::string::npos);
    DataFile file(runDir());
    std::streamoff classesPage = 0;
    const std::size_t pageSize = file.Page("classes", classesPage).size();

    auto opened = [&](const std::string& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        std::ofstream(data, std::ios::binary | std::ios::trunc) << bytes;
        const int16 st = db_.Open(runDir(), 2, dict_, TestClasses());
        if (st == PtOK) {
            EXPECT_EQ(VolumesIn(db_), pristine);
            db_.Close();
            return st;
        }
        EXPECT_EQ(st, PtErrDamaged) << db_.LastErrorDetail();
        EXPECT_TRUE(read() == bytes) << "the refusal changed the file";
        return st;
    };
    auto flipped = [&](std::size_t offset, unsigned char mask = 0xff) {
        std::string bytes = original;
        bytes[offset] = static_cast<char>(bytes[offset] ^ mask);
        return bytes;
    };
    // 1 -> 0xfe: -2 as a one-byte integer, a class the run does not have.
    EXPECT_EQ(opened(flipped(classByte), "class id of a row"), PtErrDamaged);
    EXPECT_EQ(opened(flipped(keyText + 8), "PRIMARY in the class table's text"), PtErrDamaged);
    // Every byte of the page but its free space: header, cell pointers and rows.
    const std::size_t page = static_cast<std::size_t>(classesPage);
    auto word = [&](std::size_t at) {
        return std::size_t(static_cast<unsigned char>(original[at])) << 8 |
               static_cast<unsigned char>(original[at + 1]);
    };
    const std::size_t freeStart = page + 8 + 2 * word(page + 3);
    const std::size_t cellsStart = page + word(page + 5);
    for (std::size_t offset = page; offset < page + pageSize; ++offset) {
        if (offset == freeStart) offset = cellsStart;
        EXPECT_NE(opened(flipped(offset), "class table byte " + std::to_string(offset)),
                  PtErrOtherVersion);
    }

    std::ofstream(data, std::ios::binary | std::ios::trunc) << original;
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    EXPECT_EQ(VolumesIn(db_), pristine);
}

TEST_F(RunFiles, MissingIndexFileIsWrittenAgainAndNothingIsLost) {
    StoreTraffic(db_, 42);
    db_.Close();
    const auto index = std::filesystem::path(runDir()) / kRunIndexFile;
    ASSERT_TRUE(std::filesystem::exists(index));
    std::filesystem::remove(index);
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK);
    EXPECT_TRUE(std::filesystem::exists(index));
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{42, 1}}));
}

// An index card that cannot be written again is a refused open with its cause,
// and no half-written card is left beside the run.
TEST_F(RunFiles, IndexFileThatCannotBeWrittenRefusesTheOpenAndLeavesNoTemporary) {
    StoreTraffic(db_, 42);
    db_.Close();
    const auto dir = std::filesystem::path(runDir());
    std::filesystem::remove(dir / kRunIndexFile);
    std::filesystem::create_directories(dir / kRunIndexFile / "in the way");
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrIO);
    EXPECT_EQ(db_.GetState(), PtBase::kConnected);
    EXPECT_NE(db_.LastErrorDetail().find(kRunIndexFile), std::string::npos)
        << db_.LastErrorDetail();
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(kRunIndexFile) + ".tmp")));

    std::filesystem::remove_all(dir / kRunIndexFile);
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / kRunIndexFile));
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{42, 1}}));
}

// The same class name with one more stored field: a later version of the program.
class TTrafficV2 : public PtObject {
public:
    static const PtClassInfo& StaticClassInfo() {
        static const PtClassInfo info{"TTraffic", &PtObject::StaticClassInfo(), 2,
                                      &PtFactory<TTrafficV2>, false};
        return info;
    }
    const PtClassInfo& GetClassInfo() const override { return StaticClassInfo(); }
    int32 volume = 0, lanes = 0;
    void Persist(PtArchive& ar) override {
        ar.Field("volume", volume);
        ar.Field("lanes", lanes);
    }
};

TEST_F(RunFiles, RunOfAnotherVersionIsRefusedWithAClearText) {
    StoreTraffic(db_, 3);
    db_.Close();
    PtClassList later;
    for (const PtClassInfo* info : TestClasses().Classes())
        if (std::string(info->name) != "TTraffic") later.Add(*info);
    later.Add(TTrafficV2::StaticClassInfo());
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, later), PtErrOtherVersion);
    EXPECT_NE(db_.LastErrorDetail().find("TTraffic"), std::string::npos);
    EXPECT_NE(std::string(PtStatusText(PtErrOtherVersion)).find("another version"),
              std::string::npos);
    // The run itself is untouched by the refusal.
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK);
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{3, 1}}));
}

TEST_F(RunFiles, CreateNeedsADictionaryAndRefusesAnExistingRun) {
    PtBase other;
    ASSERT_EQ(other.Connect(), PtOK);
    EXPECT_EQ(other.Create(dict_, runDir(), 1, TestClasses()), PtErrRunExists);
    EXPECT_EQ(other.Create(nullptr, (dir_ / "new").string(), 1, TestClasses()), PtErrNoDictionary);
    PtDictionary* none = nullptr;
    EXPECT_EQ(PtBase::GetDictionary("LOCAL", "", none), PtErrNoDictionary);
    EXPECT_EQ(none, nullptr);
    PtBase unconnected;
    EXPECT_EQ(unconnected.Open(runDir(), 2, dict_, TestClasses()), PtErrNotConnected);
    EXPECT_EQ(other.Prepare(runDir(), 1), PtErrRunExists);
    EXPECT_EQ(other.Prepare((dir_ / "copy").string(), 1), PtOK);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "copy"));
}

TEST_F(RunFiles, ReadOnlyRunDirectoryIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    db_.Close();
    std::filesystem::permissions(runDir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrReadOnly);
    std::filesystem::permissions(runDir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(RunFiles, FullDiskFailsTheStoreAndKeepsWhatWasCommitted) {
    StoreTraffic(db_, 1, 10);
    ASSERT_EQ(db_.SetPageLimit(8), PtOK);  // hardly more than the run has now

    // Depth 0: the store fails, nothing half-written.
    int16 st = PtOK;
    for (int i = 0; i < 5000 && st == PtOK; ++i) {
        auto* t = new TTraffic();
        t->Assign(&db_);
        t->volume = 2;
        st = t->Store();
        if (st != PtOK) {
            EXPECT_FALSE(t->IsStored());
        }
        t->Release();
    }
    EXPECT_EQ(st, PtErrDiskFull);
    EXPECT_NE(std::string(PtStatusText(st)).find("disk is full"), std::string::npos);

    // Inside a transaction: the store or the commit fails; the file keeps the last commit.
    const auto before = VolumesIn(db_);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    st = PtOK;
    for (int i = 0; i < 5000 && st == PtOK; ++i) {
        auto* t = new TTraffic();
        t->Assign(&db_);
        t->volume = 3;
        st = t->Store();
        t->Release();
    }
    if (st == PtOK) st = db_.CommitTransaction();
    EXPECT_EQ(st, PtErrDiskFull);
    if (db_.GetTransactionDepth() > 0) db_.AbortTransaction();
    ASSERT_EQ(Reopen(), PtOK);
    EXPECT_EQ(VolumesIn(db_), before);
}

// When a full disk makes the engine roll the transaction back, nothing stored after it
// commits on its own: every later store, delete and begin is refused with the status that
// lost it until the owners have ended their levels, each commit of a lost level fails, and
// the file keeps only what was committed before.
TEST_F(RunFiles, NothingCommitsByItselfAfterALostTransaction) {
    StoreTraffic(db_, 1, 2);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);  // a standing transaction
    StoreTraffic(db_, 2);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);  // a command's own level
    StoreTraffic(db_, 3);
    db_.FailWritesAfter(0, PtErrDiskFull, /*loseTransaction*/ true);
    auto* failed = new TTraffic();
    ASSERT_EQ(failed->Assign(&db_), PtOK);
    failed->volume = 4;
    EXPECT_EQ(failed->Store(), PtErrDiskFull);
    db_.FailWritesAfter(-1);  // the disk has room again
    EXPECT_EQ(db_.GetTransactionDepth(), 2);
    EXPECT_EQ(db_.LostTransactionStatus(), PtErrDiskFull);
    EXPECT_EQ(failed->Store(), PtErrDiskFull) << "a store after the loss would commit by itself";
    failed->Release();
    auto* other = new TTraffic();
    ASSERT_EQ(other->Assign(&db_), PtOK);
    other->volume = 5;
    EXPECT_EQ(other->Store(), PtErrDiskFull);
    other->Release();
    EXPECT_EQ(db_.BeginTransaction(), PtErrDiskFull);
    EXPECT_EQ(db_.GetTransactionDepth(), 2);
    // The standing level's change was written again; nothing of the command's is there.
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{1, 2}, {2, 1}}));

    // The command's level fails to commit; the standing one is aborted.
    EXPECT_EQ(db_.CommitTransaction(), PtErrDiskFull);
    EXPECT_EQ(db_.GetTransactionDepth(), 1);
    EXPECT_EQ(db_.AbortTransaction(), PtOK);
    EXPECT_EQ(db_.GetTransactionDepth(), 0);
    EXPECT_EQ(db_.LostTransactionStatus(), PtOK);
    ASSERT_EQ(Reopen(), PtOK);
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{1, 2}}));

    // Afterwards transactions work as before.
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    StoreTraffic(db_, 6);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    ASSERT_EQ(Reopen(), PtOK);
    EXPECT_EQ(VolumesIn(db_), (std::map<int, int>{{1, 2}, {6, 1}}));
}

// The engine loses the whole transaction when a full disk stops it, the standing one with the
// command's. The run's unsaved changes made before the command live on and are saved once
// there is room again; only the command is gone. When even they cannot be written again, the
// failure says so rather than losing them silently.
TEST_F(RunFiles, UnsavedChangesOutliveACommandTheDiskStopped) {
    enum class Failing { CommandStore, CommandDelete, StandingStore, Save };
    const struct {
        const char* what;
        Failing failing;
        bool diskStaysFull;
    } cases[] = {
        {"a store of the command", Failing::CommandStore, false},
        {"a delete of the command", Failing::CommandDelete, false},
        {"a store at the standing level", Failing::StandingStore, false},
        {"the save itself", Failing::Save, false},
        {"a store of the command, the disk staying full", Failing::CommandStore, true},
        {"the save itself, the disk staying full", Failing::Save, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTraffic(db_, 1, 2);
        ASSERT_EQ(db_.BeginTransaction(), PtOK);  // the run's standing transaction
        // The unsaved changes: a new object, a changed one and a deleted one.
        StoreTraffic(db_, 2);
        std::vector<TTraffic*> committed;
        {
            PtAllSet<TTraffic> set(&db_);
            TTraffic* t = nullptr;
            for (int16 st = set.Get(t, 0, PtSTART); st == PtOK; st = set.Get(t, 1, PtCURRENT)) {
                if (t->volume == 1)
                    committed.push_back(t);
                else
                    set.Unget(t);
            }
        }
        ASSERT_EQ(committed.size(), 2u);
        committed[0]->volume = 7;
        ASSERT_EQ(committed[0]->Store(), PtOK);
        ASSERT_EQ(committed[1]->Delete(), PtOK);
        const std::map<int, int> unsaved{{2, 1}, {7, 1}};

        const bool inCommand =
            c.failing == Failing::CommandStore || c.failing == Failing::CommandDelete;
        if (inCommand) {
            ASSERT_EQ(db_.BeginTransaction(), PtOK);  // the command's own level
            StoreTraffic(db_, 3);
            committed[0]->volume = 8;  // the command changes an unsaved object too
            ASSERT_EQ(committed[0]->Store(), PtOK);
        }
        auto* victim = new TTraffic();
        ASSERT_EQ(victim->Assign(&db_), PtOK);
        victim->volume = 4;
        if (c.failing == Failing::CommandDelete) {
            ASSERT_EQ(victim->Store(), PtOK);
        }
        db_.FailWritesAfter(0, PtErrDiskFull, /*loseTransaction*/ true, c.diskStaysFull);
        int16 st = PtOK;
        switch (c.failing) {
            case Failing::CommandStore:
            case Failing::StandingStore:
                st = victim->Store();
                break;
            case Failing::CommandDelete:
                st = victim->Delete();
                break;
            case Failing::Save:
                st = db_.CommitTransaction();
                break;
        }
        db_.FailWritesAfter(-1);  // room again
        victim->Release();
        EXPECT_EQ(st, c.diskStaysFull ? PtErrUnsavedLost : PtErrDiskFull);
        if (c.diskStaysFull) {
            EXPECT_NE(std::string(PtStatusText(st)).find("lost"), std::string::npos);
        }
        // The command unwinds its level, as after any failure.
        if (inCommand) {
            EXPECT_EQ(db_.GetTransactionDepth(), 2);
            EXPECT_EQ(db_.CommitTransaction(), st);
        }
        if (c.diskStaysFull) {
            EXPECT_EQ(db_.GetTransactionDepth(), c.failing == Failing::Save ? 0 : 1);
            if (db_.GetTransactionDepth() > 0) {
                EXPECT_EQ(db_.CommitTransaction(), st) << "the save after the loss";
            }
            EXPECT_EQ(committed[0]->volume, 1) << "memory follows the file";
        } else {
            ASSERT_EQ(db_.GetTransactionDepth(), 1);
            EXPECT_EQ(db_.LostTransactionStatus(), PtOK);
            EXPECT_EQ(VolumesIn(db_), unsaved);
            EXPECT_EQ(committed[0]->volume, 7) << "the command's change in memory is taken back";
            EXPECT_EQ(db_.CommitTransaction(), PtOK) << "the save once there is room";
        }
        for (TTraffic* t : committed) t->Release();
        ASSERT_EQ(Reopen(), PtOK);
        EXPECT_EQ(VolumesIn(db_), c.diskStaysFull ? (std::map<int, int>{{1, 2}}) : unsaved);

        // Afterwards transactions work as before; the next case starts on an empty run.
        ASSERT_EQ(db_.GetTransactionDepth(), 0);
        ASSERT_EQ(db_.BeginTransaction(), PtOK);
        StoreTraffic(db_, 6);
        ASSERT_EQ(db_.CommitTransaction(), PtOK);
        std::vector<TTraffic*> all;
        PtAllSet<TTraffic> set(&db_);
        TTraffic* t = nullptr;
        for (int16 got = set.Get(t, 0, PtSTART); got == PtOK; got = set.Get(t, 1, PtCURRENT))
            all.push_back(t);
        for (TTraffic* each : all) {
            EXPECT_EQ(each->Delete(), PtOK);
            each->Release();
        }
    }
}

// A program killed in the middle of its commits: the run opens with every
// committed batch whole and no part of the one under way.
TEST_F(RunFiles, KilledInTheMiddleOfACommitLosesOnlyUncommittedWork) {
    db_.Close();
    constexpr int kBatch = 200;
    int acknowledged = 0;
    test::RunChildUntilKilled(
        [&](int acknowledge) -> int {
            PtBase db;
            db.Connect();
            if (db.Open(runDir(), 2, dict_, TestClasses()) != PtOK) return 2;
            for (int batch = 1;; ++batch) {
                db.BeginTransaction();
                for (int i = 0; i < kBatch; ++i) {
                    auto* t = new TTraffic();
                    t->Assign(&db);
                    t->volume = batch;
                    t->Store();
                    t->Release();
                }
                if (db.CommitTransaction() != PtOK) return 3;
                if (::write(acknowledge, &batch, sizeof batch) != sizeof batch) return 4;
            }
        },
        [&](int heard) {
            int batch = 0;
            if (acknowledged >= 6 || ::read(heard, &batch, sizeof batch) != sizeof batch)
                return false;
            acknowledged = batch;
            return acknowledged < 6;
        });
    ASSERT_EQ(acknowledged, 6);

    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    const auto volumes = VolumesIn(db_);
    for (int b = 1; b <= acknowledged; ++b) EXPECT_EQ(volumes.at(b), kBatch) << "batch " << b;
    for (const auto& [b, n] : volumes) EXPECT_EQ(n, kBatch) << "batch " << b << " is partial";
}

}  // namespace
}  // namespace vek::test
