// One run and more than one user of it: a second database object or another
// program is refused while the run is open, the open run's writes survive what
// other connections to its file do, and a refusal names its real cause.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/fixtures.h"

namespace vek::test {
namespace {

using RunSharing = RunTest;

int16 StoreTraffic(PtBase& db, int volume) {
    PtHolder<TTraffic> t(new TTraffic());
    if (const int16 st = t->Assign(&db); st != PtOK) return st;
    t->volume = volume;
    return t->Store();
}

long TrafficCount(PtBase& db) {
    long count = -1;
    db.Count(TTraffic::StaticClassInfo(), count);
    return count;
}

// A plain connection to the run's data file, beside the database object.
class RawConnection {
public:
    explicit RawConnection(const std::string& runDir) {
        const auto file = std::filesystem::path(runDir) / kRunDataFile;
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 100);
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(RunSharing, ASecondDatabaseObjectIsRefusedWhileTheRunIsOpen) {
    ASSERT_EQ(StoreTraffic(db_, 1), PtOK);
    PtBase second;
    ASSERT_EQ(second.Connect(), PtOK);
    EXPECT_EQ(second.Open(runDir(), 2, dict_, TestClasses()), PtErrBusy);
    EXPECT_EQ(second.GetState(), PtBase::kConnected);
    EXPECT_NE(second.LastErrorDetail().find("another program has the run open"), std::string::npos)
        << second.LastErrorDetail();
    EXPECT_NE(std::string(PtStatusText(PtErrBusy)).find("in use"), std::string::npos);

    // The refused open leaves the first one whole: it still writes, in and out of transactions.
    EXPECT_EQ(StoreTraffic(db_, 2), PtOK);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    EXPECT_EQ(StoreTraffic(db_, 3), PtOK);
    EXPECT_EQ(db_.CommitTransaction(), PtOK);
    EXPECT_EQ(TrafficCount(db_), 3);

    // A new run cannot be made over it either, and Create takes no lock it keeps.
    EXPECT_EQ(second.Create(dict_, runDir(), 1, TestClasses()), PtErrRunExists);

    // Once the first lets go, the second opens it with everything stored.
    ASSERT_EQ(db_.Close(), PtOK);
    ASSERT_EQ(second.Open(runDir(), 2, dict_, TestClasses()), PtOK) << second.LastErrorDetail();
    EXPECT_EQ(TrafficCount(second), 3);
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrBusy);
    ASSERT_EQ(second.Close(), PtOK);
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK);
}

// Opening leaves no statement stepped to a row, so no read transaction stays
// open behind the run's back: another connection's commit does not make every
// later write of the open run fail as "in use".
TEST_F(RunSharing, AnotherConnectionsCommitLeavesTheOpenRunWritable) {
    ASSERT_EQ(Reopen(), PtOK);
    {
        RawConnection other(runDir());
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; UPDATE meta SET value = value WHERE key = 'run';"
                             " COMMIT;"),
                  SQLITE_OK);
    }
    EXPECT_EQ(StoreTraffic(db_, 1), PtOK);
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    EXPECT_EQ(StoreTraffic(db_, 2), PtOK);
    EXPECT_EQ(db_.CommitTransaction(), PtOK);

    // The same after every read the run answers: lists, counts and loads.
    PtAllSet<TTraffic> set(&db_);
    TTraffic* t = nullptr;
    ASSERT_EQ(set.Get(t, 0, PtSTART), PtOK);
    const PtObjectId id = t->GetId();
    set.Unget(t);
    EXPECT_EQ(TrafficCount(db_), 2);
    db_.Close();
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK);
    PtObject* loaded = nullptr;
    ASSERT_EQ(db_.Load(id, loaded), PtOK);
    loaded->Release();
    {
        RawConnection other(runDir());
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; UPDATE meta SET value = value WHERE key = 'run';"
                             " COMMIT;"),
                  SQLITE_OK);
    }
    EXPECT_EQ(StoreTraffic(db_, 3), PtOK);
    EXPECT_EQ(TrafficCount(db_), 3);
}

// The lock is the kernel's: a program that holds the run keeps others out, and
// its death lets them in without any cleaning up.
TEST_F(RunSharing, ARunHeldByAnotherProcessIsInUseUntilThatProcessEnds) {
    ASSERT_EQ(StoreTraffic(db_, 7), PtOK);
    db_.Close();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        PtBase db;
        db.Connect();
        const char answer = db.Open(runDir(), 2, dict_, TestClasses()) == PtOK ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(3);
        for (;;) ::pause();  // holds the run until killed
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrBusy);
    EXPECT_EQ(db_.GetState(), PtBase::kConnected);
    EXPECT_NE(db_.LastErrorDetail().find("another program has the run open"), std::string::npos);

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
    EXPECT_EQ(TrafficCount(db_), 1);
    EXPECT_EQ(StoreTraffic(db_, 8), PtOK);
}

// A refusal names what went wrong, not what the clean-up after it ran into.
TEST_F(RunSharing, AnOpenThatCannotWriteItsClassesReportsTheLock) {
    db_.Close();
    RawConnection writer(runDir());
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE;"), SQLITE_OK);  // another writer, mid-transaction
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtErrBusy);
    EXPECT_EQ(db_.GetState(), PtBase::kConnected);
    EXPECT_EQ(db_.LastErrorDetail().find("cannot rollback"), std::string::npos)
        << db_.LastErrorDetail();
    EXPECT_NE(db_.LastErrorDetail().find("locked"), std::string::npos) << db_.LastErrorDetail();
    ASSERT_EQ(writer.Exec("ROLLBACK;"), SQLITE_OK);
    EXPECT_EQ(db_.Open(runDir(), 2, dict_, TestClasses()), PtOK) << db_.LastErrorDetail();
}

}  // namespace
}  // namespace vek::test
