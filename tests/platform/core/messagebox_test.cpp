#include "platform/core/messagebox.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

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
    EXPECT_EQ(MessageBox(nullptr, "Save?", "VEK", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Again?", "VEK", MB_YESNO | MB_DEFBUTTON2), IDNO);  // queue empty
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].text, "Save?");
    EXPECT_EQ(boxes->Boxes()[0].caption, "VEK");
}

TEST(MessageBox, AssertionBoxText) {
    ScopedScriptedMessageBoxes boxes;
    VEK_ASSERT(1 + 1 == 3);
    VEK_ASSERT(true);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text.rfind("Assertion failed: 1 + 1 == 3, file ", 0), 0u);
    EXPECT_NE(boxes->Boxes()[0].text.find(", line "), std::string::npos);
    EXPECT_EQ(boxes->Boxes()[0].flags & MB_ICONMASK, unsigned(MB_ICONSTOP));
}

}  // namespace
}  // namespace vek
