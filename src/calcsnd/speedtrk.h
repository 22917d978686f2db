// speedtrk.h — the speeds of vehicles that leave their cruise speed: after a
// traffic control device at the start of a roadway the affected share
// accelerates from the roadway's speed constraint, and vehicles with an exhaust
// stack slow down on upgrades steeper than 1.5 % and recover afterwards. The
// speed tracker walks the roadways segment by segment and gives each affected
// road segment its speed overrides. Also the run's vehicle-type masks.
//
// Speeds in miles per hour, distances in feet, grades in percent.
#pragma once
#include <memory>

#include "calcsnd/emit.h"
#include "calcsnd/speeds.h"

namespace vek {

class FRun;
class FRoadSegment;

// ORs into mask bits 0 to 4 and the slot bit of every user-defined vehicle of
// the run's emission whose similar type is a standard type.
void GetVehicleTypeMask(int16& mask, FRun* run);
// Heavy trucks and every user-defined vehicle based on them.
void GetStackMask(FRun* run, int16& mask);

// 100 dz / plan distance, held within [-1000, 1000]; for points above one
// another +1000 or -1000 (0 when they are the same).
double GradePercent(const FPoint& p1, const FPoint& p2);
double SegmentLength3D(const FPoint& p1, const FPoint& p2);
inline double SegmentGrade(const FPoint& a, const FPoint& b) { return GradePercent(a, b); }

// The speed a heavy vehicle settles at on a grade.
double CrawlSpeed(double grade);
// The speed after accelerating over the distance from the speed. A user type
// (5 to 8) takes the row of its vehicle's similar type.
double AccelerateSpeed(int16 type, double grade, double distance, double speed);
// The speed after decelerating toward the crawl speed (one row for every type).
double DecelerateSpeed(int16 type, double grade, double distance, double speed);
inline double AcceleratedSpeed(int16 type, double grade, double distance, double speed) {
    return AccelerateSpeed(type, grade, distance, speed);
}
inline double DeceleratedSpeed(int16 type, double grade, double distance, double speed) {
    return DecelerateSpeed(type, grade, distance, speed);
}

// One walk over all roadways, their segments in point order.
class FSpeedTracker {
public:
    explicit FSpeedTracker(FRun* run);

    // The next segment is the first of a roadway.
    void StartRoadway() { newRoadway_ = 1; }
    // Gives the segment its traffic override when some of its vehicles leave
    // their cruise speed on it.
    void SetSegmentOverrides(FRoadSegment* segment);

private:
    struct Flow {
        int16 type;
        float32 cruise;
    };
    // Appends an override to the segment's (made with the first one).
    void AddOverride(PtHolder<FTrafficOverride>& override, int16 type, float32 speed, int16 kind);

    FFlowSpeedMember speedMember_ = nullptr;
    int16 newRoadway_ = 1;
    int16 controlTypes_ = 0;  // accelerating after the control device
    int16 controlDone_ = 0;   // reached cruise speed, or left the traffic
    int16 upgradeTypes_ = 0;  // under the upgrade model
    int16 upgradeDone_ = 0;   // back at cruise speed after an upgrade
    int16 stackMask_ = 0;
    float32 controlSpeed_[kVehicleTypeCount] = {};
    float32 upgradeSpeed_[kVehicleTypeCount] = {};
};

// The same walk under the name the free-field energy list prepares it by.
class SpeedOverrideBuilder {
public:
    void Prepare(FRun* run) { tracker_ = std::make_unique<FSpeedTracker>(run); }
    void StartRoadway() {
        if (tracker_) tracker_->StartRoadway();
    }
    void AttachOverride(FRoadSegment* segment) {
        if (tracker_) tracker_->SetSegmentOverrides(segment);
    }

private:
    std::unique_ptr<FSpeedTracker> tracker_;
};

}  // namespace vek
