/*
 * Drives documents, views and the document manager without a screen, using a document that refuses
 * one path, a view that records the codes it hears and a manager whose path prompt is answered
 * from a string. A view joins the list of the document passed to its constructor and leaves it
 * when deleted; the document destroys those still on it. Codes sent by the document arrive in each
 * view's Notify, and the answers are combined or searched. Message boxes are scripted, so an
 * answer must be queued before the command that asks.
 */
#include "platform/docview/docview.h"

#include <gtest/gtest.h>

#include "platform/core/messagebox.h"

namespace vek {
namespace {

class TestDoc : public TDocument {
public:
    using TDocument::TDocument;
    bool Open(int mode, const char* path) override {
        // The null test comes first because building a std::string from null is undefined; a null
        // path goes on to the base class.
        if (path && std::string(path) == "bad") return false;
        return TDocument::Open(mode, path);
    }
};

// A view whose response table holds the codes it was given; it answers as told
// and records what it heard.
class TestView : public TView {
public:
    TestView(TDocument& doc, std::vector<int> codes = {}, bool answer = true)
        : TView(doc), codes_(std::move(codes)), answer_(answer) {}
    // The cast selects the constructor above. Without it a TestDoc& would match this one best and
    // it would delegate to itself.
    explicit TestView(TestDoc& doc) : TestView(static_cast<TDocument&>(doc)) {}
    const char* GetViewName() override { return "Test View"; }
    std::optional<bool> Notify(int code, const TNotifyItem&) override {
        // No entry is not the same as answering false: nullopt leaves a broadcast's result alone,
        // while false turns it false. Such a code is not recorded either.
        if (std::find(codes_.begin(), codes_.end(), code) == codes_.end()) return std::nullopt;
        heard.push_back(code);
        return answer_;
    }
    std::vector<int> heard;

private:
    std::vector<int> codes_;
    bool answer_;
};

TEST(DocView, BroadcastSkipsTheExcludedViewAndViewsWithoutAnEntry) {
    TestDoc doc;
    auto* a = new TestView(doc, {21, 37}, false);
    auto* b = new TestView(doc, {21});
    auto* c = new TestView(doc, {37});
    EXPECT_FALSE(doc.NotifyViews(21));  // a answers false: the and of all answers
    EXPECT_EQ(a->heard, std::vector<int>{21});
    EXPECT_EQ(b->heard, std::vector<int>{21});
    EXPECT_TRUE(c->heard.empty());
    // With a left out, b answers true and c has no entry for 21, so the result is true and only
    // b's record grows, to two.
    EXPECT_TRUE(doc.NotifyViews(21, {}, a));
    EXPECT_EQ(a->heard.size(), 1u);
    EXPECT_EQ(b->heard.size(), 2u);

    // A query answers the first view saying true: a says false, so c.
    EXPECT_EQ(doc.QueryViews(37), c);
    // Leaving out c leaves a, which says false, and b, which has no entry for 37, so no view is
    // found.
    EXPECT_EQ(doc.QueryViews(37, {}, c), nullptr);
    EXPECT_EQ(doc.QueryViews(99), nullptr);
    EXPECT_EQ(doc.Views().size(), 3u);
    delete b;
    EXPECT_EQ(doc.Views().size(), 2u);
}  // the document destroys a and c

TEST(DocView, ViewsClosedDuringABroadcastAreNotReached) {
    TestDoc doc;
    struct Closer : TestView {
        Closer(TDocument& d, TView** victim) : TestView(d, {26}), victim_(victim) {}
        std::optional<bool> Notify(int code, const TNotifyItem& item) override {
            if (code == 26 && *victim_) {
                delete *victim_;
                *victim_ = nullptr;
            }
            return TestView::Notify(code, item);
        }
        // Points at the test's own variable, since this view is created before its victim exists.
        // Clearing that variable after the delete keeps a later broadcast from deleting twice.
        TView** victim_;
    };
    TView* victim = nullptr;
    new Closer(doc, &victim);
    victim = new TestView(doc, {26});
    EXPECT_TRUE(doc.NotifyViews(26));
    EXPECT_EQ(doc.Views().size(), 1u);
}

class Manager : public TDocManager {
public:
    std::string nextPath;
    // An empty nextPath acts as a cancelled prompt and returns 0. Otherwise the path is copied,
    // cut to length - 1 characters if need be, and 1 is returned.
    int SelectDocPath(TDocTemplate**, int, char* path, int length, long, bool) override {
        if (nextPath.empty()) return 0;
        std::snprintf(path, static_cast<std::size_t>(length), "%s", nextPath.c_str());
        return 1;
    }
};

TEST(DocView, OpenMakesADocumentWithItsFirstViewAndFailureReports) {
    ScopedScriptedMessageBoxes boxes;
    Manager manager;
    manager.AddTemplate(std::make_unique<TDocViewTemplate<TestDoc, TestView>>(
        "Plan View", "Runs|objects.dat", "", "dat", 0));
    manager.nextPath = "/runs/study";
    manager.CmFileOpen();
    ASSERT_EQ(manager.Documents().size(), 1u);
    TDocument* doc = manager.GetCurrentDoc();
    EXPECT_EQ(doc->GetDocPath(), "/runs/study");
    EXPECT_EQ(doc->GetTitle(), "study");
    EXPECT_EQ(doc->Views().size(), 1u);

    manager.nextPath = "bad";
    manager.CmFileOpen();
    // The document that failed to open is not kept: the count stays at the one opened before, and
    // one box reports the failure.
    EXPECT_EQ(manager.Documents().size(), 1u);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, "Unable to open run.");

    manager.nextPath.clear();  // cancelled
    manager.CmFileOpen();
    EXPECT_EQ(manager.Documents().size(), 1u);
}

TEST(DocView, CloseOfAChangedDocumentAsksAndCancelKeepsIt) {
    ScopedScriptedMessageBoxes boxes;
    Manager manager;
    manager.AddTemplate(
        std::make_unique<TDocViewTemplate<TestDoc, TestView>>("Plan View", "", "", "", 0));
    manager.nextPath = "/runs/a";
    manager.CmFileOpen();
    TDocument* doc = manager.GetCurrentDoc();
    // The template's view is built with no codes, so the document's own flag is what makes the
    // close ask.
    doc->SetDirty();
    boxes->QueueAnswer(IDCANCEL);
    manager.CmFileClose();
    EXPECT_EQ(manager.Documents().size(), 1u);
    EXPECT_EQ(boxes->Boxes().back().text,
              "The run has been changed.\n\nDo you want to save the changes?");
    boxes->QueueAnswer(IDYES);
    manager.CmFileClose();
    EXPECT_TRUE(manager.Documents().empty());
    EXPECT_EQ(manager.GetCurrentDoc(), nullptr);
}

TEST(DocView, CommitAndRevertReachTheViews) {
    TestDoc doc;
    // The view answers false to vnCommit as well, yet the commit still clears the changed flag.
    auto* v = new TestView(doc, {vnCommit, vnRevert, vnIsDirty}, false);
    doc.SetDirty();
    EXPECT_TRUE(doc.IsDirty());
    doc.Commit();
    EXPECT_FALSE(doc.IsDirty());  // the view answers false to the dirty query
    doc.Revert();
    // The changed flag answers the first test; only the second asks the views.
    EXPECT_EQ(v->heard, (std::vector<int>{vnCommit, vnIsDirty, vnRevert}));
}

}  // namespace
}  // namespace vek
