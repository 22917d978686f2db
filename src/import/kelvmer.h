// kelvmer.h — import of the earlier noise program's input files (*.dat):
// FKelvoraInput, the reader that turns one file into records (defined in
// kelvread.cpp), and the import that makes them (kelvmer.cpp) the
// run's roadways with traffic, barriers (also on roadway structures) and
// receivers with their roadway adjustments, in one transaction of its own.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "import/kelvfile.h"
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

class FLongRun;
class FPreferences;
class FRun;
class PtBase;

// Texts of the import, by string-table number.
enum : uint32 {
    kKelvImportAborted = 25050,  // "Kelvora import aborted."
    kKelvSaving = 25051,
    kKelvCreatingEntities = 25052,
    kKelvImportingFactors = 25056,
    kKelvAdjustingHeights = 25057,
    kKelvFileOpened = 25058,
    kKelvReadingReceivers = 25059,
    kKelvReadingBarriers = 25060,
    kKelvReadingRoadways = 25061,
    // Texts of our own, each with "%s" for the file; a line number follows where
    // the text has "%ld", and the offending token where it has a second "%s".
    kKelvCannotOpen = 25066,
    kKelvNotText = 25067,
    kKelvBadNumber = 25068,
    kKelvTooLarge = 25069,
    kKelvNothingToImport = 25071,
    kApplyBeforeKelvoraImport = 25624,
};

// What one reading of a file came to.
enum class FKelvReadResult { kRead, kCancelled, kRefused };

class FKelvoraInput {
public:
    // Told of every object the import made, after the commit: the drawing data
    // adds the object's screen entities.
    using EntityMaker = std::function<void(FPolylineObject& object)>;

    FKelvoraInput(TWindow* owner, FRun* run);
    ~FKelvoraInput();
    FKelvoraInput(const FKelvoraInput&) = delete;
    FKelvoraInput& operator=(const FKelvoraInput&) = delete;

    void SetEntityMaker(EntityMaker maker) { entityMaker_ = std::move(maker); }

    // 1 when the run received the objects; 0 when the file could not be read,
    // was refused or cancelled, or the run could not take it: then the run is
    // as it was, and the user has been told why. It runs as a long operation
    // of its own (inside the run's standing transaction), and not at all while
    // another one runs.
    int16 Import(const std::string& fileName, bool importShielding);

    // Reading alone (no run needed): the records of one file. A refused file
    // leaves the message in RefusalText.
    FKelvReadResult Read(std::istream& in, bool importShielding, const std::string& fileName = "");
    const std::string& RefusalText() const { return refusal_; }

    bool IsMetric() const { return metric_ != 0; }
    const FKelvList<FKelvRoad>& Roadways() const { return roadways_; }
    const FKelvList<FKelvBarrier>& Barriers() const { return barriers_; }
    const FKelvList<FKelvReceiver>& Receivers() const { return receivers_; }
    int16 ExpectedRoadways() const { return expectedRoadways_; }
    int16 ExpectedBarriers() const { return expectedBarriers_; }
    int16 ExpectedReceivers() const { return expectedReceivers_; }

    // The number the next imported receiver gets; it grows over the program's run.
    static int32 NextReceiverNumber() { return nextReceiverNumber_; }

private:
    enum class Section { kNone, kGeneral, kRoadways, kBarriers, kReceivers, kPart61, kFactors };

    // Lines.
    bool ReadLine();
    void PushBackLine();
    bool AtEndOfFile() const { return endOfFile_; }
    bool Stopped() const { return cancelled_ || refused_; }
    // True when token 0 starts in column 1 and is that keyword.
    bool IsKeyword(const char* keyword) const;
    // Moves the bar to position (held at its 16-bit end); true once the user has cancelled.
    bool Poll(std::size_t position);

    // Numbers as the C library reads them: 0 for text that is no number. A real
    // that no stored value can hold refuses the file.
    static int32 ReadInteger(const std::string& token);
    float32 ReadReal(const std::string& token);
    void Refuse(uint32 messageId, const std::string& detail = "");
    // Refuses the file as too large when a list already holds limit records (true then).
    bool RefuseAtLimit(std::size_t count, std::size_t limit);
    // The name, x and y that tokens 0 to 2 of a point's line give.
    void ReadPlace(FKelvPoint& point);
    // A reading phase's line of text and a bar from 0 to last (no dialog: nothing).
    void ShowPhase(uint32 textId, std::size_t last);

    // The sections.
    void ReadBody(bool importShielding);
    void ReadRoadway();
    void ReadBarrier();
    void ReadReceiver();
    void ReadShieldingFactors();
    void AdjustReceiverHeights();

    // The import.
    int16 ImportFile(const std::string& fileName, bool importShielding);
    void CloseProgress();  // before the last message
    bool WithinLimits();
    bool BuildRoadways();
    bool BuildBarriers();
    bool BuildReceivers();
    bool CommitRoadways();
    bool CommitBarriers();
    bool CommitReceivers();
    void CreateEntities();
    void ReleaseObjects();
    // Shows a failed database call and ends the import (0 when there was none).
    bool Failed(int16 status, int line);
    void StartStep(const char* line1, std::size_t records, const char* line2 = "");
    bool Step(std::size_t index);
    template <class List, class Make>
    bool EachRecordStep(const char* line1, const List& list, Make make, const char* line2 = "");
    void Tell(uint32 messageId, const std::string& file);

    TWindow* owner_;
    FRun* run_;
    PtBase* db_ = nullptr;
    PtHolder<FPreferences> preferences_;  // held while the reader lives
    std::istream* in_ = nullptr;
    std::string fileName_;
    std::string raw_;  // the line as read
    FKelvFile tokens_;
    int16 expectedReceivers_ = 0, expectedRoadways_ = 0, expectedBarriers_ = 0;
    int16 pushedBack_ = 0;
    FLongRun* operation_ = nullptr;        // while Import runs
    FProgressDialog* progress_ = nullptr;  // its dialog, until closed
    int16 metric_ = 0;
    FKelvList<FKelvRoad> roadways_;
    FKelvList<FKelvBarrier> barriers_;
    FKelvList<FKelvReceiver> receivers_;
    int16 adjustments_ = 0;  // the file gave shielding factors
    int16 structures_ = 0;   // a barrier listed roadways it stands on

    long lineNumber_ = 0;
    bool endOfFile_ = false;
    bool cancelled_ = false;
    bool refused_ = false;
    std::string refusal_;
    std::size_t referenceCount_ = 0;
    EntityMaker entityMaker_;

    static int32 nextReceiverNumber_;
};

}  // namespace vek
