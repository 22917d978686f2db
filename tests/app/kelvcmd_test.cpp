// Command 52 on an open run, after the file was chosen: what the run notes
// after an import, and a dialog with unapplied changes that stops it.
#include "app/kelvcmd.h"

#include <gtest/gtest.h>

#include <fstream>

#include "document/zordoc.h"
#include "nobject/vncodes.h"
#include "platform/db/ptset.h"
#include "support/newrun.h"

namespace vek::test {
namespace {

// A view that can pose as an input dialog keeping unapplied changes.
class DialogView : public TView {
public:
    explicit DialogView(FZORDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Receiver Input"; }
    std::optional<bool> Notify(int code, const TNotifyItem& item) override {
        if (const auto* query = PayloadOf<vnQueryApply>(code, item)) {
            prompt = query->prompt;
            return holdsChanges;
        }
        if (code == vnResultsInvalidated) ++invalidated;
        return true;
    }
    bool holdsChanges = false;
    int32 prompt = 0;
    int invalidated = 0;
};

class KelvoraCommand : public NewRunTestOf<DialogView> {
protected:
    void SetUp() override {
        NewRunTestOf::SetUp();
        file_ = (runs_.path() / "input.dat").string();
        std::ofstream(file_) << "TITLE\n2 1\nROAD\nCARS 100 50\nL /\nA 0 0 0\nB 100 0 0\nL /\n"
                                "5 1\nR1 50 50 5\n7/\n";
    }

    std::string file_;
};

TEST_F(KelvoraCommand, TheRunIsChangedAndItsResultsInvalid) {
    {
        PtHolder<FPreferences> p(Doc()->GetPreferences());
        p->resultsValid_ = kResultsAll;
        ASSERT_EQ(p->Store(), PtOK);
    }
    Doc()->SetDirty(false);
    int entities = 0;
    EXPECT_EQ(
        ImportKelvoraFile(nullptr, *Doc(), file_, false, [&](FPolylineObject&) { ++entities; }), 1);
    EXPECT_EQ(View()->prompt, 25624);
    EXPECT_EQ(entities, 2);
    EXPECT_EQ(Doc()->roadwaySet->GetNum(), 1);
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 1);
    EXPECT_TRUE(Doc()->IsDirty());
    EXPECT_EQ(View()->invalidated, 1);
    PtHolder<FPreferences> p(Doc()->GetPreferences());
    EXPECT_EQ(p->resultsValid_, kResultsNone);
    EXPECT_EQ(Doc()->GetDatabase()->GetTransactionDepth(), 1);  // inside the standing one
}

TEST_F(KelvoraCommand, ADialogWithUnappliedChangesStopsIt) {
    View()->holdsChanges = true;
    EXPECT_EQ(ImportKelvoraFile(nullptr, *Doc(), file_, false), 0);
    EXPECT_EQ(Doc()->roadwaySet->GetNum(), 0);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

}  // namespace
}  // namespace vek::test
