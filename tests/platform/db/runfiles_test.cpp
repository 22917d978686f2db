// What a damaged, foreign or unwritable run directory does to the database:
// it is refused with a status and its text, and nothing that was committed is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "platform/db/fixtures.h"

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
    StoreTraffic(db_, 1, 2000);  // several pages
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

// A program killed in the middle of its commits: the run opens with every
// committed batch whole and no part of the one under way.
TEST_F(RunFiles, KilledInTheMiddleOfACommitLosesOnlyUncommittedWork) {
    db_.Close();
    constexpr int kBatch = 200;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        PtBase db;
        db.Connect();
        if (db.Open(runDir(), 2, dict_, TestClasses()) != PtOK) ::_exit(2);
        for (int batch = 1;; ++batch) {
            db.BeginTransaction();
            for (int i = 0; i < kBatch; ++i) {
                auto* t = new TTraffic();
                t->Assign(&db);
                t->volume = batch;
                t->Store();
                t->Release();
            }
            if (db.CommitTransaction() != PtOK) ::_exit(3);
            if (::write(pipeFds[1], &batch, sizeof batch) != sizeof batch) ::_exit(4);
        }
    }
    ::close(pipeFds[1]);
    int acknowledged = 0, batch = 0;
    while (acknowledged < 6 && ::read(pipeFds[0], &batch, sizeof batch) == sizeof batch)
        acknowledged = batch;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_EQ(acknowledged, 6);

    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    const auto volumes = VolumesIn(db_);
    for (int b = 1; b <= acknowledged; ++b) EXPECT_EQ(volumes.at(b), kBatch) << "batch " << b;
    for (const auto& [b, n] : volumes) EXPECT_EQ(n, kBatch) << "batch " << b << " is partial";
}

}  // namespace
}  // namespace vek::test
