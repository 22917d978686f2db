/*
 * Exercises the digitizer window: set-up with and without a tablet, routing of puck keys among
 * windows, conversion between tablet and world points, and the text editing behind puck digits and
 * backspace. A window subclass logs the operations that reach it as strings, and a fake tablet
 * source plays the puck, so a test can compare whole call lists. The source is installed before
 * SetupDigitizer, and a window then starts disabled until EnableTablet.
 */
#include "views/digitwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/docfixture.h"
#include "resources/resource.h"

namespace vek::test {
namespace {

class PuckWindow : public FDigitizerWindow {
public:
    PuckWindow() : FDigitizerWindow(nullptr) {}
    void PuckButton3(int32 x, int32 y) override { Note("3", x, y); }
    void PuckButton15(int32 x, int32 y) override { Note("15", x, y); }
    void PuckMove(int32 x, int32 y) override { Note("move", x, y); }
    void Note(const std::string& what, int32 x, int32 y) {
        calls.push_back(what + " " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> calls;
};

class Digitizer : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        LoadApplicationResources();
    }
    void TearDown() override {
        // Takes the test's source out again, so that its fake tablet does not outlive the test.
        SetTabletSource(nullptr);
        DocumentTest::TearDown();
    }
};

// The report is once per program: each test runs in a process of its own under ctest.
TEST_F(Digitizer, WithoutATabletOnlyTheFirstWindowReportsWhenVekdebugIsSet) {
    WriteIni("[VEK]\nVEKDEBUG=1\n");
    PuckWindow first, second;
    first.SetupDigitizer();
    second.SetupDigitizer();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Digitizer Info Error");
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "Although your Digitizer is not connected, you will still be able to run VEK.");
    EXPECT_EQ(first.GetContext(), 0);
    // With a context of 0 there is no tablet to wait for, so enabling leaves the window disabled.
    first.EnableTablet();
    EXPECT_FALSE(first.IsTabletEnabled());
}

TEST_F(Digitizer, KeysReachTheirOperationsOnlyWhileTheWindowWaitsForThePuck) {
    auto source = std::make_unique<TFakeTabletSource>();
    // Taken before the move empties source; the test drives the fake through this pointer after
    // giving up ownership.
    TFakeTabletSource* puck = source.get();
    SetTabletSource(std::move(source));
    PuckWindow view, dialog;
    view.SetupDigitizer();
    dialog.SetupDigitizer();
    ASSERT_NE(view.GetContext(), 0);
    EXPECT_FALSE(puck->Press(3, 1, 1));  // set up disabled
    view.EnableTablet();
    puck->Press(3, 10, 20);
    puck->Release(3, 10, 20);
    puck->Move(11, 21);
    // Neither the release above nor key 16 adds an entry to calls.
    puck->Press(16, 12, 22);
    dialog.EnableTablet();  // on top while it waits
    puck->Press(15, 5, 5);
    dialog.DisableTablet();
    // The view gets the keys again once the dialog stops waiting, without a second EnableTablet.
    puck->Press(15, 6, 6);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"3 10 20", "move 11 21", "15 6 6"}));
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"15 5 5"}));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Digitizer, RegistrationTurnsTabletPointsIntoWorldPointsAndBack) {
    PuckWindow window;
    // Scale 2 about the origin, then (1000, 500): a row vector times the matrix.
    const double matrix[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {1000, 500, 0, 1}};
    window.SetRegistration(matrix);
    FPoint tablet, world, back;
    tablet.x_.SetValue(30);
    tablet.y_.SetValue(40);
    window.TabletToWorld(tablet, world);
    // 30 * 2 + 1000 = 1060, and 40 * 2 + 500 = 580.
    EXPECT_FLOAT_EQ(world.x_.Value(), 1060);
    EXPECT_FLOAT_EQ(world.y_.Value(), 580);
    EXPECT_FLOAT_EQ(world.z_.Value(), 0);
    window.WorldToTablet(world, back);
    EXPECT_NEAR(back.x_.Value(), 30, 1e-3);
    EXPECT_NEAR(back.y_.Value(), 40, 1e-3);
}

TEST(PuckEdit, DigitsShiftInAtTheRightAndBackspaceShiftsThemOut) {
    std::string text = "0.00";
    std::vector<std::string> seen;
    for (char digit : {'1', '2', '5'}) {
        AppendPuckDigit(text, digit);
        seen.push_back(text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0.01", "0.12", "1.25"}));
    text = "12.34";
    // The decimal point stays two places from the right, so the 3 crosses it.
    AppendPuckDigit(text, '7');
    EXPECT_EQ(text, "123.47");
    text = "00";  // too short to hold two decimals
    AppendPuckDigit(text, '7');
    EXPECT_EQ(text, "00");

    // Backspace cuts and does not round: 123.47 gives 12.34, not 12.35. Text without decimals
    // stays as it is.
    struct Case {
        std::string text;
        double value;
        std::string after;
    } cases[] = {
        {"123.47", 123.47, "12.34"},
        {"5.23", 5.23, "0.52"},
        {"0.05", 0.05, "0.00"},
        {"0.00", 0.0, "0.00"},
        {"0", 0.0, "0"},
        {"5", 5.0, "5"},
        {"", 1.0, ""},
    };
    // Each case is copied because the call edits its text in place.
    for (Case c : cases) {
        SCOPED_TRACE(c.text);
        PuckBackspaceText(c.text, c.value);
        EXPECT_EQ(c.text, c.after);
    }
}

}  // namespace
}  // namespace vek::test
