#include "platform/db/dberror.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "platform/core/messagebox.h"
#include "platform/db/fixtures.h"
#include "platform/db/ptstatus.h"
#include "platform/db/ptstream.h"
#include "resources/resource.h"

namespace vek {
namespace {

TEST(DBErrorBox, CaptionFollowsTheSignOfTheStatus) {
    ScopedScriptedMessageBoxes boxes;
    const struct {
        int16 status;
        const char* caption;
    } cases[] = {
        {5, "DB Warning"},
        {0, "DB Error"},
        {-3, "DB Error"},
        {PtErrDamaged, "DB Error"},
    };
    for (const auto& c : cases) ReportDBError(nullptr, c.status, "FOBJECT", 123);
    ASSERT_EQ(boxes->Boxes().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& box = boxes->Boxes()[i];
        EXPECT_EQ(box.caption, cases[i].caption);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.flags, unsigned(MB_OK | MB_ICONSTOP));
    }
    EXPECT_EQ(boxes->Boxes()[1].text, "DB Error (0) at line: 123 of FOBJECT \n");
    EXPECT_EQ(boxes->Boxes()[3].text, std::string("DB Error (-2009) at line: 123 of FOBJECT \n") +
                                          PtStatusText(PtErrDamaged));
}

TEST(DBErrorBox, WarningBoxWithAndWithoutWindow) {
    ScopedScriptedMessageBoxes boxes;
    LoadApplicationResources();
    EXPECT_EQ(ReportDBWarning(nullptr, 25622, -7, "ZORDOC", 55), 0);
    auto* window = reinterpret_cast<TWindow*>(0x1);  // any window: only passed through
    EXPECT_EQ(ReportDBWarning(window, 25622, -7, "ZORDOC", 55), IDOK);
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].caption, "VEK DB Warning");
    EXPECT_EQ(boxes->Boxes()[0].text, "VEK DB Warning (25622, -7) at line: 55 of ZORDOC.\n");
    EXPECT_EQ(boxes->Boxes()[1].text,
              "VEK DB Warning (25622, -7) at line: 55 of ZORDOC.\n An object has been deleted, but "
              "its link "
              "count is not zero.");
    EXPECT_EQ(boxes->Boxes()[1].flags & MB_ICONMASK, unsigned(MB_ICONSTOP));
}

// A deleted object let go while another holder keeps it: the warning names the holds left
// besides the caller's; held by the caller alone it goes without a word.
TEST(DBErrorBox, ReleasingADeletedObjectWarnsOfTheHoldsLeft) {
    ScopedScriptedMessageBoxes boxes;
    LoadApplicationResources();
    auto* shared = new test::TTraffic;  // one hold, the caller's
    shared->Hold();               // and another holder's
    ReleaseDeleted(nullptr, shared, "EDITCMDS", 12);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, "VEK DB Warning (25622, 1) at line: 12 of EDITCMDS.\n");
    EXPECT_EQ(shared->HoldCount(), 1);  // the caller's hold is gone
    boxes->Clear();
    ReleaseDeleted(nullptr, shared, "EDITCMDS", 13);  // the last holder lets go: no box
    ReleaseDeleted(nullptr, nullptr, "EDITCMDS", 14);
    WarnLinkRemains(nullptr, 0, "RODSGDLG", 15);
    EXPECT_TRUE(boxes->Boxes().empty());
}

TEST(DBErrorBox, ErrorTextAppendsWithinTheBuffer) {
    char buffer[16] = "abc";
    PtErrorText(PtErrDamaged, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer),
              std::string("abc") + std::string(PtStatusText(PtErrDamaged)).substr(0, 12));
}

TEST(PtStream, NamesAndLongTexts) {
    std::ostringstream out;
    const PtObject* none = nullptr;
    out << none;
    EXPECT_EQ(out.str(), "<<null PtObject>>");
    std::ostringstream longText;
    longText << PtString(std::string(300, 'x'));
    EXPECT_EQ(longText.str().size(), 255u);
    test::TNamedPoint p;
    p.name = "point3";
    std::ostringstream named;
    named << static_cast<const PtObject*>(&p);
    EXPECT_EQ(named.str(), "point3");
}

// The engine answers extended result codes; each maps by its primary code, so
// a write or sync failure, a moved database and a damaged index each keep
// their own status instead of the generic error.
TEST(PtStatusOfSqlite, ExtendedCodesMapByTheirPrimaryCode) {
    const struct {
        int rc;
        int16 status;
    } cases[] = {
        {SQLITE_OK, PtOK},
        {SQLITE_ROW, PtOK},
        {SQLITE_DONE, PtOK},
        {SQLITE_IOERR, PtErrIO},
        {SQLITE_IOERR_WRITE, PtErrIO},
        {SQLITE_IOERR_FSYNC, PtErrIO},
        {SQLITE_IOERR_SHORT_READ, PtErrIO},
        {SQLITE_FULL, PtErrDiskFull},
        {SQLITE_READONLY, PtErrReadOnly},
        {SQLITE_READONLY_DBMOVED, PtErrReadOnly},
        {SQLITE_CANTOPEN_ISDIR, PtErrReadOnly},
        {SQLITE_PERM, PtErrReadOnly},
        {SQLITE_BUSY, PtErrBusy},
        {SQLITE_BUSY_SNAPSHOT, PtErrBusy},
        {SQLITE_LOCKED_SHAREDCACHE, PtErrBusy},
        {SQLITE_CORRUPT, PtErrDamaged},
        {SQLITE_CORRUPT_INDEX, PtErrDamaged},
        {SQLITE_NOTADB, PtErrDamaged},
        {SQLITE_CONSTRAINT_UNIQUE, PtErrGeneric},
        {SQLITE_MISUSE, PtErrGeneric},
    };
    for (const auto& c : cases) EXPECT_EQ(PtStatusOfSqlite(c.rc), c.status) << "code " << c.rc;
}

}  // namespace
}  // namespace vek
