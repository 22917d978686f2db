// prefer.h — the run preferences: the run's one settings object (units and
// propagation settings, line-of-sight check, identification, default objects
// and counters, registration matrices, print scale, contour levels, results
// state) and the factories that make every new object of the run.
#pragma once
#include <functional>

#include "kxcad/kxrecord.h"
#include "nobject/converter.h"
#include "nobject/fobject.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

// Traffic entry types.
constexpr int16 kEntryHourly = 0;   // "LAeq1h Hourly"
constexpr int16 kEntryPercent = 1;  // "LAeq1h Percent"
constexpr int16 kEntryLdn = 2;      // "Ldn"
constexpr int16 kEntryLden = 3;     // "Lden"

// States of the stored sound-level results.
constexpr int16 kResultsCalculating = -1;
constexpr int16 kResultsNone = 0;
constexpr int16 kResultsSome = 1;  // a calculation cancelled part-way
constexpr int16 kResultsAll = 2;

// The largest value a name or point counter reaches.
constexpr int16 kCounterLimit = 32767;

// One operation that numbers what it makes (a command, an import, a paste):
// past the numbering limit the user is told once for all of it, not for every
// object and point it makes. Operations nest; the outermost one counts, and a
// counter advanced outside any operation is an operation of its own.
class FNumberingOperation {
public:
    FNumberingOperation();
    ~FNumberingOperation();
    FNumberingOperation(const FNumberingOperation&) = delete;
    FNumberingOperation& operator=(const FNumberingOperation&) = delete;
};

// First, last and step of a set of contour levels.
struct FContourLevels {
    float32 first = 0;
    float32 last = 0;
    float32 step = 0;

    void Persist(PtArchive& ar);
};

class FPreferences : public PtObject {
    PT_CLASS(FPreferences, PtObject, 1)
public:
    FPreferences();
    FPreferences(const FPreferences&) = delete;
    FPreferences& operator=(const FPreferences&) = delete;
    ~FPreferences() override;  // releases the default objects

    void Persist(PtArchive& ar) override;

    // The print scale's "Fit to Page", stored as its opposite: the fixed print scale field
    // (1: "1 inch = " a fixed distance, the default).
    int16 GetFitToPage() const { return fixedPrintScale_ == 0 ? 1 : 0; }
    void SetFitToPage(int16 fit) { fixedPrintScale_ = fit != 0 ? 0 : 1; }

    void ResetContourLevels();
    // Sound-level first, last and step and the difference step within 0 to
    // 999.9; the difference first and last within -999.9 to 999.9.
    bool ContourLevelsValid() const;

    // Factories: the new object (not yet in the database unless said), or null
    // on a failure that left nothing to answer. Each advances its counter and
    // stores the preferences.
    FReceiver* NewReceiver(FReceiver* templateObject);
    FBarrier* NewBarrier(FBarrier* templateObject);
    FRoadway* NewRoadway(FRoadway* templateObject);
    FTreeZone* NewTreeZone(FTreeZone* templateObject);
    FGroundZone* NewGroundZone(FGroundZone* templateObject);
    FElevationLine* NewElevationLine(FElevationLine* templateObject);
    FBuilding* NewBuilding(FBuilding* templateObject);
    FContourZone* NewContourZone(FContourZone* templateObject);
    // A copy, else a copy of the default traffic choice, else a new one with a
    // flow for each of the five standard vehicle types (stored flows).
    FTrafficChoice* NewTrafficChoice(FTrafficChoice* copy);
    FEmission* NewEmission(FEmission* copy);
    // The parallel-barrier objects; each gets the design reference when a
    // design is given.
    TLSurface* NewTLSurface(TLDesign* design, TLSurface* templateObject);
    TLReceiver* NewTLReceiver(TLDesign* design, TLReceiver* templateObject);
    // A default source gets a stored traffic choice of its own.
    TLSource* NewTLSource(TLDesign* design, TLSource* templateObject);
    // Named after the plan object, then "-" and the counter.
    TLReceiver* NewTLReceiverFromReceiver(TLDesign* design, FReceiver* receiver);
    TLSource* NewTLSourceFromRoadway(TLDesign* design, FRoadway* roadway, FRoadPoint* point);
    // The two points are assigned to the run, appended and stored.
    TLDesign* NewTLDesign(FPoint* first, FPoint* second, TLDesign* templateObject);

    // The number of the next point of a kind: the counter advanced (the
    // caller stores the preferences). At the limit the counter stays and the
    // user is told.
    int16 AdvancePointCounter(FPointCounter kind);
    // The same for any of the preferences' point counters.
    int16 NextPointNumber(int16& counter);

    // The default objects of the kinds (null when there is none).
    FReceiver* GetDefaultReceiver() const { return defaultReceiver_.Get(); }
    FBarrier* GetDefaultBarrier() const { return defaultBarrier_.Get(); }
    FRoadway* GetDefaultRoadway() const { return defaultRoadway_.Get(); }
    FTreeZone* GetDefaultTreeZone() const { return defaultTreeZone_.Get(); }
    FGroundZone* GetDefaultGroundZone() const { return defaultGroundZone_.Get(); }
    FElevationLine* GetDefaultElevationLine() const { return defaultElevationLine_.Get(); }
    FBuilding* GetDefaultBuilding() const { return defaultBuilding_.Get(); }
    FContourZone* GetDefaultContourZone() const { return defaultContourZone_.Get(); }
    FTrafficChoice* GetDefaultTrafficChoice() const { return defaultTrafficChoice_.Get(); }
    void SetDefaultReceiver(FReceiver* o) { defaultReceiver_.Set(o); }
    void SetDefaultBarrier(FBarrier* o) { defaultBarrier_.Set(o); }
    void SetDefaultRoadway(FRoadway* o) { defaultRoadway_.Set(o); }
    void SetDefaultTreeZone(FTreeZone* o) { defaultTreeZone_.Set(o); }
    void SetDefaultGroundZone(FGroundZone* o) { defaultGroundZone_.Set(o); }
    void SetDefaultElevationLine(FElevationLine* o) { defaultElevationLine_.Set(o); }
    void SetDefaultBuilding(FBuilding* o) { defaultBuilding_.Set(o); }
    void SetDefaultContourZone(FContourZone* o) { defaultContourZone_.Set(o); }
    void SetDefaultTrafficChoice(FTrafficChoice* o) { defaultTrafficChoice_.Set(o); }

    // Stored members, in stored order.
    float32 reserved0_ = 0;
    float32 reserved1_ = 0;
    Float32MetersFeet subsourceHeight_{11.48f};  // line-of-sight check
    Float32MetersFeet distanceLimit_{492.13f};   // line-of-sight check
    int16 trafficEntryType_ = kEntryHourly;
    int16 units_ = kMetricUnits;   // input and display units
    int16 relativeHumidity_ = 50;  // percent
    Int16DegreesCtoF temperature_{68};
    int16 defaultGroundType_ = 4;  // Lawn

private:
    PtRef<FReceiver> defaultReceiver_;
    PtRef<FBarrier> defaultBarrier_;
    PtRef<FRoadway> defaultRoadway_;
    PtRef<FTreeZone> defaultTreeZone_;
    PtRef<FGroundZone> defaultGroundZone_;
    PtRef<FElevationLine> defaultElevationLine_;
    PtRef<FBuilding> defaultBuilding_;
    PtRef<FContourZone> defaultContourZone_;
    PtRef<FTrafficChoice> defaultTrafficChoice_;

public:
    // Numbers appended to the names of new objects.
    int16 receiverCounter_ = 0;
    int16 barrierCounter_ = 0;
    int16 roadwayCounter_ = 0;
    int16 treeZoneCounter_ = 0;
    int16 groundZoneCounter_ = 0;
    int16 elevationLineCounter_ = 0;
    int16 buildingCounter_ = 0;
    int16 contourZoneCounter_ = 0;
    int16 trafficChoiceCounter_ = 0;
    int16 tlSourceCounter_ = 0;
    int16 tlReceiverCounter_ = 0;
    int16 tlSurfaceCounter_ = 0;
    int16 tlDesignCounter_ = 0;
    // The number of the last point made, per kind (FPointCounter order).
    int16 pointCounters_[kPointCounterCount] = {};
    int16 tlSourcePointCounter_ = 0;
    int16 tlReceiverPointCounter_ = 0;
    int16 tlSurfacePointCounter_ = 0;
    int16 popupHelp_ = 1;
    PtString organization_;
    PtString project_;
    PtString analyst_;
    PtString runTitle_;
    KX_MATRIX_3D planRegistration_;     // digitizer to plan coordinates
    KX_MATRIX_3D profileRegistration_;  // digitizer to roadway-profile coordinates
    KX_MATRIX_3D dxfRegistration_;      // applied to the DXF objects and background
    float32 dxfBackgroundRotation_ = 0;
    float32 dxfBackgroundScale_ = 1.0f;  // set when the background is registered
    int16 planRegistered_ = 0;
    int16 profileRegistered_ = 0;
    int16 fixedPrintScale_ = 1;             // 1: "1 inch = " a fixed distance; 0: "Fit to Page"
    Float32MetersFeet printScale_{100.0f};  // ground distance per paper unit
    float32 paperUnit_ = 1.0f;              // inches per paper unit
    int16 resultsValid_ = kResultsNone;
    int16 reserved58_ = 0;
    FContourLevels soundLevelContours_;       // dB(A)
    FContourLevels levelDifferenceContours_;  // dB
    int16 reserved61_ = 0;
    int16 reserved62_ = 0;
    int32 reserved63_ = 0;
    int32 reserved64_ = 0;
    float32 reserved65_ = 0;
    float32 reserved66_ = 0;
    PtString reserved67_;
    PtString reserved68_;

    // The status of the last store a factory made, of the counters or of an object's own
    // traffic (0 when it went; never stored): the factory still answers its object, and a
    // writer that must stop at its first failed store asks this, the failure having been shown.
    int16 factoryStatus_ = 0;

    // What make() answers from a factory; null, what it made released, when a store the factory
    // made for it (its numbering, its own traffic) failed, which the factory showed.
    template <class T, class Make>
    T* NewChecked(Make&& make) {
        factoryStatus_ = 0;
        T* made = make();
        if (made && factoryStatus_ != 0) {
            made->Release();
            return nullptr;
        }
        return made;
    }

    // What make() answers from a factory, with its numbering and whatever the factory stored
    // with it going in together; null when any of that could not be stored: the failure was
    // shown once and nothing of the object is left in the run.
    PtObject* NewWhole(const std::function<PtObject*()>& make);

private:
    // Advances a name counter (held at the limit, with a message) and stores
    // the preferences; a failed store is shown with the factory's line.
    int16 NextNumber(int16& counter, int line);
    // A new object copied from the template, else from the default object, else
    // made default, its name followed by the counter's next number.
    template <class T>
    T* NewNumbered(T* templateObject, T* defaultObject, int16& counter, int line);
    // The traffic of a new default roadway: a new choice owned by the segment.
    FTrafficChoice* NewOwnTrafficChoice(int assignLine, int storeLine);
};
PT_DECLARE_SETS(FPreferences);

}  // namespace vek
