// What the four outline dialogs share, each opened from its command: notes typed on the Notes
// page reach the object on Apply, and a long stored text is shown whole.
#include <QPlainTextEdit>

#include "dialogs/bldngdlg.h"
#include "dialogs/contdlg.h"
#include "dialogs/grndzdlg.h"
#include "dialogs/treedilg.h"
#include "outlinefixture.h"

namespace vek::test {
namespace {

using OutlineDialogs = InputDialogs;

TEST_F(OutlineDialogs, NotesOfEveryKindAreTypedAndApplied) {
    OpenSample();
    const auto typed = [this](auto* dialog, int notesId) {
        ASSERT_NE(dialog, nullptr);
        auto* object = dialog->GetObject();
        ASSERT_NE(object, nullptr);
        const std::string stored(260, 'n');  // longer than can be typed
        object->notes_ = stored;
        dialog->SelectTab(1, false);
        Settle();
        auto* notes = qobject_cast<QPlainTextEdit*>(dialog->GetCurrentPage()->GetDlgItem(notesId));
        ASSERT_NE(notes, nullptr) << dialog->GetViewName();
        EXPECT_EQ(notes->toPlainText().toStdString(), stored) << dialog->GetViewName();
        notes->selectAll();
        QTest::keyClicks(notes, "Checked on site, 12 May");
        EXPECT_TRUE(dialog->IsModified()) << dialog->GetViewName();
        Press(dialog, kIdApplyButton);
        EXPECT_FALSE(dialog->IsModified()) << dialog->GetViewName();
        EXPECT_EQ(object->notes_.str(), "Checked on site, 12 May") << dialog->GetViewName();
    };
    typed(Open<FBuildingDialog>(kCmInputBuildingRows), 204);
    typed(Open<FTreeDialog>(kCmInputTreeZones), 207);
    typed(Open<FGroundZoneDialog>(kCmInputGroundZones), 203);
    typed(Open<FContourZoneDialog>(kCmInputContourZones), 203);
}

// A run without objects of a kind opens its dialog on a new default object, not stored.
TEST_F(OutlineDialogs, AKindWithoutObjectsOpensOnANewDefaultOne) {
    SampleStudy study = SampleRunOfEveryKind();
    study.outlines.clear();
    OpenRun(WriteRun("bare", study));
    Settle();
    auto* dialog = Open<FGroundZoneDialog>(kCmInputGroundZones);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetObject(), nullptr);
    EXPECT_FALSE(dialog->GetObject()->IsStored());
    EXPECT_TRUE(dialog->GetObject()->IsAssigned());
    EXPECT_EQ(Doc()->groundZoneSet->GetNum(), 0);
}

}  // namespace
}  // namespace vek::test
