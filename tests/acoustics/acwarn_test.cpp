/*
 * Raises warnings through AcousticWarning while scripted message boxes stand in for the real ones,
 * then checks the text shown, the answer returned and the number of boxes. A warning raised with
 * no collector in force gets its own box. While a HAcousticWarningCollector is alive it is the
 * current one, merges repeats of a condition and holds the cancelled state until its scope ends.
 * HAcousticWarningRecorder notes what passes through, so that Replay can raise it again later.
 * Each test creates the scripted boxes first, because the collectors and box counts that follow
 * depend on them.
 */
#include "acoustics/acwarn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/messagebox.h"

namespace vek {
namespace {

TEST(AcousticWarning, TheBox) {
    ScopedScriptedMessageBoxes boxes;
    boxes->QueueAnswer(IDCANCEL);
    EXPECT_EQ(AcousticWarning(nullptr, "  Receiver out of Place  ", "PPRESSUR", 405), IDCANCEL);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    const auto& box = boxes->Boxes()[0];
    EXPECT_EQ(box.text, "  Receiver out of Place  \nline 405 of PPRESSUR");
    EXPECT_EQ(box.caption, "Acoustic Warning");
    EXPECT_EQ(box.flags, unsigned(MB_OKCANCEL | MB_ICONSTOP));
    EXPECT_EQ(box.owner, nullptr);
    // Without a collector every warning is a box of its own.
    AcousticWarning(nullptr, "  Receiver out of Place  ", "PPRESSUR", 405);
    EXPECT_EQ(boxes->Boxes().size(), 2u);
    // The first box was answered IDCANCEL, but with no collector in force nothing holds that
    // answer, so no calculation counts as cancelled.
    EXPECT_FALSE(AcousticCalculationCancelled());
}

TEST(AcousticWarning, TextIsCutAt255Characters) {
    ScopedScriptedMessageBoxes boxes;
    AcousticWarning(nullptr, std::string(300, 'm').c_str(), "LSQUARES", 804);
    // The limit covers the whole box text: 300 characters of message use it up, and the line with
    // number and source name is lost.
    EXPECT_EQ(boxes->Boxes().at(0).text, std::string(255, 'm'));
}

// A calculation shows each distinct condition once and counts the repeats.
TEST(AcousticWarning, CollectorShowsEachConditionOnce) {
    ScopedScriptedMessageBoxes boxes;
    HAcousticWarningCollector collector;
    EXPECT_EQ(HAcousticWarningCollector::Current(), &collector);
    for (int i = 0; i < 300; ++i) {
        // No answer is queued, yet the shown box and its 299 silent repeats all return IDOK.
        EXPECT_EQ(AcousticWarning(nullptr, "  Strange Point (0)  ", "LSQUARES", 804), IDOK);
        AcousticWarning(nullptr, "  Strange Point (1)  ", "LSQUARES", 806);
    }
    AcousticWarning(nullptr, "  Invalid regression line type!  ", "LSQUARES", 482);
    AcousticWarning(nullptr, "  Invalid regression line type!  ", "LSQUARES", 721);  // other line
    ASSERT_EQ(boxes->Boxes().size(), 4u);
    EXPECT_EQ(boxes->Boxes()[1].text, "  Strange Point (1)  \nline 806 of LSQUARES");
    ASSERT_EQ(collector.Conditions().size(), 4u);
    EXPECT_EQ(collector.Conditions()[0].count, 300);
    EXPECT_EQ(collector.Conditions()[2].count, 1);
    EXPECT_FALSE(collector.Cancelled());
}

// Cancel asks the calculation to stop, and no further box stands in its way.
TEST(AcousticWarning, CancelStopsTheCalculation) {
    ScopedScriptedMessageBoxes boxes;
    {
        HAcousticWarningCollector collector;
        boxes->QueueAnswer(IDOK);
        boxes->QueueAnswer(IDCANCEL);
        EXPECT_EQ(AcousticWarning(nullptr, " More points than expected. ", "ACDPLANE", 258), IDOK);
        EXPECT_FALSE(AcousticCalculationCancelled());
        EXPECT_EQ(AcousticWarning(nullptr, " HPP Count Missmatch ", "ACDPLANE", 403), IDCANCEL);
        EXPECT_TRUE(AcousticCalculationCancelled());
        // This condition was answered IDOK before, but once cancelled the collector returns
        // IDCANCEL for known and new conditions alike.
        EXPECT_EQ(AcousticWarning(nullptr, " More points than expected. ", "ACDPLANE", 258),
                  IDCANCEL);
        EXPECT_EQ(AcousticWarning(nullptr, "  Unexpected number of HPPs. ", "ACDPLANE", 499),
                  IDCANCEL);
        EXPECT_EQ(boxes->Boxes().size(), 2u);
        EXPECT_EQ(collector.Conditions().size(), 3u);  // still recorded
    }
    // The next calculation starts afresh.
    EXPECT_EQ(HAcousticWarningCollector::Current(), nullptr);
    EXPECT_FALSE(AcousticCalculationCancelled());
    HAcousticWarningCollector next;
    AcousticWarning(nullptr, " HPP Count Missmatch ", "ACDPLANE", 403);
    // Two boxes from the cancelled calculation plus one: the new collector doesn't remember that
    // this condition was already shown.
    EXPECT_EQ(boxes->Boxes().size(), 3u);
}

TEST(AcousticWarning, CollectorsNest) {
    ScopedScriptedMessageBoxes boxes;
    HAcousticWarningCollector outer;
    AcousticWarning(nullptr, " Boulanger patch < 0 ", "BOULANGR", 226);
    {
        HAcousticWarningCollector inner;
        AcousticWarning(nullptr, " Boulanger patch < 0 ", "BOULANGR", 226);
        EXPECT_EQ(inner.Conditions().size(), 1u);
    }
    EXPECT_EQ(HAcousticWarningCollector::Current(), &outer);
    AcousticWarning(nullptr, " Boulanger patch < 0 ", "BOULANGR", 226);
    EXPECT_EQ(boxes->Boxes().size(), 2u);
    // The outer collector counts the calls before and after the inner scope, not the one within
    // it, hence 2 of 3.
    EXPECT_EQ(outer.Conditions()[0].count, 2);
}

// A result taken from memory raises what its calculation raised: the
// recorder notes each warning in order, repeats too, and raising them again
// shows the same boxes, or reaches the collector in force as the first time did.
TEST(AcousticWarning, RecordedWarningsRaiseTheSameBoxesAgain) {
    ScopedScriptedMessageBoxes boxes;
    std::vector<HAcousticWarningRecorder::Warning> noted;
    {
        HAcousticWarningRecorder recorder;
        AcousticWarning(nullptr, "  Strange Point (0)  ", "LSQUARES", 804);
        // Null texts are accepted: the warning still shows a box and is noted with an empty
        // message and its line.
        AcousticWarning(nullptr, nullptr, nullptr, 7);
        AcousticWarning(nullptr, "  Strange Point (0)  ", "LSQUARES", 804);
        noted = recorder.TakeWarnings();
    }
    AcousticWarning(nullptr, " Boulanger patch < 0 ", "BOULANGR", 226);  // after: not noted
    ASSERT_EQ(noted.size(), 3u);
    EXPECT_EQ(noted[1].message, "");
    EXPECT_EQ(noted[1].line, 7);
    ASSERT_EQ(boxes->Boxes().size(), 4u);

    HAcousticWarningRecorder::Replay(noted);
    ASSERT_EQ(boxes->Boxes().size(), 7u);
    // Box 3 came after the recorder's scope, so the replayed boxes start at index 4 and match
    // boxes 0 to 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes->Boxes()[4 + i].text, boxes->Boxes()[i].text);

    HAcousticWarningCollector collector;
    HAcousticWarningRecorder::Replay(noted);
    HAcousticWarningRecorder::Replay(noted);
    EXPECT_EQ(boxes->Boxes().size(), 9u);  // each condition once
    ASSERT_EQ(collector.Conditions().size(), 2u);
    // The condition occurs twice in the recording and is replayed twice, giving 4, while only its
    // first occurrence adds a box.
    EXPECT_EQ(collector.Conditions()[0].count, 4);
    EXPECT_EQ(collector.Conditions()[1].count, 2);
}

}  // namespace
}  // namespace vek
