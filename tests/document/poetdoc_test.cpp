/*
 * Exercises the run manager and its document through the File commands: creating, opening, saving,
 * copying, closing and refusing runs, and the disk space check. The scripted interface supplies a
 * directory for each chooser and the scripted boxes give the answers, so both must be queued
 * before the command that asks. Notes are stored in the standing transaction of the current run,
 * which makes their number show what a commit kept and what a close threw away. Commands report
 * failure through the message boxes and the current document, and the tests read both.
 */
#include "document/poetdoc.h"

#include <gtest/gtest.h>

#include <fstream>

#include "document/docfixture.h"
#include "platform/db/ptset.h"

namespace vek::test {
namespace {

class Note : public PtObject {
    PT_CLASS(Note, PtObject, 1)
public:
    PtString text;
    void Persist(PtArchive& ar) override { ar.Field("text", text); }
};

// Built on first use and kept to the end of the program, so the reference stays good for both
// managers in the test that makes two.
const PtClassList& Classes() {
    static const PtClassList list = [] {
        PtClassList l;
        l.Add(Note::StaticClassInfo());
        return l;
    }();
    return list;
}

// The run document proper commits its standing transaction; this stand-in does
// just that much.
class RunDoc : public FPoetDocument {
public:
    using FPoetDocument::FPoetDocument;
    bool Commit(bool force) override {
        // The next transaction begins at once, so a later store is again inside one that closing
        // can abandon. Both steps run whatever force is.
        GetDatabase()->CommitTransaction();
        GetDatabase()->BeginTransaction();
        return FPoetDocument::Commit(force);
    }
};

class PlanView : public TView {
public:
    explicit PlanView(RunDoc& doc) : TView(doc) {}
    const char* GetViewName() override { return "Plan View"; }
};
class TableView : public TView {
public:
    explicit TableView(RunDoc& doc) : TView(doc) {}
    const char* GetViewName() override { return "Table"; }
};

class RunManager : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        manager_ = std::make_unique<Manager>(Classes());
        // The table template comes first, so a new run that shows the plan view cannot have got it
        // merely by taking the first template.
        manager_->AddTemplate(
            std::make_unique<TDocViewTemplate<RunDoc, TableView>>("Input Table", "", "", "", 0));
        manager_->AddTemplate(
            std::make_unique<TDocViewTemplate<RunDoc, PlanView>>("Plan View", "", "", "", 0));
    }
    FPoetDocument* Current() { return dynamic_cast<FPoetDocument*>(manager_->GetCurrentDoc()); }
    // Stores a note in the standing transaction and marks the run dirty, which is what makes a
    // later close or flush ask about saving. A failed assertion leaves this helper only; the
    // calling test goes on.
    void AddNote(const char* text) {
        auto* note = new Note();
        ASSERT_EQ(note->Assign(Current()->GetDatabase()), PtOK);
        note->text = text;
        ASSERT_EQ(note->Store(), PtOK);
        note->Release();
        Current()->SetDirty();
    }
    long Notes() { return PtAllSet<Note>(Current()->GetDatabase()).GetNum(); }

    struct Manager : FPoetDocManager {
        using FPoetDocManager::FPoetDocManager;
        // Starts at the largest value, so the disk space warning stays out of tests that do not
        // set it.
        std::uint64_t free = UINT64_MAX;
        std::uint64_t FreeBytes(const std::string&) override { return free; }
    };
    std::unique_ptr<Manager> manager_;
};

TEST_F(RunManager, NewRunIsCreatedOpenedAndShownInItsPlanView) {
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    FPoetDocument* doc = Current();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(doc->GetDatabase()->GetTransactionDepth(), 1);  // the standing transaction
    ASSERT_EQ(doc->Views().size(), 1u);
    EXPECT_STREQ(doc->Views()[0]->GetViewName(), "Plan View");
    EXPECT_TRUE(std::filesystem::exists(RunPath("study") + "/objects.dat"));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(RunManager, WithoutADictionaryEntryNoRunIsCreated) {
    // Rewrites the settings without the MasterDictionary line that the fixture put there.
    WriteIni("[VEK]\n");
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    EXPECT_EQ(manager_->GetCurrentDoc(), nullptr);
    ASSERT_FALSE(boxes_->Boxes().empty());
    // The file named where the user finds it.
    EXPECT_EQ(boxes_->Boxes()[0].text, "Unable to locate MasterDictionary entry in " +
                                           (windows_.path() / "vek.ini").string() + ".");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Create Error");
    EXPECT_FALSE(std::filesystem::exists(RunPath("study") + "/objects.dat"));
}

TEST_F(RunManager, CommittedStateIsWhatReopens) {
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    AddNote("kept");
    ASSERT_TRUE(Current()->Commit(false));
    // Stored after the commit, so it lies in the new standing transaction and goes when the run is
    // closed unsaved.
    AddNote("lost");
    boxes_->QueueAnswer(IDNO);   // do not save
    boxes_->QueueAnswer(IDYES);  // yes, lose the changes
    ASSERT_TRUE(manager_->CloseDoc(Current()));
    EXPECT_EQ(manager_->GetCurrentDoc(), nullptr);

    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileOpen();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Notes(), 1);
}

TEST_F(RunManager, OpenRunTakesTheDirectoryOfThePresetFileName) {
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    AddNote("a");
    Current()->Commit(false);
    boxes_->QueueAnswer(IDYES);
    ASSERT_TRUE(manager_->CloseDoc(Current()));

    // The chooser returns the data file inside the run directory; the run's path must come out
    // without the file name.
    ui_->directories.push_back(RunPath("study") + "/objects.dat");
    manager_->CmFileOpen();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetDocPath(), RunPath("study"));
    EXPECT_EQ(Notes(), 1);
}

TEST_F(RunManager, SaveLoopNoThenNoKeepsTheRunChanged) {
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    AddNote("x");
    // The first No declines to save and the second declines to lose the changes, so FlushDoc fails
    // with the run still dirty. No followed by Yes would discard them, as in
    // CommittedStateIsWhatReopens.
    boxes_->QueueAnswer(IDNO);
    boxes_->QueueAnswer(IDNO);
    EXPECT_FALSE(manager_->FlushDoc(*Current()));
    EXPECT_TRUE(Current()->IsDirty());
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[1].text,
              "All changes will be LOST. Are you sure you want to discard all changes?");

    // The guard's prompt: OK saves.
    manager_->SetSavePrompt(32508, MB_OKCANCEL);
    boxes_->QueueAnswer(IDOK);
    EXPECT_TRUE(manager_->FlushDoc(*Current()));
    EXPECT_FALSE(Current()->IsDirty());
}

TEST_F(RunManager, SaveAsCopiesTheRunAndRefusesToOverwriteAnother) {
    ui_->directories.push_back(RunPath("first"));
    manager_->CmFileNew();
    AddNote("a");
    Current()->Commit(false);
    boxes_->Clear();

    // Onto a directory that holds a run: refused, the old run stays open.
    ui_->directories.push_back(RunPath("first"));
    manager_->CmFileSaveAs();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetDocPath(), RunPath("first"));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);  // the database box, nothing asked first: unchanged run
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    // The lines the boxes show are fixed numbers support knows each failure by, whatever the
    // module's own lines become.
    EXPECT_NE(boxes_->Boxes()[0].text.find("at line: 304 of POETDOC "), std::string::npos)
        << boxes_->Boxes()[0].text;

    ui_->directories.push_back(RunPath("second"));
    manager_->CmFileSaveAs();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetDocPath(), RunPath("second"));
    EXPECT_EQ(Notes(), 1);
    EXPECT_EQ(manager_->Documents().size(), 1u);  // the old run was closed
}

TEST_F(RunManager, DamagedRunIsRefusedAndLeftAsItWas) {
    std::filesystem::create_directories(RunPath("bad"));
    // One byte repeated 3000 times, compared in full at the end to show that the refused open left
    // the file's content as it was.
    const std::string garbage(3000, '\x11');
    std::ofstream(RunPath("bad") + "/objects.dat", std::ios::binary) << garbage;
    ui_->directories.push_back(RunPath("bad"));
    manager_->CmFileOpen();
    EXPECT_EQ(manager_->GetCurrentDoc(), nullptr);
    ASSERT_GE(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    EXPECT_NE(boxes_->Boxes()[0].text.find("at line: 1043 of POETDOC "), std::string::npos)
        << boxes_->Boxes()[0].text;
    EXPECT_EQ(boxes_->Boxes().back().text, "Unable to open run.");
    std::ifstream in(RunPath("bad") + "/objects.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(RunManager, RunOpenInAnotherProgramIsRefusedAsInUseButNotInThisOne) {
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    AddNote("a");
    ASSERT_TRUE(Current()->Commit(false));
    boxes_->Clear();

    // This program opening it again is answered with the open run, not with its lock.
    FPoetDocument* open = Current();
    // The trailing slash makes the path differ in text from the open run's, so the match cannot
    // rest on comparing the strings as typed.
    ui_->directories.push_back(RunPath("study") + "/");
    manager_->CmFileOpen();
    EXPECT_EQ(Current(), open);
    EXPECT_EQ(manager_->Documents().size(), 1u);
    EXPECT_EQ(open->Views().size(), 1u);
    EXPECT_TRUE(boxes_->Boxes().empty());

    // A second run manager, as another copy of the program would be.
    Manager other(Classes());
    other.AddTemplate(
        std::make_unique<TDocViewTemplate<RunDoc, PlanView>>("Plan View", "", "", "", 0));
    ui_->directories.push_back(RunPath("study"));
    other.CmFileOpen();
    EXPECT_EQ(other.GetCurrentDoc(), nullptr);
    ASSERT_GE(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    EXPECT_NE(boxes_->Boxes()[0].text.find("in use by another program"), std::string::npos)
        << boxes_->Boxes()[0].text;
    EXPECT_EQ(boxes_->Boxes().back().text, "Unable to open run.");

    // The first still saves.
    AddNote("b");
    EXPECT_TRUE(Current()->Commit(false));
    EXPECT_EQ(Notes(), 2);
}

TEST_F(RunManager, DiskSpaceWarningBelowTheThresholdOnlyAndEveryMinute) {
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileNew();
    boxes_->Clear();
    const struct {
        std::uint64_t free;
        bool warns;
    } cases[] = {
        {9000000, true},
        {10240000, false},
        {10239999, true},
        {1ull << 40, false},
    };
    // The threshold is 10240000 bytes and the comparison is strictly less: 10239999 warns,
    // 10240000 does not. Each call of StartDiskSpaceCheck checks at once and leaves a timer of
    // 60000 ms, which the loop reads back by its id.
    for (const auto& c : cases) {
        boxes_->Clear();
        manager_->free = c.free;
        manager_->StartDiskSpaceCheck();
        EXPECT_EQ(boxes_->Boxes().size(), c.warns ? 1u : 0u) << c.free;
        const uint16 timer = manager_->GetDiskSpaceTimer();
        ASSERT_NE(timer, 0);
        EXPECT_EQ(ui_->intervals.at(timer), 60000u);
    }
    // The last case left plenty of room, so the low value is set again before the timer fires.
    // Firing by hand stands for the minute passing and must give the same single warning.
    manager_->free = 9000000;
    boxes_->Clear();
    ui_->Fire(manager_->GetDiskSpaceTimer());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Disk Space Low");
    // rfind with position 0 matches only at the start, so this checks a prefix of the text.
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("You have less than 10 MBytes left on the Drive " +
                                                RunPath("study") + ". The current run",
                                            0),
              0u);
}

}  // namespace
}  // namespace vek::test
