#include "calcsnd/calcdebg.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calcfixture.h"
#include "calcsnd/calcctx.h"
#include "platform/core/messagebox.h"

namespace vek {
namespace {

// A list view that records what it is sent.
struct FakeListView : FListLines {
    int clears = 0;
    std::vector<std::string> lines;
    void Clear() override {
        ++clears;
        lines.clear();
    }
    void AppendLine(const std::string& text) override { lines.push_back(text); }
};

// Installs a maker that opens fake views for any run, and puts the old maker back.
class DebugStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = SetListViewMaker([this](FRun*) {
            views_.push_back(std::make_unique<FakeListView>());
            return views_.back().get();
        });
    }
    void TearDown() override { SetListViewMaker(std::move(old_)); }

    FRun* run() { return reinterpret_cast<FRun*>(&runTag_); }

    FListViewMaker old_;
    std::vector<std::unique_ptr<FakeListView>> views_;
    int runTag_ = 0;
};

TEST(MemStream, WritesIntoTheCallersBuffer) {
    char buffer[32];
    memstream s(buffer, sizeof buffer);
    s << "energy " << 42 << ' ' << 1.5;
    EXPECT_STREQ(s.str(), "energy 42 1.5");
    EXPECT_EQ(s.str(), buffer);
    EXPECT_EQ(s.pcount(), 13u);
    s.rewind();
    s << "x";
    EXPECT_STREQ(s.str(), "x");
}

// Text past the capacity is lost; the terminating zero always fits.
TEST(MemStream, OverflowKeepsCapacityMinusOne) {
    char buffer[8];
    memstream s(buffer, sizeof buffer);
    s << "0123456789";
    EXPECT_STREQ(s.str(), "0123456");
    EXPECT_FALSE(s.good());
    s.rewind();
    EXPECT_TRUE(s.good());
}

TEST_F(DebugStreamTest, OpensAndEmptiesANewViewOfTheRun) {
    debugstream a(run());
    debugstream b(run());
    ASSERT_EQ(views_.size(), 2u);
    EXPECT_EQ(a.GetView(), views_[0].get());
    EXPECT_EQ(views_[0]->clears, 1);
}

TEST_F(DebugStreamTest, FlushSplitsAtNewlines) {
    debugstream s(run());
    FakeListView& view = *views_[0];
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},  // an empty flush gives one empty line
        {"two\nwords", {"two", "words"}},
        {"one line\n", {"one line"}},  // no extra line after a final newline
        {"a\n\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        view.lines.clear();
        s << c.text;
        s.Flush();
        EXPECT_EQ(view.lines, c.lines) << c.text;
    }
}

TEST_F(DebugStreamTest, FlushEmptiesTheStreamAndAppends) {
    debugstream s(run());
    s << "first";
    s.Flush();
    s << "second " << 2;
    s.Flush();
    EXPECT_EQ(views_[0]->lines, (std::vector<std::string>{"first", "second 2"}));
}

// 256 places including the zero: 255 characters reach the view, the rest is
// lost, and after the flush the stream takes text again.
TEST_F(DebugStreamTest, OverflowSendsWhatTheBufferHolds) {
    debugstream s(run());
    s << std::string(300, 'x');
    s.Flush();
    ASSERT_EQ(views_[0]->lines.size(), 1u);
    EXPECT_EQ(views_[0]->lines[0], std::string(255, 'x'));
    s << "again";
    s.Flush();
    EXPECT_EQ(views_[0]->lines.back(), "again");
}

TEST_F(DebugStreamTest, WithoutARunTextIsDiscarded) {
    debugstream s(nullptr);
    EXPECT_EQ(s.GetView(), nullptr);
    s << "lost\ntext";
    s.Flush();
    EXPECT_TRUE(views_.empty());
    s << "more";
    EXPECT_STREQ(s.str(), "more");
}

// Six significant digits in the general format, whatever the target stream's precision.
TEST(PointOutput, CoordinatesAndNull) {
    FPoint p;
    test::Place(p, 1234.5, 678, 99);
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << &p << " " << static_cast<const FPoint*>(nullptr);
    EXPECT_EQ(s.str(), "(1234.5,678) <<null FPoint>>");
    FPoint q;
    test::Place(q, 1.0 / 3.0, -2500000.0);
    std::ostringstream t;
    t << &q;
    EXPECT_EQ(t.str(), "(0.333333,-2.5e+06)");
}

TEST(CalcBreak, ShowsMessageLineAndFile) {
    ScopedScriptedMessageBoxes boxes;
    ClearCalcBreak();
    EXPECT_EQ(CalcBreak(nullptr, "Barrier seg intersected more than once", "INTERSCT", 1517), IDOK);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    const auto& box = boxes->Boxes()[0];
    EXPECT_EQ(box.text, "Barrier seg intersected more than once\nline 1517 of INTERSCT");
    EXPECT_EQ(box.caption, "Calc break");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.flags & MB_TYPEMASK, unsigned(MB_OKCANCEL));
    EXPECT_EQ(box.flags & MB_ICONMASK, unsigned(MB_ICONSTOP));
    EXPECT_FALSE(CalcBreakCancelled());
}

// Cancel stops the operation under way instead of the program: the answer and
// the flag of the calculation in force tell the caller, and the flag stays
// until cleared. Another calculation's flag is its own.
TEST(CalcBreak, CancelIsReportedBack) {
    ScopedScriptedMessageBoxes boxes;
    FCalcContext first, second;
    {
        FCalcContextScope inForce(first);
        boxes->QueueAnswer(IDCANCEL);
        EXPECT_EQ(CalcBreak(nullptr, "Reflector missed left leg", "INTERSCT", 10), IDCANCEL);
        EXPECT_TRUE(CalcBreakCancelled());
        EXPECT_EQ(CalcBreak(nullptr, "again", "INTERSCT", 11), IDOK);
        EXPECT_TRUE(CalcBreakCancelled());
        {
            FCalcContextScope other(second);
            EXPECT_FALSE(CalcBreakCancelled());
        }
        EXPECT_TRUE(CalcBreakCancelled());
        ClearCalcBreak();
        EXPECT_FALSE(CalcBreakCancelled());
    }
    // Outside a calculation an answer is only the answer.
    boxes->QueueAnswer(IDCANCEL);
    EXPECT_EQ(CalcBreak(nullptr, "no calculation", "INTERSCT", 12), IDCANCEL);
    EXPECT_FALSE(CalcBreakCancelled());
}

TEST(CalcBreak, LongMessageIsCutToTheBox) {
    ScopedScriptedMessageBoxes boxes;
    CalcBreak(nullptr, std::string(400, 'm').c_str(), "LEGS", 1);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, std::string(255, 'm'));
}

}  // namespace
}  // namespace vek
