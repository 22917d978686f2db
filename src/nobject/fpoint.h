// fpoint.h — the stored points of noise objects (coordinates in feet) and the
// road portions that name one roadway segment by its roadway and first point.
//
// The stored fields are public members: dialogs, tables and the calculation
// read and write them directly, and each class's Persist names them in the
// order the run stores them.
#pragma once
#include "nobject/converter.h"
#include "nobject/trafic.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

class FRoadway;

// Pavement types of road points and roadways.
constexpr int16 kPavementAverage = 0;
constexpr int16 kPavementDGAC = 1;
constexpr int16 kPavementOGAC = 2;
constexpr int16 kPavementPCC = 3;
const char* PavementTypeName(int16 type);  // "Average", "DGAC", "OGAC", "PCC"; "" otherwise

// Decibels to stored hundredths, truncated toward zero. A tiny nudge away from
// zero first keeps a value such as 0.29 dB (28.999999... hundredths in binary)
// from losing a hundredth; the result is held within the int32 range.
int32 DecibelsToHundredths(double decibels);

class FPoint : public PtObject {
    PT_CLASS(FPoint, PtObject, 1)
public:
    FPoint() = default;
    FPoint(const FPoint& other) = default;  // number and coordinates

    void Persist(PtArchive& ar) override;
    // A plain point has no name; named points answer theirs.
    virtual void GetName(PtString& name) const { name = ""; }

    // This point becomes the componentwise minimum (maximum) of a and b, for extents.
    void SetMinimum(const FPoint& a, const FPoint& b);
    void SetMaximum(const FPoint& a, const FPoint& b);
    // Takes the other point's x, y and z; the number and everything else stay.
    void CopyCoordinates(const FPoint& from) {
        x_ = from.x_;
        y_ = from.y_;
        z_ = from.z_;
    }
    // Takes x, y and z each rounded to single precision, as the coordinates are kept.
    void SetCoordinates(double x, double y, double z) {
        x_.SetValue(static_cast<float32>(x));
        y_.SetValue(static_cast<float32>(y));
        z_.SetValue(static_cast<float32>(z));
    }

    int16 number_ = 0;
    FCoordinate x_, y_, z_;
};
PT_DECLARE_SETS(FPoint);

class FNamedPoint : public FPoint {
    PT_CLASS(FNamedPoint, FPoint, 1)
public:
    FNamedPoint() = default;
    FNamedPoint(const FNamedPoint& other) = default;
    // The coordinates of any point, number 0, name "point".
    explicit FNamedPoint(const FPoint& point);

    void Persist(PtArchive& ar) override;
    void GetName(PtString& name) const override { name = name_; }

    PtString name_ = "point";
};
PT_DECLARE_SETS(FNamedPoint);

class FStructurePoint : public FNamedPoint {
    PT_CLASS(FStructurePoint, FNamedPoint, 1)
public:
    FStructurePoint() = default;
    FStructurePoint(const FStructurePoint& other) = default;

    void Persist(PtArchive& ar) override;

    int16 onStructure_ = 0;  // 1: the point lies on a structure
};
PT_DECLARE_SETS(FStructurePoint);

// A roadway point; it begins a roadway segment with traffic of its own.
class FRoadPoint : public FStructurePoint {
    PT_CLASS(FRoadPoint, FStructurePoint, 1)
public:
    FRoadPoint() = default;
    // A default point with its own traffic: a stored copy, flagged as owned by
    // the segment, of the referenced choice (of a default one when the
    // reference is empty), in the given database.
    FRoadPoint(const PtOnDemand<FTrafficChoice>& traffic, PtBase* base);
    // Coordinates, pavement type and on-structure flag of the source, name
    // "point", no notes, and a copy of the source's traffic as above.
    FRoadPoint(const FRoadPoint& source, PtBase* base);
    // A plain copy would share the segment's own traffic: not allowed.
    FRoadPoint(const FRoadPoint&) = delete;

    void Persist(PtArchive& ar) override;

    // 1 while the profile view holds the elevation the user set here, which regrading the points
    // between set points keeps; stored as the point's "reserved" field.
    int16 elevationFixed_ = 0;
    PtString notes_;
    int16 pavementType_ = kPavementAverage;
    PtOnDemand<FTrafficChoice> traffic_;  // the traffic of the segment beginning here
};
PT_DECLARE_SETS(FRoadPoint);

// A roadway segment named by its roadway and the road point that begins it.
// Both are loaded with the portion and held while it lives.
class FRoadPortion : public PtObject {
    PT_CLASS(FRoadPortion, PtObject, 1)
public:
    FRoadPortion();
    FRoadPortion(FRoadway* roadway, FRoadPoint* roadPoint);
    FRoadPortion(const FRoadPortion&) = delete;
    ~FRoadPortion() override;

    void Persist(PtArchive& ar) override;
    // "Roadway1::12": the roadway's name and the point's number; empty when
    // either is missing.
    void GetDisplayName(PtString& name) const override;

    FRoadway* GetRoadway() const { return roadway_.Get(); }
    FRoadPoint* GetRoadPoint() const { return roadPoint_.Get(); }
    const PtRef<FRoadway>& RoadwayRef() const { return roadway_; }
    const PtRef<FRoadPoint>& RoadPointRef() const { return roadPoint_; }

private:
    PtRef<FRoadway> roadway_;
    PtRef<FRoadPoint> roadPoint_;
};
PT_DECLARE_SETS(FRoadPortion);

// A road portion taken out of its list goes from the run (its roadway stays) when it was stored,
// and is let go. The status is the delete's: negative when it could not be deleted; a positive
// one is a warning, the holds others still have on it (the portion is gone all the same).
int16 DeleteRoadPortion(FRoadPortion* portion);
// The portion at the position taken out of the list and deleted so; negative too when it could
// not be read or taken out.
int16 DeleteRoadPortionAt(PtOnDemandLSet<FRoadPortion>& list, long position);
// Every portion of the list deleted so and the list emptied; the first failure ends it.
int16 DeleteRoadPortions(PtOnDemandLSet<FRoadPortion>& list);

// A receiver's own adjustment for one roadway segment.
class FRoadAdjustment : public FRoadPortion {
    PT_CLASS(FRoadAdjustment, FRoadPortion, 1)
public:
    FRoadAdjustment() = default;
    FRoadAdjustment(FRoadway* roadway, FRoadPoint* roadPoint, int32 hundredths);

    void Persist(PtArchive& ar) override;

    double GetAdjustment() const { return adjustment_ / 100.0; }  // decibels
    void SetAdjustment(double decibels) { adjustment_ = DecibelsToHundredths(decibels); }

    int32 adjustment_ = 0;  // hundredths of a decibel
};
PT_DECLARE_SETS(FRoadAdjustment);

// A barrier point; it begins a barrier segment with its own height,
// perturbation steps, absorption and road portions.
class FBarrierPoint : public FStructurePoint {
    PT_CLASS(FBarrierPoint, FStructurePoint, 1)
public:
    FBarrierPoint() = default;
    // Coordinates, increment, steps, height, both coefficients and both flags;
    // name "point", no notes, empty lists.
    FBarrierPoint(const FBarrierPoint& source);

    void Persist(PtArchive& ar) override;

    // The height of step k: steps 1 to down + up + 1, step down + 1 being the
    // point's own height; steps above the top are the top; step 0 or below is
    // no barrier at all (height 0).
    float32 GetPerturbedHeight(int16 step) const;
    // The step's height minus the point's own height.
    float32 GetPerturbationDelta(int16 step) const;

    PtString notes_;
    Float32MetersFeet increment_;  // perturbation increment
    int16 stepsUp_ = 0;
    int16 stepsDown_ = 0;
    Float32MetersFeet height_;  // of the segment beginning here
    float32 nrcLeft_ = 0;       // noise reduction coefficients of both sides
    float32 nrcRight_ = 0;
    int16 importantReflections_ = 0;
    PtOnDemandLSet<FRoadPortion> shieldedList_;    // roadway segments it shields
    PtOnDemandLSet<FRoadPortion> reflectionList_;  // roadway segments it reflects
};
PT_DECLARE_SETS(FBarrierPoint);

// A road point mirrored in a barrier.
class FImageRoadPoint : public FPoint {
    PT_CLASS(FImageRoadPoint, FPoint, 1)
public:
    FImageRoadPoint() = default;
    FImageRoadPoint(FBarrierPoint* barrierPoint, FRoadPoint* roadPoint);
    FImageRoadPoint(const FImageRoadPoint&) = default;

    void Persist(PtArchive& ar) override;

    PtOnDemand<FBarrierPoint> barrierPoint_;
    PtOnDemand<FRoadPoint> roadPoint_;
};
PT_DECLARE_SETS(FImageRoadPoint);

}  // namespace vek
