/*
 * Checks which answer a message box gives and which handler gets to record it. The scripted
 * handler takes an answer from its queue while there is one and otherwise answers with the default
 * button of the flags. The program-wide scope serves every thread here, unless a thread scope puts
 * another handler in front of it for its own thread. The tests read the recorded boxes back
 * afterwards, in the order in which they were shown.
 */
#include "platform/core/messagebox.h"

#include <gtest/gtest.h>

#include <thread>

namespace vek {
namespace {

// The default button counts by position within the button set: with MB_YESNOCANCEL the third
// button is Cancel, so MB_DEFBUTTON3 gives IDCANCEL. Icon bits do not change the answer.
TEST(MessageBox, DefaultAnswerFollowsButtonsAndDefaultButton) {
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultAnswer(c.flags), c.answer) << c.flags;
}

TEST(MessageBox, ScriptedHandlerRecordsAndAnswers) {
    ScopedScriptedMessageBoxes boxes;
    boxes->QueueAnswer(IDNO);
    // IDNO can only come from the queue here, since the default of these flags is IDYES.
    EXPECT_EQ(MessageBox(nullptr, "Save?", "VEK", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Again?", "VEK", MB_YESNO | MB_DEFBUTTON2), IDNO);  // queue empty
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].text, "Save?");
    EXPECT_EQ(boxes->Boxes()[0].caption, "VEK");
}

// A worker's boxes go to the handler in force on its thread; an inner scope takes them until it
// ends, and no other thread (here the test's own) sees either.
TEST(MessageBox, ThreadHandlerTakesOnlyItsThreadsBoxesAndNests) {
    ScopedScriptedMessageBoxes program;
    ScriptedMessageBoxHandler outer, inner;
    std::thread worker([&] {
        ScopedThreadMessageBoxes outerScope(outer);
        MessageBox(nullptr, "first", "VEK", MB_OK);
        {
            ScopedThreadMessageBoxes innerScope(inner);
            MessageBox(nullptr, "second", "VEK", MB_OK);
        }
        MessageBox(nullptr, "third", "VEK", MB_OK);
    });
    MessageBox(nullptr, "main", "VEK", MB_OK);
    // The recorded boxes of outer and inner are read after the join, so the worker has finished
    // writing them.
    worker.join();
    MessageBox(nullptr, "after", "VEK", MB_OK);

    ASSERT_EQ(outer.Boxes().size(), 2u);
    EXPECT_EQ(outer.Boxes()[0].text, "first");
    EXPECT_EQ(outer.Boxes()[1].text, "third");
    ASSERT_EQ(inner.Boxes().size(), 1u);
    EXPECT_EQ(inner.Boxes()[0].text, "second");
    ASSERT_EQ(program->Boxes().size(), 2u);
    EXPECT_EQ(program->Boxes()[0].text, "main");
    EXPECT_EQ(program->Boxes()[1].text, "after");
}

TEST(MessageBox, AssertionBoxText) {
    ScopedScriptedMessageBoxes boxes;
    VEK_ASSERT(1 + 1 == 3);
    VEK_ASSERT(true);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    // rfind with position 0 tests for a prefix; the file path and line number that follow vary and
    // are not compared.
    EXPECT_EQ(boxes->Boxes()[0].text.rfind("Assertion failed: 1 + 1 == 3, file ", 0), 0u);
    EXPECT_NE(boxes->Boxes()[0].text.find(", line "), std::string::npos);
    EXPECT_EQ(boxes->Boxes()[0].flags & MB_ICONMASK, unsigned(MB_ICONSTOP));
}

}  // namespace
}  // namespace vek
