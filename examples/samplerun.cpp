/*
 * Builds small studies as plain data and stores such a study in a run database through the run's
 * preferences object. Both BuildSampleRun overloads end in Build, which stores the units and user
 * vehicles first, then roadways, barriers, receivers and outlines, and the preferences once more
 * at the end. An object is made by the preferences, assigned to the database, filled, given its
 * points and stored, in that order. The first status other than PtOK ends the build and is
 * returned. No transaction is opened here, so undoing a half-built run is up to the caller.
 */
#include "examples/samplerun.h"

#include <functional>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/prefer.h"
#include "nobject/trafic.h"
#include "platform/db/ptset.h"

namespace vek {
namespace {

// Rewrites the flows that the roadway's traffic already has, then appends one flow for each user
// type with a volume. The roadway must be assigned first, because the new flows take their
// database from it.
int16 SetTraffic(FRoadway& roadway, const SampleRoadway& study) {
    PtHolder<FTrafficChoice> traffic;
    if (const int16 st = roadway.traffic_.Get(traffic.out()); st != PtOK) return st;
    FVehicleFlowStruct* flow = nullptr;
    // The first Get reads the first flow, the later ones step one on from the current flow; any
    // status but PtOK ends the walk.
    for (int16 st = traffic->flows_.Get(flow, 0, PtSTART); st == PtOK;
         st = traffic->flows_.Get(flow, 1, PtCURRENT)) {
        const int16 type = flow->vehicleType_;
        // volumes holds three entries, so a flow of a type outside 0 to 2 gets volume 0 and
        // thereby speed 0.
        flow->hourlyVolume_ = type >= 0 && type < 3 ? study.volumes[type] : 0;
        // A speed without vehicles is an input error: only flows with traffic get one.
        flow->hourlySpeed_.SetValue(flow->hourlyVolume_ > 0 ? study.speedMph : 0);
        const int16 stored = flow->Store();
        // The flow goes back before its status is looked at, so the early return does not keep it
        // held.
        traffic->flows_.Unget(flow);
        if (stored != PtOK) return stored;
    }
    // A roadway's traffic has flows of the standard types only; user types get theirs.
    for (int16 i = 0; i < 4; ++i) {
        if (study.userVolumes[i] <= 0) continue;
        // The index gives the type: userVolumes[2] becomes a flow of type kUser1 + 2. A volume of
        // 0 or less makes no flow.
        PtHolder<FVehicleFlowStruct> user(new FVehicleFlowStruct(static_cast<int16>(kUser1 + i)));
        if (const int16 st = user->Assign(roadway.GetBase()); st != PtOK) return st;
        user->hourlyVolume_ = study.userVolumes[i];
        user->hourlySpeed_.SetValue(study.speedMph);
        if (const int16 st = user->Store(); st != PtOK) return st;
        if (const int16 st = traffic->flows_.Append(user.get()); st != PtOK) return st;
    }
    return traffic->Store();
}

// Lets the object make its own kind of point, so one template serves roadways, barriers, receivers
// and outlines. The object must already be assigned, as each point takes its database from it. A
// negative barrierHeight leaves the heights as NewPoint set them.
template <class Object>
int16 AddPoints(Object& object, FPreferences& preferences, const std::vector<SampleVertex>& points,
                float32 barrierHeight = -1) {
    for (const auto& v : points) {
        PtHolder<FPoint> point(object.NewPoint(&preferences, nullptr));
        if (!point) return PtErrGeneric;
        point->x_.SetValue(v.x);
        point->y_.SetValue(v.y);
        point->z_.SetValue(v.z);
        // The cast yields null for points of other kinds, which have no height of their own to set
        // here.
        if (auto* b = dynamic_cast<FBarrierPoint*>(point.get()); b && barrierHeight >= 0)
            b->height_.SetValue(barrierHeight);
        if (const int16 st = point->Assign(object.GetBase()); st != PtOK) return st;
        FPointOnDemandLSet* list = object.GetPoints();  // the kind's list, seen as a list of points
        if (const int16 st = list->Append(point.get()); st != PtOK) return st;
        if (const int16 st = point->Store(); st != PtOK) return st;
    }
    return PtOK;
}

// Each vehicle rewrites the emission element of its slot.
int16 SetUserVehicles(const std::function<FEmission*()>& runEmission,
                      const std::vector<SampleUserVehicle>& vehicles) {
    // The emission is asked for only when there is a vehicle to write; for a database without a
    // document the request itself could store a new emission.
    if (vehicles.empty()) return PtOK;
    PtHolder<FEmission> emission(runEmission());
    if (!emission) return PtErrNotFound;
    for (const SampleUserVehicle& v : vehicles) {
        PtHolder<FEmissionElementStruct> element;
        // Slots are counted from kUser1, so type kUser1 is element 0 and kUser1 + 3 is element 3.
        // If two entries name the same type, the later one stays.
        if (const int16 st = emission->elements_.Get(element.out(), v.type - kUser1, PtSTART);
            st != PtOK)
            return st;
        element->vehicleType_ = v.type;
        element->emission_ = {v.similarType, v.slope, v.referenceLevel, v.minimumLevel};
        if (const int16 st = element->Store(); st != PtOK) return st;
    }
    return PtOK;
}

}  // namespace

SampleStudy StandardSampleRun() {
    SampleStudy run;
    run.units = 0;
    SampleRoadway highway;
    highway.name = "Highway";
    highway.points = {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}};
    highway.volumes = {2000, 100, 150};
    highway.speedMph = 65;
    highway.widthFeet = 48;
    run.roadways.push_back(highway);
    SampleBarrier wall;
    wall.name = "Wall";
    // The wall covers x = 500 to 1500 of the 2000 ft highway, centred on the receivers at x =
    // 1000.
    wall.points = {{500, 60, 0}, {1000, 60, 0}, {1500, 60, 0}};
    wall.heightFeet = 12;
    wall.stepsUp = 2;
    wall.stepsDown = 2;
    wall.incrementFeet = 2;
    run.barriers.push_back(wall);
    for (int i = 0; i < 3; ++i) {
        SampleReceiver r;
        r.name = "R" + std::to_string(i + 1);
        // i = 0, 1, 2 gives y = 100, 200, 300, all beyond the wall at y = 60.
        r.point = {1000, static_cast<float32>(100 + 100 * i), 0};
        run.receivers.push_back(r);
    }
    return run;
}

SampleStudy SampleRunOfEveryKind() {
    SampleStudy run = StandardSampleRun();
    // Relies on the standard run having its highway as the first roadway.
    run.roadways.front().controlDevice = kControlToll;
    run.outlines.push_back({kTypeBuilding, "Houses", {{600, 420, 0}, {1400, 420, 0}}, 20});
    run.outlines.push_back(
        {kTypeElevationLine, "Ridge", {{0, -150, 10}, {1000, -180, 12}, {2000, -150, 10}}, 0});
    run.outlines.push_back({kTypeGroundZone,
                            "Field",
                            {{200, 150, 0}, {400, 150, 0}, {400, 350, 0}, {200, 350, 0}},
                            0});
    run.outlines.push_back(
        {kTypeTreeZone, "Wood", {{1600, 150, 0}, {1850, 150, 0}, {1850, 380, 0}}, 30});
    run.outlines.push_back({kTypeContourZone,
                            "Study Area",
                            {{-100, -250, 0}, {2100, -250, 0}, {2100, 500, 0}, {-100, 500, 0}},
                            0});
    return run;
}

// Uses no random numbers, so equal arguments give equal studies and timings stay comparable. The
// wall spacing needs more than two roadway segments to be positive.
SampleStudy GeneratedHighwayStudy(int roadwaySegments, int wallPoints, int receivers,
                                  bool everyKind, int roadways) {
    SampleStudy run;
    const float32 length = 100.0f * static_cast<float32>(roadwaySegments);
    for (int r = 0; r < roadways; ++r) {
        // Roadway r lies at y = -60r. Its height gains 0.5 ft a point, from 0 to 9.5, and starts
        // again at 0 on every twentieth point.
        SampleRoadway road;
        road.name = "Road" + std::to_string(r + 1);
        // The roadways climb gently and the middle one carries more trucks.
        for (int i = 0; i <= roadwaySegments; ++i)
            road.points.push_back({100.0f * static_cast<float32>(i),
                                   -60.0f * static_cast<float32>(r),
                                   0.5f * static_cast<float32>(i % 20)});
        // Index 1 is the middle roadway of the default three; with a single roadway none gets
        // these volumes.
        if (r == 1) road.volumes = {1500, 120, 200};
        run.roadways.push_back(road);
    }
    for (int b = 0; b < 2; ++b) {
        SampleBarrier wall;
        wall.name = "Wall" + std::to_string(b + 1);
        // The wall stops 100 ft short of both road ends: 20 segments and 10 points give (2000 -
        // 200) / 9 = 200, so x runs from 100 to 1900. A single point would divide by zero and gets
        // step 0. Odd points stand 3 ft farther out, which makes the wall a zigzag.
        const float32 step =
            wallPoints > 1 ? (length - 200.0f) / static_cast<float32>(wallPoints - 1) : 0.0f;
        for (int i = 0; i < wallPoints; ++i)
            wall.points.push_back(
                {100.0f + step * static_cast<float32>(i),
                 40.0f + 15.0f * static_cast<float32>(b) + (i % 2 == 0 ? 0.0f : 3.0f), 0.5f});
        wall.heightFeet = 10.0f + 2.0f * static_cast<float32>(b);
        wall.stepsUp = 1;
        wall.stepsDown = 1;
        run.barriers.push_back(wall);
    }
    // Rows of five receivers, each row farther back and shifted along the road.
    const int perRow = 5;
    for (int i = 0; i < receivers; ++i) {
        // Receiver i = 7 is in row 1, column 2; with a length of 1000 its x is (2 + 0.5 + 0.37) *
        // 1000 / 5 = 574, its y 135 and its height 15. In every third row the shift is 0.74, which
        // puts the last column slightly past the road's end.
        const int row = i / perRow, column = i % perRow;
        const float32 x =
            (static_cast<float32>(column) + 0.5f + 0.37f * static_cast<float32>(row % 3)) * length /
            static_cast<float32>(perRow);
        run.receivers.push_back({"R" + std::to_string(i + 1),
                                 {x, 90.0f + 45.0f * static_cast<float32>(row), 0.0f},
                                 row % 2 == 0 ? 5.0f : 15.0f});
    }
    // x values are shares of the road length while y values are fixed, so the outlines stretch
    // with the road but keep their distance from it.
    if (everyKind) {
        const float32 l = length;
        run.outlines.push_back(
            {kTypeBuilding, "Houses", {{0.15f * l, 220, 0}, {0.4f * l, 220, 0}}, 20});
        run.outlines.push_back(
            {kTypeElevationLine, "Ridge", {{0, 130, 4}, {0.5f * l, 150, 6}, {l, 130, 4}}, 0});
        run.outlines.push_back(
            {kTypeGroundZone,
             "Field",
             {{0.02f * l, 70, 0}, {0.42f * l, 70, 0}, {0.42f * l, 400, 0}, {0.02f * l, 400, 0}},
             0});
        run.outlines.push_back({kTypeTreeZone,
                                "Wood",
                                {{0.58f * l, 160, 0}, {0.98f * l, 160, 0}, {0.98f * l, 400, 0}},
                                30});
    }
    return run;
}

SampleStudy SampleRunWithErrors() {
    SampleStudy run = StandardSampleRun();
    SampleRoadway ramp;
    ramp.name = "Ramp";
    // The last two vertices are equal on purpose. AddPoints does not compare vertices, so the
    // repeated one is passed on like the others.
    ramp.points = {{0, -60, 0}, {800, -60, 0}, {800, -60, 0}};
    run.roadways.push_back(ramp);
    return run;
}

namespace {

// Takes over the hold on the new object at once, so each early return releases it.
template <class Object>
int16 StoreOutline(Object* object, FPreferences& preferences, PtBase* db, const SampleOutline& o) {
    PtHolder<Object> holder(object);
    if (!object) return PtErrGeneric;
    if (const int16 st = object->Assign(db); st != PtOK) return st;
    if (!o.name.empty()) object->name_ = o.name;
    // Only some outline kinds have an average height; for the others this statement is dropped at
    // compile time, and heightFeet is ignored.
    if constexpr (requires { object->averageHeight_; })
        object->averageHeight_.SetValue(o.heightFeet);
    if (const int16 st = AddPoints(*object, preferences, o.points); st != PtOK) return st;
    return object->Store();
}

// Picks the preferences' factory by type code. A code without a case makes no object and ends the
// build with PtErrBadArgument, after the earlier objects have been stored.
int16 BuildOutline(FPreferences& p, PtBase* db, const SampleOutline& o) {
    switch (o.type) {
        case kTypeBuilding:
            return StoreOutline(p.NewBuilding(nullptr), p, db, o);
        case kTypeElevationLine:
            return StoreOutline(p.NewElevationLine(nullptr), p, db, o);
        case kTypeGroundZone:
            return StoreOutline(p.NewGroundZone(nullptr), p, db, o);
        case kTypeTreeZone:
            return StoreOutline(p.NewTreeZone(nullptr), p, db, o);
        case kTypeContourZone:
            return StoreOutline(p.NewContourZone(nullptr), p, db, o);
        default:
            return PtErrBadArgument;
    }
}

// The study into the run of that database, preferences and emission, made
// through the preferences (whose hold it takes over).
int16 Build(PtBase* db, FPreferences* runPreferences,
            const std::function<FEmission*()>& runEmission, const SampleStudy& study) {
    PtHolder<FPreferences> preferences(runPreferences);
    if (!preferences) return PtErrNotFound;
    preferences->units_ = study.units;
    if (const int16 st = preferences->Store(); st != PtOK) return st;
    if (const int16 st = SetUserVehicles(runEmission, study.userVehicles); st != PtOK) return st;

    for (const auto& r : study.roadways) {
        PtHolder<FRoadway> roadway(preferences->NewRoadway(nullptr));
        if (!roadway) return PtErrGeneric;
        // Must come before SetTraffic and AddPoints, which both read the database from the
        // roadway.
        if (const int16 st = roadway->Assign(db); st != PtOK) return st;
        // An empty name keeps the one the object got when it was made; the same holds for
        // barriers, receivers and outlines.
        if (!r.name.empty()) roadway->name_ = r.name;
        roadway->width_.SetValue(r.widthFeet);
        roadway->controlDevice_ = r.controlDevice;
        if (const int16 st = SetTraffic(*roadway, r); st != PtOK) return st;
        if (const int16 st = AddPoints(*roadway, *preferences, r.points); st != PtOK) return st;
        if (const int16 st = roadway->Store(); st != PtOK) return st;
    }
    for (const auto& b : study.barriers) {
        PtHolder<FBarrier> barrier(preferences->NewBarrier(nullptr));
        if (!barrier) return PtErrGeneric;
        if (const int16 st = barrier->Assign(db); st != PtOK) return st;
        if (!b.name.empty()) barrier->name_ = b.name;
        barrier->defaultHeight_.SetValue(b.heightFeet);
        barrier->defaultStepsUp_ = b.stepsUp;
        barrier->defaultStepsDown_ = b.stepsDown;
        barrier->defaultIncrement_.SetValue(b.incrementFeet);
        // The height goes to every point as well as to the barrier's default, so the points do not
        // depend on the default set above.
        if (const int16 st = AddPoints(*barrier, *preferences, b.points, b.heightFeet); st != PtOK)
            return st;
        if (const int16 st = barrier->Store(); st != PtOK) return st;
    }
    for (const auto& r : study.receivers) {
        PtHolder<FReceiver> receiver(preferences->NewReceiver(nullptr));
        if (!receiver) return PtErrGeneric;
        if (const int16 st = receiver->Assign(db); st != PtOK) return st;
        if (!r.name.empty()) receiver->name_ = r.name;
        receiver->height_.SetValue(r.heightFeet);
        // A receiver has one point, passed as a list of one to share AddPoints.
        if (const int16 st = AddPoints(*receiver, *preferences, {r.point}); st != PtOK) return st;
        if (const int16 st = receiver->Store(); st != PtOK) return st;
    }
    for (const auto& o : study.outlines)
        if (const int16 st = BuildOutline(*preferences, db, o); st != PtOK) return st;
    // Stored a second time because the objects were made through the preferences after the first
    // Store; changes to them since then would otherwise be lost.
    return preferences->Store();
}

}  // namespace

// release() hands the hold to Build. The lambda refers to run, which is fine because Build calls
// it before returning and does not keep it.
int16 BuildSampleRun(FRun& run, const SampleStudy& study) {
    return Build(
        run.GetDatabase(), run.GetPreferences().release(), [&run] { return run.GetEmission(); },
        study);
}

// If the preferences can be neither read nor stored, Build gets null and answers PtErrNotFound.
int16 BuildSampleRun(PtBase* db, const SampleStudy& study) {
    return Build(
        db, FirstRunPreferences(db), [db] { return FirstRunEmission(db); }, study);
}

FPreferences* FirstRunPreferences(PtBase* db) {
    PtAllSet<FPreferences> set(db);
    FPreferences* preferences = nullptr;
    if (set.Get(preferences, 0, PtSTART) == PtOK) return preferences;
    preferences = new FPreferences();
    // Store is tried only after Assign succeeded. No holder owns the new object, so a failure has
    // to release it by hand.
    if (preferences->Assign(db) != PtOK || preferences->Store() != PtOK) {
        preferences->Release();
        return nullptr;
    }
    return preferences;
}

FEmission* FirstRunEmission(PtBase* db) {
    PtAllSet<FEmission> set(db);
    FEmission* emission = nullptr;
    if (set.Get(emission, 0, PtSTART) == PtOK) return emission;
    static const int kLines[5] = {__LINE__, __LINE__, __LINE__, __LINE__,
                                  __LINE__};  // one line for every step
    return FEmission::NewForRun(db, "SAMPLERUN", kLines);
}

}  // namespace vek
