// tldesign.h — parallel-barrier designs: one roadway cross-section between
// two parallel barriers, with its analysis locations (receivers), roadways
// (sources) and cross-section surfaces.
//
// The deep copies make new member objects held by the copy's lists; they are
// assigned to the copy's database and stored when the copy is stored, so that
// a copy that is dropped leaves nothing behind.
#pragma once
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/trafic.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

class TLDesign;
using TLDesignOnDemand = PtOnDemand<TLDesign>;

// The result of a parallel receiver that has none.
constexpr float32 kNoParallelResult = 3.37e38f;

// Heights of a roadway's three sub-sources above its point (ft): the tyres and
// pavement, the engines, the stacks of heavy trucks.
inline constexpr double kTLSubsourceHeights[3] = {0.0, 5.0, 12.0};

// Calculation states of a design.
constexpr int16 kTLNotCalculated = 0;
constexpr int16 kTLResultsValid = 1;
constexpr int16 kTLAborted = 2;

// A vertex of a cross-section surface: x is the horizontal position, y the height.
class TLSurfacePoint : public FPoint {
    PT_CLASS(TLSurfacePoint, FPoint, 1)
public:
    TLSurfacePoint() = default;
    // The point's coordinates and the coefficient; number 0.
    TLSurfacePoint(const FPoint& point, double nrc);
    TLSurfacePoint(const TLSurfacePoint& other) = default;

    void Persist(PtArchive& ar) override;

    double nrc_ = 0;  // of the surface segment beginning here
    PtString notes_;
};
PT_DECLARE_SETS(TLSurfacePoint);

class TLReceiver : public FNamedKind<TLReceiver, FPolylineObject, FPointOnDemandLSet> {
    PT_CLASS(TLReceiver, FPolylineObject, 1)
public:
    static constexpr const char* kDefaultName = "PReceiver";
    TLReceiver() = default;
    // Named after the plan view's receiver (the factory appends its number).
    explicit TLReceiver(const FReceiver& receiver);
    // A deep copy; the result starts again with no value.
    TLReceiver(const TLReceiver& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeTLReceiver; }
    int16 GetKindIndex() const override { return 10; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    int16 GetMaxPoints() const override { return 1; }  // the analysis location
    FPolylineObject* NewCopy(FPreferences* preferences) override;

    TLDesignOnDemand design_;
    int16 sequenceNumber_ = 0;
    float32 result_ = kNoParallelResult;  // dB, written by the calculation
};
PT_DECLARE_SETS(TLReceiver);

class TLSource : public FNamedKind<TLSource, FPolylineObject, FPointOnDemandLSet> {
    PT_CLASS(TLSource, FPolylineObject, 1)
public:
    static constexpr const char* kDefaultName = "Source";
    TLSource() = default;
    // From a plan-view roadway and one of its points: the point's pavement,
    // the roadway's name and a stored traffic choice of its own copied from
    // the point's.
    TLSource(FRoadway* roadway, FRoadPoint* point);
    // A deep copy, with a traffic choice of its own.
    TLSource(const TLSource& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeTLSource; }
    int16 GetKindIndex() const override { return 11; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    // The one point is the roadway's place in the cross-section.
    int16 GetMaxPoints() const override { return 1; }
    FPolylineObject* NewCopy(FPreferences* preferences) override;

    int16 pavementType_ = kPavementAverage;
    PtOnDemand<FTrafficChoice> traffic_;  // owned by this source
    TLDesignOnDemand design_;
    int16 sequenceNumber_ = 0;
};
PT_DECLARE_SETS(TLSource);

class TLSurface : public FNamedKind<TLSurface, FPolylineObject, TLSurfacePointOnDemandLSet> {
    PT_CLASS(TLSurface, FPolylineObject, 1)
public:
    static constexpr const char* kDefaultName = "Surface";
    TLSurface() = default;
    TLSurface(const TLSurface& source);  // a deep copy

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeTLSurface; }
    int16 GetKindIndex() const override { return 12; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    FPolylineObject* NewCopy(FPreferences* preferences) override;

    TLDesignOnDemand design_;
    float32 nrc_ = 0;  // edited within 0 to 1
};
PT_DECLARE_SETS(TLSurface);

class TLDesign : public FPolylineObject {
    PT_CLASS(TLDesign, FPolylineObject, 1)
public:
    TLDesign() = default;
    // A deep copy: points, receivers, sources and surfaces of its own, each
    // referring to the new design. A source in a database puts the copy in the
    // same database (assigned, not stored), so that its members can refer to it.
    TLDesign(const TLDesign& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeTLDesign; }
    int16 GetKindIndex() const override { return 13; }
    FPointOnDemandLSet* GetPoints() override { return &points_; }
    // A plain point copying the template's coordinates when it is one of the
    // design's own; design points are not numbered.
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;

    FPointOnDemandLSet points_;  // the two ends of the cross-section line
    PtString name_ = "PB Design";
    int16 remembered_ = 0;  // 1 once the parallel-barrier view stored it
    int16 calculationStatus_ = kTLNotCalculated;
    TLReceiverOnDemandLSet receivers_;
    TLSourceOnDemandLSet sources_;
    TLSurfaceOnDemandLSet surfaces_;

protected:
    PtString* NameField() override { return &name_; }
};
PT_DECLARE_SETS(TLDesign);

}  // namespace vek
