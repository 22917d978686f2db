// The input check in the program: main window up offscreen, the program's own
// string table and progress dialog, a real run document. Until the list views
// exist, a stand-in list records the lines the check writes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QtTest/QTest>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "calcsnd/calcdebg.h"
#include "calcsnd/calcsnd.h"
#include "calcsnd/inputchk.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "platform/owl/qtapp.h"
#include "programfixture.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "support/newrun.h"

namespace vek::test {
namespace {

struct RecordedList : FListLines {
    std::vector<std::string> lines;
    void Clear() override { lines.clear(); }
    void AppendLine(const std::string& text) override { lines.push_back(text); }
};

class ProgramInputCheck : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        LaunchProgram(MakeRunManager());
        OpenNewRun("study");
        ASSERT_NE(Doc(), nullptr);
        oldMaker_ = SetListViewMaker([this](FRun*) {
            lists_.push_back(std::make_unique<RecordedList>());
            return lists_.back().get();
        });
        boxes_->Clear();
    }
    void TearDown() override {
        SetListViewMaker(std::move(oldMaker_));
        ProgramTest::TearDown();
    }

    // Stores the study as an edit of the run would, unsaved.
    void Edit(const SampleStudy& study) {
        ASSERT_EQ(BuildSampleRun(*Doc(), study), 0);
        Doc()->MarkChanged(false, false);
    }
    // The lines of the check's list, after a check of the run as it stands;
    // the check's prompt to save the run first is answered Yes.
    std::vector<std::string> Check() {
        lists_.clear();
        boxes_->Clear();
        boxes_->QueueAnswer(IDYES);
        CheckInput(app_->frame, Doc());
        EXPECT_EQ(boxes_->Boxes().size(), 1u);
        if (!boxes_->Boxes().empty()) {
            EXPECT_EQ(boxes_->Boxes()[0].text,
                      "You must save the changes to this run before doing an Input Check.  Save "
                      "the changes?");
        }
        EXPECT_EQ(lists_.size(), 1u);
        return lists_.empty() ? std::vector<std::string>{} : lists_.back()->lines;
    }

    std::vector<std::unique_ptr<RecordedList>> lists_;
    FListViewMaker oldMaker_;
};

// Each line leads with its message; a run without errors says so.
TEST_F(ProgramInputCheck, ListsFullTextsOfErrors) {
    SampleStudy study;
    SampleRoadway r1;  // its second and third points coincide
    r1.name = "R1";
    r1.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 0}};
    study.roadways.push_back(r1);
    Edit(study);
    EXPECT_EQ(Check(), (std::vector<std::string>{"Degenerate segment: Roadway R1::point2",
                                                 "Found 1 error in input data"}));
}

TEST_F(ProgramInputCheck, SaysSoWhenThereAreNoErrors) {
    Edit(StandardSampleRun());
    EXPECT_EQ(Check(), std::vector<std::string>{"Check successful, no errors found"});
}

// Cancel pressed in the check's progress dialog ends the check with "User
// Break". The dialog, as the user sees it then, is saved in screenshots/.
TEST_F(ProgramInputCheck, CancelInTheProgressDialogIsAUserBreak) {
    Edit(StandardSampleRun());
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (button->text() == "Cancel" && button->isEnabled()) {
                    QDir().mkpath("screenshots");
                    dialog->grab().save("screenshots/input-check-progress.png", "PNG");
                    QTest::mouseClick(button, Qt::LeftButton);
                }
        }
    });
    presser.start(0);
    const std::vector<std::string> lines = Check();
    presser.stop();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "User Break");
}

// Calculate Sound Levels through the program's menu: registered by the
// calculation, disabled until the run has a roadway and a receiver, then
// carried out on the current run. The Calculate menu as the user sees it is
// saved in screenshots/.
TEST_F(ProgramInputCheck, CalculateFromTheMenuOnceRegistered) {
    Edit(StandardSampleRun());
    EXPECT_FALSE(app_->IsCommandEnabled(kCmCalculateSoundLevels));  // nobody registered it
    RegisterCalculationCommands(app_->Commands());
    ASSERT_TRUE(app_->IsCommandEnabled(kCmCalculateSoundLevels));
    for (QMenu* menu : app_->frame->GetMenus()) {
        if (menu->title() != "&Calculate") continue;
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        QDir().mkpath("screenshots");
        menu->grab().save("screenshots/calculate-menu.png", "PNG");
        ASSERT_FALSE(menu->actions().empty());
        EXPECT_TRUE(menu->actions()[0]->isEnabled());
        menu->hide();
    }
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);  // save the run first
    EXPECT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
    PtHolder<FPreferences> preferences(Doc()->GetPreferences());
    EXPECT_EQ(preferences->resultsValid_, 2);
}

// Input > Input Check through the program's route: enabled on any run, even one without
// roadways or receivers, it checks the run and answers with the list of findings alone.
TEST_F(ProgramInputCheck, InputCheckFromTheMenu) {
    EXPECT_FALSE(app_->IsCommandEnabled(kCmInputCheck));  // nobody registered it
    RegisterCalculationCommands(app_->Commands());
    EXPECT_TRUE(app_->IsCommandEnabled(kCmInputCheck));  // an empty run
    SampleStudy study;
    SampleRoadway r1;
    r1.name = "R1";
    r1.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 0}};
    study.roadways.push_back(r1);
    Edit(study);
    ASSERT_TRUE(app_->IsCommandEnabled(kCmInputCheck));
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);  // save the run first
    EXPECT_TRUE(app_->RouteCommand(kCmInputCheck));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "You must save the changes to this run before doing an Input Check.  Save the "
              "changes?");
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(lists_.back()->lines, (std::vector<std::string>{"Degenerate segment: Roadway R1::point2",
                                                              "Found 1 error in input data"}));
    // No calculation ran: the results stay as they were.
    PtHolder<FPreferences> preferences(Doc()->GetPreferences());
    EXPECT_EQ(preferences->resultsValid_, 0);
}

}  // namespace
}  // namespace vek::test
