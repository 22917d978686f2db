// Every long writer over a disk that fails at each of its writes in turn, whether the engine
// keeps its transaction or loses it: afterwards the run file holds what it held before the
// command and the user was told once. A calculation keeps each receiver it stored whole, and
// its flag never says that all results are there.
#include <gtest/gtest.h>

#include "calcsnd/calcsnd.h"
#include "calcsnd/results.h"
#include "import/dxfimp.h"
#include "import/kelvfixture.h"
#include "import/kelvstudy.h"
#include "kxcad/dxffile.h"
#include "support/storedrows.h"
#include "support/toldboxes.h"

namespace vek::test {
namespace {

class FailingWriters : public KelvImportTest {
protected:
    // The committed rows of the run file, as another program would read them.
    RowsById FileRows() { return StoredRowsById(dir_.path() / "run"); }

    // Runs the writer with the disk failing at each write in turn, until it gets through;
    // check looks at what a failed run left. The writer answers whether it got through.
    template <class Writer, class Check>
    void AtEveryWrite(const char* what, Writer writer, Check check) {
        for (const bool lose : {false, true}) {
            bool through = false;
            for (long at = 0; at < 2000 && !through; ++at) {
                SCOPED_TRACE(std::string(what) + (lose ? ", transaction lost" : "") +
                             ", failing at write " + std::to_string(at));
                const auto before = FileRows();
                const int16 depth = db_.GetTransactionDepth();
                boxes_->Clear();
                db_.FailWritesAfter(at, PtErrDiskFull, lose);
                through = writer();
                db_.FailWritesAfter(-1);
                if (through) break;
                const std::string told = ToldBoxes(*boxes_);
                ASSERT_EQ(boxes_->Boxes().size(), 1u) << told;
                EXPECT_NE(boxes_->Boxes()[0].text.find("disk is full"), std::string::npos)
                    << boxes_->Boxes()[0].text;
                check(before);
                // The run's owner ends what the loss left of its standing transaction.
                while (db_.GetTransactionDepth() > depth) db_.AbortTransaction();
                if (db_.LostTransactionStatus() != PtOK) {
                    db_.AbortTransaction();
                    ASSERT_EQ(db_.BeginTransaction(), PtOK);
                }
            }
            EXPECT_TRUE(through) << what << " never got through";
            // Back to the run as it was for the next round.
            ASSERT_TRUE(Restore());
        }
    }
    std::function<bool()> Restore = [] { return true; };
};

TEST_F(FailingWriters, LeaveTheRunAsItWasAndTellOnce) {
    const std::string study = Write("study.dat", kKelvStudy);
    // The earlier program's import works inside the run's standing transaction.
    Restore = [&] {
        if (db_.GetTransactionDepth() > 0) db_.AbortTransaction();
        return db_.BeginTransaction() == PtOK;
    };
    AtEveryWrite(
        "earlier-program import", [&] { return Import(study, true) == 1; },
        [&](const RowsById& before) {
            EXPECT_EQ(FileRows(), before);
            EXPECT_EQ(PtAllSet<FRoadway>(&db_).GetNum(), 0);
        });
    ASSERT_EQ(Import(study, true), 1);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);  // the run saved: the study is in the file

    // The DXF import runs on a saved run, outside the standing transaction.
    Dxf d;
    d.Section("ENTITIES");
    for (int i = 0; i < 10; ++i) d.Line(i, 0, i, 1);
    d.End().Eof();
    DxfScratch scratch;
    const std::string drawing = Write("site.dxf", d.text);
    Restore = [&] { return DeleteAllDXFObjects(nullptr, &db_, nullptr) == 0; };
    AtEveryWrite(
        "DXF import",
        [&] {
            FDXFFileImport reader(nullptr, drawing, &db_);
            return reader.ReadAndPurge(nullptr) == 1;
        },
        [&](const RowsById& before) { EXPECT_EQ(FileRows(), before); });

    // A calculation stores its results receiver by receiver.
    Restore = [] { return true; };
    AtEveryWrite(
        "calculation",
        [&] {
            CalculateSoundLevels(nullptr, &run_);
            PtHolder<FPreferences> preferences(run_.GetPreferences());
            return preferences && preferences->resultsValid_ == kResultsAll;
        },
        [&](const RowsById&) {
            PtHolder<FPreferences> preferences(run_.GetPreferences());
            ASSERT_TRUE(preferences);
            EXPECT_NE(preferences->resultsValid_, kResultsAll);
            for (FReceiver* receiver : All<FReceiver>()) {
                if (receiver->results_.GetId() == kNoObject) continue;
                FReceiverResults* results = Load(receiver->results_);
                ASSERT_TRUE(results) << receiver->name_.str() << ": results named but not stored";
            }
        });
}

}  // namespace
}  // namespace vek::test
