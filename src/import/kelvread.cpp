// kelvread.cpp — the reading half of the import: FKelvoraInput (declared in kelvmer.h) and
// its lines, numbers and the sections of a file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <iterator>
#include <limits>
#include <map>
#include <utility>

#include "calcsnd/longrun.h"
#include "import/kelvimpl.h"
#include "import/kelvmer.h"
#include "platform/core/module.h"

namespace vek {

namespace {

// The DOS end-of-file mark that editors of the earlier program's time wrote.
constexpr int kEndOfFileMark = 0x1A;

bool IsTextCharacter(unsigned char c) {
    return c >= 0x20 || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A leading plus, which the C library's conversions allow and from_chars does not.
const char* SkipPlus(const char* first, const char* last) {
    return first != last && *first == '+' ? first + 1 : first;
}

}  // namespace

// --- lines -------------------------------------------------------------------------

bool FKelvoraInput::ReadLine() {
    // A line put back is still in raw_ and tokens_, so returning it only clears the flag. This
    // comes before the end-of-file test, or a last line put back would be lost.
    if (pushedBack_) {
        pushedBack_ = 0;
        return true;
    }
    if (endOfFile_ || refused_ || !in_) return false;
    raw_.clear();
    std::size_t length = 0;  // of the whole line, which may be longer than what is kept
    bool any = false, lastWasReturn = false;
    for (;;) {
        const int c = in_->get();
        // The mark ends the file even if bytes follow it. A last line without a line feed is still
        // delivered, because any is set by then.
        if (c == std::char_traits<char>::eof() || c == kEndOfFileMark) {
            endOfFile_ = true;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (!IsTextCharacter(static_cast<unsigned char>(c))) {
            // The count otherwise moves on only after a complete line, so it is advanced here to
            // make the message name this one.
            ++lineNumber_;
            Refuse(kKelvNotText);
            return false;
        }
        lastWasReturn = c == '\r';
        if (raw_.size() <= kKelvLineLength) raw_ += static_cast<char>(c);
        ++length;
    }
    if (!any) return false;  // nothing after the last line end
    // Only a return directly before the line's end is taken off: for "AB" and a return, length
    // drops from 3 to 2 and the resize below cuts it away.
    if (lastWasReturn) --length;
    // What lies beyond the 79th character is dropped: read as a line of its
    // own it could make a spurious point or receiver.
    raw_.resize(std::min(length, kKelvLineLength));
    ++lineNumber_;
    tokens_.Tokenize(raw_);
    return true;
}

void FKelvoraInput::PushBackLine() {
    pushedBack_ = 1;
    tokens_.SelectToken(0);
}

bool FKelvoraInput::IsKeyword(const char* keyword) const {
    return tokens_.StartsInColumn1(0) && tokens_.TokenAt(0) == keyword;
}

bool FKelvoraInput::Poll(std::size_t position) {
    // Cancellation is sticky, and the progress display is not stepped again. Callers may ignore
    // the result, since Read reports the flag at the end.
    if (!progress_ || cancelled_) return cancelled_;
    if (progress_->StepAndPoll(Clamp16(position), 1, false) == kProgressCancel ||
        operation_->Cancelled())
        cancelled_ = true;
    return cancelled_;
}

void FKelvoraInput::ShowPhase(uint32 textId, std::size_t last) {
    if (!progress_) return;
    progress_->LoadLine1Text(textId);
    progress_->ClearLine2();
    progress_->SetRange(0, Clamp16(last));
    progress_->Show();
}

// --- numbers -----------------------------------------------------------------------

int32 FKelvoraInput::ReadInteger(const std::string& token) {
    const char* first = SkipPlus(token.data(), token.data() + token.size());
    const char* last = token.data() + token.size();
    long long value = 0;
    // The longest numeric prefix counts, so "12.7" gives 12. A token that does not start with a
    // number, an empty one included, gives 0 without a refusal.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)  // held at the end of the range
        return first != last && *first == '-' ? std::numeric_limits<int32>::min()
                                              : std::numeric_limits<int32>::max();
    if (error != std::errc()) return 0;
    // A number such as 3000000000 fits in long long and gets this far; the clamp makes it
    // 2147483647 before the cast.
    return static_cast<int32>(std::clamp<long long>(value, std::numeric_limits<int32>::min(),
                                                    std::numeric_limits<int32>::max()));
}

float32 FKelvoraInput::ReadReal(const std::string& token) {
    const char* first = SkipPlus(token.data(), token.data() + token.size());
    const char* last = token.data() + token.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::invalid_argument) return 0;
    // Beyond a billion feet no value means anything, and the sums and
    // products the import makes of it stay finite below it.
    if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > kKelvLargestReal) {
        // The finite test is needed because from_chars also accepts "inf" and "nan", and a NaN
        // would pass the comparison with the limit. The caller goes on with 0 until it next looks
        // at refused_.
        Refuse(kKelvBadNumber, token);
        return 0;
    }
    return static_cast<float32>(value);
}

void FKelvoraInput::Refuse(uint32 messageId, const std::string& detail) {
    // The first refusal is kept, with its line number; failures that follow from it do not replace
    // the message. Once the flag is set ReadLine fetches nothing more, which ends the reading
    // loops.
    if (refused_) return;
    refused_ = true;
    FResourceString strings(&ApplicationModule(), 300);
    refusal_ = FormatText(strings.Load(messageId), fileName_, lineNumber_, detail);
}

bool FKelvoraInput::RefuseAtLimit(std::size_t count, std::size_t limit) {
    // Asked before a record is added, so limit is the largest count allowed: with a limit of 3 the
    // third record is accepted and the fourth refused.
    if (count < limit) return false;
    Refuse(kKelvTooLarge);
    return true;
}

void FKelvoraInput::ReadPlace(FKelvPoint& point) {
    point.name = tokens_.TokenAt(0);
    point.x = ReadReal(tokens_.TokenAt(1));
    point.y = ReadReal(tokens_.TokenAt(2));
}

// --- the file ----------------------------------------------------------------------

FKelvReadResult FKelvoraInput::Read(std::istream& in, bool importShielding,
                                    const std::string& fileName) {
    // The stream is borrowed for this call and let go afterwards. Line counter, flags and lists
    // are not reset, so one object serves one file.
    in_ = &in;
    fileName_ = fileName;
    ReadBody(importShielding);
    in_ = nullptr;
    if (refused_) return FKelvReadResult::kRefused;
    if (cancelled_) return FKelvReadResult::kCancelled;
    return FKelvReadResult::kRead;
}

void FKelvoraInput::ReadBody(bool importShielding) {
    if (!ReadLine()) return;
    if (!raw_.empty() && raw_[0] == '*') {  // the option line
        metric_ = raw_.size() > 1 && raw_[1] == 'Y' ? 1 : 0;
        if (!ReadLine()) return;  // the title
    }
    if (!ReadLine()) return;
    if (IsKeyword("PLAN")) {
        // Unless the word after PLAN starts with Y, three more lines belong to it and are skipped.
        // A line other than PLAN is put back, or the loop below would miss a section header.
        if (tokens_.TokenAt(1).empty() || tokens_.TokenAt(1)[0] != 'Y')
            for (int i = 0; i < 3; ++i)
                if (!ReadLine()) return;
    } else {
        PushBackLine();
    }

    // The sections whose header gives the number of records that follow.
    const struct {
        const char* keyword;
        Section section;
        int16& expected;
        uint32 text;
    } counted[] = {
        {"2", Section::kRoadways, expectedRoadways_, kKelvReadingRoadways},
        {"3", Section::kBarriers, expectedBarriers_, kKelvReadingBarriers},
        {"5", Section::kReceivers, expectedReceivers_, kKelvReadingReceivers},
    };
    Section section = Section::kNone;
    while (!Stopped() && ReadLine()) {
        // A line in column 1 that matches no header falls through to the switch as data of the
        // current section, as a record's name may.
        if (tokens_.StartsInColumn1(0)) {
            const std::string& keyword = tokens_.TokenAt(0);
            if (keyword == "7/") break;
            if (keyword == "1") {
                section = Section::kGeneral;
                continue;
            }
            const auto header = std::find_if(std::begin(counted), std::end(counted),
                                             [&](const auto& c) { return keyword == c.keyword; });
            if (header != std::end(counted)) {
                section = header->section;
                // A negative or non-numeric count becomes 0. The count sizes the progress range
                // but does not limit the section, which runs until another header or the end of
                // the input.
                const int16 count = static_cast<int16>(
                    std::clamp<int32>(ReadInteger(tokens_.TokenAt(1)), 0, INT16_MAX));
                header->expected = count;
                // Zero is handled apart because count - 1 would become a huge size_t.
                ShowPhase(header->text, count > 0 ? static_cast<std::size_t>(count - 1) : 0);
                continue;
            }
            if (keyword == "6") {
                if (tokens_.TokenAt(1) == "1") {
                    section = Section::kPart61;
                } else if (tokens_.TokenAt(1) == "2") {
                    section = Section::kFactors;
                    if (importShielding) ReadShieldingFactors();
                }
                continue;
            }
        }
        switch (section) {
            case Section::kRoadways:
                ReadRoadway();
                break;
            case Section::kBarriers:
                ReadBarrier();
                break;
            case Section::kReceivers:
                ReadReceiver();
                break;
            case Section::kFactors:
                if (importShielding) ReadShieldingFactors();
                break;
            default:
                break;  // before the first header, and sections 1 and 6.1
        }
    }
}

// --- section 2 ---------------------------------------------------------------------

void FKelvoraInput::ReadRoadway() {
    // The name line is already in tokens_. The roadway joins the list before its body is read, so
    // one cut short by the end of the input stays there with the points it has.
    if (RefuseAtLimit(roadways_.Count(), kKelvMaxRecords)) return;
    FKelvRoad* road = roadways_.Append(std::make_unique<FKelvRoad>());
    // The whole name line, less the quotes around a quoted name and its blanks before the
    // closing one.
    road->name = tokens_.Text();
    int closings = 0;  // of "L /": the first opens the point list, the second ends the roadway
    while (!refused_ && ReadLine()) {
        if (tokens_.TokenAt(0) == "L" && tokens_.TokenAt(1) == "/") {
            if (++closings == 2) break;
            continue;
        }
        if (closings == 0) {
            // The order of the words fixes the index into flows. "CARS 1200 55" sets volume 1200
            // and speed 55; a second CARS line is passed over because present is set.
            static const char* const kFlowKeys[kKelvFlowTypes] = {"CARS", "MT", "HT"};
            for (int type = 0; type < kKelvFlowTypes; ++type) {
                FKelvRoad::Flow& flow = road->flows[type];
                if (tokens_.TokenAt(0) != kFlowKeys[type] || tokens_.Count() < 3 || flow.present)
                    continue;
                flow.volume = ReadInteger(tokens_.TokenAt(1));
                flow.speed = ReadInteger(tokens_.TokenAt(2));
                flow.present = 1;
                road->hasTraffic = 1;
            }
            continue;
        }
        if (tokens_.Count() == 0) continue;
        if (RefuseAtLimit(road->points.Count(), static_cast<std::size_t>(kMaxPoints))) return;
        auto point = std::make_unique<FKelvRoadPoint>();
        ReadPlace(*point);
        point->z = ReadReal(tokens_.TokenAt(3));
        road->points.Append(std::move(point));
    }
    Poll(roadways_.Count());
}

// --- section 3 ---------------------------------------------------------------------

void FKelvoraInput::ReadBarrier() {
    if (RefuseAtLimit(barriers_.Count(), kKelvMaxRecords)) return;
    FKelvBarrier* barrier = barriers_.Append(std::make_unique<FKelvBarrier>());
    barrier->name = tokens_.Text();
    bool first = true;
    while (!refused_ && ReadLine()) {
        // Refers into tokens_, so it must not be used after the ReadLine below.
        const std::string& key = tokens_.TokenAt(0);
        const bool slash = tokens_.TokenAt(1) == "/";
        if (slash && (key == "A" || key == "R")) break;
        if (slash && key == "S") {
            if (ReadLine()) {
                const int32 count = ReadInteger(tokens_.TokenAt(0));
                // The first number says how many follow, but the tokens present also bound the
                // loop. With three roadways read, "2 1 3" stores indices 0 and 2, as the file
                // counts from 1. Numbers beyond the roadways read so far are dropped, so section 2
                // has to come first.
                for (int32 i = 1; i <= count && i < tokens_.Count(); ++i) {
                    const int32 number = ReadInteger(tokens_.TokenAt(static_cast<int16>(i)));
                    if (number >= 1 && static_cast<std::size_t>(number) <= roadways_.Count())
                        barrier->roadways.push_back({static_cast<int16>(number - 1)});
                }
                if (!barrier->roadways.empty()) structures_ = 1;
            }
            break;
        }
        if (tokens_.Count() == 0) continue;
        if (RefuseAtLimit(barrier->points.Count(), static_cast<std::size_t>(kMaxPoints))) return;
        auto point = std::make_unique<FKelvBarrierPoint>();
        ReadPlace(*point);
        // The file gives the top and then the base, the record keeps the base and the difference:
        // 112 over 100 becomes z 100 and height 12.
        const float32 top = ReadReal(tokens_.TokenAt(3));
        point->z = ReadReal(tokens_.TokenAt(4));
        point->height = top - point->z;
        // These two values belong to the whole barrier; the same columns of later points are
        // ignored.
        if (first) {
            barrier->increment = ReadReal(tokens_.TokenAt(5));
            barrier->perturbations = static_cast<int16>(
                std::clamp<int32>(ReadInteger(tokens_.TokenAt(6)), INT16_MIN, INT16_MAX));
            first = false;
        }
        barrier->points.Append(std::move(point));
    }
    Poll(barriers_.Count());
}

// --- section 5 ---------------------------------------------------------------------

void FKelvoraInput::ReadReceiver() {
    // A line with more or fewer than four tokens is skipped silently and does not refuse the file.
    if (tokens_.Count() != 4) return;
    if (RefuseAtLimit(receivers_.Count(), kKelvMaxRecords)) return;
    auto receiver = std::make_unique<FKelvReceiver>();
    ReadPlace(*receiver);
    // The file gives the receiver's own elevation; it stands 5 ft above the ground.
    const double above = metric_ ? 5.0 * 0.3048 : 5.0;
    // z stays in the file's unit while height is in feet, so only the offset is converted. An
    // elevation of 105 in feet gives z 100, one of 31.524 in metres gives z 30.
    receiver->z = static_cast<float32>(ReadReal(tokens_.TokenAt(3)) - above);
    receiver->height = 5.0f;
    receivers_.Append(std::move(receiver));
    Poll(receivers_.Count());
}

// --- section 6.2 -------------------------------------------------------------------

void FKelvoraInput::ReadShieldingFactors() {
    if (!ReadLine()) return;  // the line after the header, which the format does not use
    const std::size_t receivers = receivers_.Count();
    // The factors run roadway by roadway, one for each receiver. With 2 roadways and 3 receivers,
    // cell 4 is roadway 4 / 3 = 1 and receiver 4 % 3 = 1, both counted from 0. Both lists must be
    // complete by now.
    const std::size_t cells = roadways_.Count() * receivers;
    if (cells == 0) return;  // no receiver or no roadway read yet: nothing to fill
    ShowPhase(kKelvImportingFactors, cells - 1);
    std::size_t k = 0;
    while (k < cells && !Stopped() && ReadLine()) {
        for (int16 i = 0; i < tokens_.Count() && k < cells; ++i) {
            const std::string& token = tokens_.TokenAt(i);
            std::size_t n = 1;
            float32 value;
            // A star marks a run: "12*0.5" stands for twelve cells of 0.5. A negative count is
            // raised to 0 and fills none.
            if (const std::size_t star = token.find('*'); star != std::string::npos) {
                n = static_cast<std::size_t>(
                    std::max<int32>(ReadInteger(token.substr(0, star)), 0));
                value = ReadReal(token.substr(star + 1));
            } else {
                value = ReadReal(token);
            }
            if (refused_) return;
            // The run is cut to the cells left: with 6 cells and k at 4, a count of 12 becomes 2,
            // which keeps the indices below in range.
            n = std::min(n, cells - k);
            // A zero is not stored, though k still moves past its cells. The total is checked
            // before storing, since one short token can ask for very many entries.
            if (value != 0) {
                if (referenceCount_ + n > kKelvMaxReferences) {
                    Refuse(kKelvTooLarge);
                    return;
                }
                referenceCount_ += n;
                adjustments_ = 1;
                for (std::size_t cell = k; cell < k + n; ++cell)
                    receivers_.Item(cell % receivers)
                        ->references.push_back({static_cast<int16>(cell / receivers), value});
            }
            k += n;
        }
        Poll(k);
    }
}

// --- stacked receivers -------------------------------------------------------------

void FKelvoraInput::AdjustReceiverHeights() {
    const std::size_t count = receivers_.Count();
    if (count <= 1) return;
    ShowPhase(kKelvAdjustingHeights, count);
    // Receivers at exactly one place (as read), in file order.
    std::map<std::pair<float32, float32>, std::vector<FKelvReceiver*>> places;
    for (const auto& receiver : receivers_)
        places[{receiver->x, receiver->y}].push_back(receiver.get());
    const double toFeet = metric_ ? 3.280839895 : 1.0;
    std::size_t index = 0;
    for (const auto& receiver : receivers_) {
        // The first member met settles its whole group; the others are marked then and passed over
        // when their turn comes.
        if (receiver->grouping == kKelvUntouched) {
            std::vector<FKelvReceiver*>& group = places[{receiver->x, receiver->y}];
            if (group.size() > 1) {
                float32 ground = group.front()->z;
                for (const FKelvReceiver* member : group) ground = std::min(ground, member->z);
                for (FKelvReceiver* member : group) {
                    // The height must be worked out before z is overwritten. Receivers at z 100,
                    // 110 and 120, each 5 high, all end at z 100 with heights 5, 15 and 25. In a
                    // metric file a difference of 3 adds about 9.84.
                    member->height =
                        static_cast<float32>(member->height + (member->z - ground) * toFeet);
                    member->z = ground;
                    member->grouping = kKelvAdjusted;
                }
            } else {
                receiver->grouping = kKelvExamined;
            }
        }
        // A group is finished in one go, so cancelling here leaves none half adjusted.
        if (Poll(++index)) return;
    }
}

}  // namespace vek
