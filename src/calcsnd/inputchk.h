// inputchk.h — the input check: a run's receivers, zones, roadways, barriers,
// building rows, terrain lines and traffic examined before a calculation, each
// problem one line of a list view of the run, under a progress dialog that can
// be cancelled, stopping by itself after 50 errors and closing with a summary.
#pragma once
#include <memory>
#include <ostream>

#include "calcsnd/calcdebg.h"
#include "calcsnd/inputgeo.h"
#include "nobject/fobject.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

class FRun;
class FZonePolygon;

// String-table texts of the check.
enum : uint32 {
    kTextExaminingReceivers = 26009,
    kTextExaminingGroundZones = 26010,
    kTextExaminingTreeZones = 26011,
    kTextExaminingObjects = 26012,
    kTextIllegalIntersection = 26013,
    kTextInconsistentIntersection = 26014,
    kTextDuplicateFound = 26015,
    kTextDegenerateSegment = 26016,
    kTextSelfIntersection = 26017,
    kTextAmbiguousIntersection = 26018,
    kTextGradeAboveLimit = 26019,
    kTextPerturbationTooHigh = 26020,
    kTextPerturbationTooLow = 26021,
    kTextBermOnStructure = 26022,
    kTextBermShieldingNotEmpty = 26023,
    kTextBarrierOnStructure = 26024,
    kTextUserBreak = 26026,
    kTextCheckSuccessful = 26027,
    kTextReceiverTooClose = 26078,
    kTextNotFinite = 26079,
    kTextTooFewPoints = 26080,
};

constexpr int16 kMaxInputErrors = 50;

// The kind name of an object's type code ("Receiver", "Roadway" ... "unknown").
const char* ObjectKindName(const FObject* object);
const char* ObjectKindName(int16 typeCode);

// Whether two objects of the linear kinds may share a point.
bool MayMeet(const FCheckShape& first, const FCheckShape& second);

// What every check shares: the error list, the progress dialog, the count and
// its limit, the closing lines and the labels of every message.
class FCheck {
public:
    // Opens a new list view of the run with the caption.
    FCheck(TWindow* parent, FRun* run, const char* caption);
    virtual ~FCheck();
    FCheck(const FCheck&) = delete;
    FCheck& operator=(const FCheck&) = delete;

    // The examination; it returns promptly once MustStop is true.
    virtual void Check() = 0;

    void CountError();
    bool TooManyErrors() const { return errorCount_ >= kMaxInputErrors; }
    bool IsCancelled() const;
    bool MustStop() const { return IsCancelled() || TooManyErrors(); }
    // Writes the closing lines; 1 when no error was found, else 0.
    int16 ReportResult();

    void WriteVehicleName(int16 vehicleType);
    void WriteTrafficTypeName(int16 entryType);

    int16 GetErrorCount() const { return errorCount_; }
    FProgressDialog* GetProgress() const { return progress_.get(); }
    FListLines* GetListView() const { return errors_.GetView(); }

protected:
    // A message line: compose it in the stream, then EndMessage flushes it as
    // one line, counts it and answers MustStop.
    std::ostream& Begin(uint32 textId);
    std::ostream& Begin(const char* text);
    bool EndMessage();
    // A line that is not an error (the closing lines).
    void WriteLine(const char* text);

    // A pass over count objects: line 1, range 0 .. count - 1, Cancel enabled, shown.
    void StartPhase(uint32 textId, long count);
    // Advances the gauge and lets a Cancel through; answers MustStop.
    bool Step(long position);

    // kind " " name
    void WriteKindAndName(const FObject* object);
    // The object's name, "<<null PtObject>>" for none.
    void WriteName(const FObject* object);
    // The point's name when it has one, else its number.
    void WritePointLabel(const FPoint& point);
    // "(x,y)"
    void WriteCoordinates(const FPoint& point);

    // Messages naming two objects: text, kind and name of the first (with
    // "::" and its point when given), the separator, kind and name of the
    // second (with "::" and its point when given).
    bool TwoObjects(uint32 textId, const FObject* first, const FPoint* firstPoint,
                    const char* separator, const FObject* second, const FPoint* secondPoint);
    // Text, kind and name, "::" and the point when given; the caller may add a tail.
    void OneObject(const char* text, const FObject* object, const FPoint* point);

    debugstream errors_;
    std::unique_ptr<FProgressDialog> progress_;  // made by the derived check
    TWindow* parent_;
    FResourceString strings_;
    FRun* run_;
    int16 errorCount_ = 0;
    int16 errorsFound_ = 0;
};

// The check of a run's input before a calculation.
class FCheckInput : public FCheck {
public:
    FCheckInput(TWindow* parent, FRun* run);
    ~FCheckInput() override;

    void Check() override;

    // The phases, in calling order.
    void CheckReceivers();
    void CheckGroundZones();
    void CheckTreeZones();
    void CheckObjects();

    int16 GetVehicleMask() const { return vehicleMask_; }

    // The two segments are a wall standing on a berm (both barriers).
    static bool IsWallOnBerm(const FCheckShape& first, int firstSegment, const FCheckShape& second,
                             int secondSegment);
    // The square of a segment's grade; 1,000,000 for a vertical segment.
    static float32 GradeSquared(const FPoint& a, const FPoint& b);

private:
    // The structure flags of a segment walk.
    struct StructureState {
        int16 within = 0;  // starts on a structure that began before it (or at the object's start)
        int16 on = 0;      // its start point is on a structure
        int16 previous = 0;  // the previous start point was (1 at an object's first segment)
    };
    static void UpdateStructureState(StructureState& state, const FCheckShape& shape, int segment);

    const FCheckObjects& Attenuators();
    const FCheckObjects& Receivers();
    // A coordinate or height that is not a finite number, reported once for
    // the object at its first such point; answers MustStop.
    bool CheckFinite(const FCheckShape& shape);
    // Fewer points than the kind is made of (a line two, an outline three).
    static bool TooFewPoints(const FCheckShape& shape);
    bool ReportTooFewPoints(const FCheckShape& shape);
    // Answers MustStop.
    bool CheckReceiver(std::size_t index);
    bool CheckZones(int16 typeCode, uint32 textId, int16& phase);
    bool CheckZoneOutline(const std::vector<const FCheckShape*>& zones, std::size_t index,
                          const FZonePolygon& polygon, int16 phase);
    bool CheckTreeZoneAgainstObjects(const FCheckShape& zone, const FZonePolygon& polygon);
    // One vertex of a building row or terrain line on a tree zone's outline.
    enum class VertexResult { kNotOnOutline, kAgrees, kReported };
    VertexResult CheckVertexOnOutline(const FCheckShape& zone, const FZonePolygon& polygon,
                                      const FCheckShape& object, const FPoint& point, bool& stop);

    // The fourth phase; each answers MustStop.
    struct BarrierLimits {
        const FObject* barrier = nullptr;  // the barrier the flag was found for
        bool usable = true;
    };
    bool CheckSegment(std::size_t object, int segment, StructureState& state,
                      BarrierLimits& limits);
    bool CheckPairs(std::size_t object, int segment, const StructureState& state);
    bool CheckTraffic(const FCheckShape& roadway, const FPoint& start);
    bool CheckBarrierLimits(const FCheckShape& barrier, bool& usable);
    bool CheckSegmentHeights(const FCheckShape& barrier, int segment);

    PtBase* database_;
    int16 vehicleMask_ = 0;  // bit i: vehicle type i is available in the run
    int16 receiverPhase_ = 0;
    int16 groundZonePhase_ = 0;
    int16 treeZonePhase_ = 0;
    std::unique_ptr<FCheckObjects> attenuators_;  // loaded on first use
    std::unique_ptr<FCheckObjects> receivers_;
};

// The input check with its transaction guard: 1 when the run's input is free
// of errors; 0 when an error was found, the check was cancelled or did not
// start (an input dialog kept its changes, or the user declined to save).
int16 CheckInput(TWindow* window, FRun* run);

}  // namespace vek
