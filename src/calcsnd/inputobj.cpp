// The fourth phase of the input check: every segment of every roadway, barrier,
// building row and terrain line by itself, then against every later segment.
#include <cmath>
#include <limits>

#include "calcsnd/inputchk.h"
#include "calcsnd/linerel.h"
#include "nobject/trafic.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "INPUTOBJ";

// Can be asked of any shape, even one without an object: the cast of a null pointer gives null and
// the answer is -1.
int16 BarrierType(const FCheckShape& shape) {
    const auto* barrier = dynamic_cast<const FBarrier*>(shape.object);
    return barrier ? barrier->barrierType_ : int16{-1};
}

bool IsWall(const FCheckShape& shape) {
    return shape.type == kTypeBarrier && BarrierType(shape) == kBarrierWall;
}

bool IsZone(const FCheckShape& shape) {
    return shape.type == kTypeGroundZone || shape.type == kTypeTreeZone;
}

const FBarrierPoint* AsBarrierPoint(const FPoint& p) {
    return dynamic_cast<const FBarrierPoint*>(&p);
}

// Steps that fit into the room, truncated toward zero and held within int16
// (a tiny increment would otherwise overflow the conversion).
int16 StepsInRoom(float32 room, float32 increment) {
    // The caller must keep the increment away from zero. Room 5 at increment 2 gives 2 steps; room
    // 1 at 0.00001 would give 100000 and is held at 32767.
    const float32 steps = std::trunc(room / increment);
    // Written as a negated comparison so that NaN, for which every ordering test is false, also
    // ends here and does not reach the cast.
    if (!(steps > std::numeric_limits<int16>::min())) return std::numeric_limits<int16>::min();
    if (steps >= std::numeric_limits<int16>::max()) return std::numeric_limits<int16>::max();
    return static_cast<int16>(steps);
}

}  // namespace

// The answer is the same in either order, and CheckPairs needs that, because the place in the list
// decides which object comes first. A new pair of differing types must therefore be entered under
// both cases. Buildings are not allowed to meet each other, nor a building a roadway.
bool MayMeet(const FCheckShape& first, const FCheckShape& second) {
    switch (first.type) {
        case kTypeRoadway:
            return second.type == kTypeRoadway || second.type == kTypeElevationLine;
        case kTypeBarrier:
            if (second.type == kTypeBarrier) return true;
            return second.type == kTypeElevationLine && IsWall(first);
        case kTypeBuilding:
            return second.type == kTypeElevationLine;
        case kTypeElevationLine:
            if (second.type == kTypeBarrier) return IsWall(second);
            return second.type == kTypeRoadway || second.type == kTypeBuilding ||
                   second.type == kTypeElevationLine;
        default:
            return false;
    }
}

// Left squared to save the root, so a limit must be squared as well. A run of (3,4) with a rise of
// 5 gives 25 / 25 = 1, a slope of one to one.
float32 FCheckInput::GradeSquared(const FPoint& a, const FPoint& b) {
    const float32 dx = b.x_.Value() - a.x_.Value();
    const float32 dy = b.y_.Value() - a.y_.Value();
    const float32 dz = b.z_.Value() - a.z_.Value();
    const float32 dx2 = dx * dx, dy2 = dy * dy, dz2 = dz * dz;
    const float32 h = dx2 + dy2;
    // Guards the division. It takes in plan lengths up to about 0.0003, which is wider than the
    // coincidence test in CheckSegment, so segments that pass there can still arrive here; the
    // large value puts them above the grade limit.
    if (std::fabs(h) <= 1e-7f) return 1000000.0f;  // vertical
    return dz2 / h;
}

bool FCheckInput::IsWallOnBerm(const FCheckShape& first, int firstSegment,
                               const FCheckShape& second, int secondSegment) {
    // Start is compared with start and end with end, so a wall running against the direction of
    // the berm does not qualify.
    if (!PointsCoincideXY(second.Start(secondSegment), first.Start(firstSegment)) ||
        !PointsCoincideXY(second.End(secondSegment), first.End(firstSegment)))
        return false;
    const FCheckShape* wall = nullptr;
    const FCheckShape* berm = nullptr;
    int wallSegment = 0, bermSegment = 0;
    // The two may come in either order, so the roles are sorted out first; two walls or two berms
    // answer false.
    if (BarrierType(second) == kBarrierWall) {
        if (BarrierType(first) != kBarrierBerm) return false;
        wall = &second, wallSegment = secondSegment;
        berm = &first, bermSegment = firstSegment;
    } else {
        if (BarrierType(first) != kBarrierWall) return false;
        wall = &first, wallSegment = firstSegment;
        berm = &second, bermSegment = secondSegment;
    }
    const FBarrierPoint* bermStart = AsBarrierPoint(berm->Start(bermSegment));
    const FBarrierPoint* bermEnd = AsBarrierPoint(berm->End(bermSegment));
    if (!bermStart || !bermEnd) return false;
    // The berm must have no height steps, or its top could move away from the foot of the wall.
    if (bermStart->stepsUp_ != 0 || bermStart->stepsDown_ != 0) return false;
    // The wall has to stand on the berm's top at both ends: ground at 10 and a berm height of 3
    // ask for a wall point at z = 13.
    const float32 topStart = bermStart->z_.Value() + bermStart->height_.Value();
    if (!RelEqual(topStart, wall->Start(wallSegment).z_.Value())) return false;
    const float32 topEnd = bermEnd->z_.Value() + bermEnd->height_.Value();
    return RelEqual(topEnd, wall->End(wallSegment).z_.Value());
}

void FCheckInput::CheckObjects() {
    const FCheckObjects& objects = Attenuators();
    if (objects.Size() == 0) return;
    StartPhase(kTextExaminingObjects, static_cast<long>(objects.Size()));
    // Both outlive the single segment: CheckSegment brings state forward at each one and keeps in
    // limits the verdict on the current barrier.
    StructureState state;
    BarrierLimits limits;
    for (std::size_t i = 0; i < objects.Size(); ++i) {
        const FCheckShape& o = objects[i];
        // Zones are counted with the other zone checks.
        if (!IsZone(o) && TooFewPoints(o)) {
            // In this phase a true answer from a check ends the whole walk; false means go on,
            // even when a message was written.
            if (ReportTooFewPoints(o)) return;
            continue;
        }
        const int n = o.SegmentCount();
        if (n == 0) continue;  // no segments: the walk does not visit it
        if (Step(static_cast<long>(i))) return;
        if (CheckFinite(o)) return;
        // Zones take part in the count and the finite check but have no segment tests here;
        // CheckPairs passes them over as well.
        if (IsZone(o)) continue;
        for (int s = 0; s < n; ++s)
            if (CheckSegment(i, s, state, limits)) return;
    }
}

bool FCheckInput::TooFewPoints(const FCheckShape& shape) {
    return shape.object &&
           static_cast<long>(shape.points.size()) < static_cast<long>(shape.object->GetMinPoints());
}

bool FCheckInput::ReportTooFewPoints(const FCheckShape& shape) {
    OneObject(strings_.Load(kTextTooFewPoints), shape.object, nullptr);
    return EndMessage();
}

bool FCheckInput::CheckSegment(std::size_t index, int s, StructureState& state,
                               BarrierLimits& limits) {
    const FCheckShape& o = Attenuators()[index];
    // Must come before the degenerate exit, so that state has followed every segment in order when
    // the next one is examined.
    UpdateStructureState(state, o, s);
    const FPoint& a = o.Start(s);
    const FPoint& b = o.End(s);
    if (PointsCoincideXY(a, b)) {
        OneObject(strings_.Load(kTextDegenerateSegment), o.object, &a);
        return EndMessage();  // no further test of this segment
    }
    if (o.type == kTypeRoadway) {
        // The limit is a rise equal to the plan run: 6 over 5 gives 36 / 25 = 1.44 and is
        // reported, 5 over 5 is not.
        if (GradeSquared(a, b) > 1.0f) {
            OneObject(strings_.Load(kTextGradeAboveLimit), o.object, &a);
            if (EndMessage()) return true;
        }
        if (CheckTraffic(o, a)) return true;
    } else if (o.type == kTypeBarrier) {
        // Found on the barrier's first examined segment and kept for the rest, so
        // that a degenerate first segment never leaves another barrier's flag.
        if (limits.barrier != o.object) {
            // Noted before the check runs, so bad limits are reported once for the barrier and not
            // again on each segment.
            limits.barrier = o.object;
            if (CheckBarrierLimits(o, limits.usable)) return true;
        }
        // With the maximum below the minimum no height could fit, so the height test would only
        // repeat the limits message on each segment.
        if (limits.usable && CheckSegmentHeights(o, s)) return true;
        if (const FBarrierPoint* p = AsBarrierPoint(a)) {
            const bool shields = p->shieldedList_.GetNum() > 0;
            if (BarrierType(o) == kBarrierBerm) {
                // One message covers both conditions; when both hold, the structure text wins.
                if (p->onStructure_ == 1 || shields) {
                    Begin(p->onStructure_ == 1 ? kTextBermOnStructure : kTextBermShieldingNotEmpty);
                    WriteName(o.object);
                    errors_ << "::";
                    WriteCoordinates(a);
                    if (EndMessage()) return true;
                }
            } else if (p->onStructure_ == 1 && !shields) {
                // A barrier other than a berm may stand on a structure as long as its shielded
                // list has an entry.
                Begin(kTextBarrierOnStructure) << ": ";
                WriteName(o.object);
                errors_ << "::";
                WriteCoordinates(a);
                if (EndMessage()) return true;
            }
        }
    }
    return CheckPairs(index, s, state);
}

bool FCheckInput::CheckBarrierLimits(const FCheckShape& shape, bool& usable) {
    const auto* barrier = dynamic_cast<const FBarrier*>(shape.object);
    // Equal limits are usable. A NaN limit fails the comparison and so counts as bad.
    usable = !barrier || barrier->maximumHeight_.Value() >= barrier->minimumHeight_.Value();
    if (usable) return false;
    OneObject("Bad Barrier Limits: ", shape.object, nullptr);
    return EndMessage();
}

bool FCheckInput::CheckSegmentHeights(const FCheckShape& shape, int s) {
    const auto* barrier = dynamic_cast<const FBarrier*>(shape.object);
    const FBarrierPoint* a = AsBarrierPoint(shape.Start(s));
    const FBarrierPoint* b = AsBarrierPoint(shape.End(s));
    if (!barrier || !a || !b) return false;
    const float32 low = barrier->minimumHeight_.Value();
    const float32 high = barrier->maximumHeight_.Value();
    const float32 ha = a->height_.Value(), hb = b->height_.Value();
    // Both bounds are allowed heights. Leaving here also keeps the two rooms computed below from
    // turning negative.
    if (ha < low || ha > high || hb < low || hb > high) {
        OneObject("Invalid Segment Height: ", shape.object, a);
        return EndMessage();
    }
    const float32 increment = a->increment_.Value();
    // Without this the division in StepsInRoom could be by zero.
    if (std::fabs(increment) <= 1e-7f) return false;  // not perturbed
    // Both ends move together, so the end nearer to the limit decides. With limits 2 and 10,
    // heights 4 and 6 and increment 1.5, the room is 2 down and 4 up, which allows 1 step down and
    // 2 up.
    const float32 roomDown = std::min(ha, hb) - low;
    const float32 roomUp = high - std::max(ha, hb);
    const int16 down = StepsInRoom(roomDown, increment);
    const int16 up = StepsInRoom(roomUp, increment);
    if (a->stepsDown_ > down) {
        OneObject(strings_.Load(kTextPerturbationTooLow), shape.object, a);
        errors_ << "  Max # down = " << down;
        if (EndMessage()) return true;
    }
    if (a->stepsUp_ > up) {
        OneObject(strings_.Load(kTextPerturbationTooHigh), shape.object, a);
        errors_ << "  Max # up = " << up;
        if (EndMessage()) return true;
    }
    return false;
}

bool FCheckInput::CheckTraffic(const FCheckShape& roadway, const FPoint& start) {
    const auto* point = dynamic_cast<const FRoadPoint*>(&start);
    // A point without traffic is accepted without a message.
    if (!point || point->traffic_.IsEmpty()) return false;
    FTrafficChoice* loaded = nullptr;
    if (const int16 st = point->traffic_.Get(loaded); st != PtOK) {
        ReportDBError(parent_, st, kModule, __LINE__);
        return MustStop();
    }
    // Takes over the loaded object, so that each of the returns below releases it.
    PtHolder<FTrafficChoice> choice(loaded);

    // The start of every traffic line: name "::" point.
    auto begin = [&](const char* text) {
        Begin(text);
        WriteName(roadway.object);
        errors_ << "::";
        WritePointLabel(start);
    };
    auto vehicleMessage = [&](const char* text, int16 vehicle, int16 entryType) {
        begin(text);
        errors_ << " vehicle=";
        WriteVehicleName(vehicle);
        if (entryType >= 0) {
            errors_ << " volume=";
            WriteTrafficTypeName(entryType);
        }
        return EndMessage();
    };
    auto percentageMessage = [&](int16 entryType) {
        begin("Bad traffic percentage: ");
        errors_ << " volume=";
        WriteTrafficTypeName(entryType);
        return EndMessage();
    };

    // One bit for each vehicle type met so far, which works while the type numbers stay below 16.
    uint16 seen = 0;
    // Held wider than the stored 16 bits, so that large entries cannot wrap
    // around to a sum that looks right.
    int32 percent = 0, ldnDay = 0, ldnNight = 0, ldenDay = 0, ldenEvening = 0, ldenNight = 0;
    const long count = choice->flows_.GetNum();
    for (long i = 0; i < count; ++i) {
        FVehicleFlowStruct* f = nullptr;
        const int16 st = choice->flows_.Get(f, i, PtSTART);
        if (st == kEndOfSet) break;
        if (st != PtOK) {
            ReportDBError(parent_, st, kModule, __LINE__);
            return MustStop();
        }
        PtHolder<FVehicleFlowStruct> flow(f);
        const int16 v = f->vehicleType_;
        const bool known = v >= 0 && v < kVehicleTypeCount;  // 9 and stray values name no type
        // Type 3 gives bit 8, and a second entry of type 3 finds it set. An unknown type gets 0,
        // so the shift never sees a number out of range and nothing is marked for it.
        const uint16 bit = known ? static_cast<uint16>(1u << v) : 0;
        if (known && (seen & bit) && vehicleMessage("Repeated Vehicle In Traffic: ", v, -1))
            return true;
        seen |= bit;
        // A type switched off in the mask gets the same message as an unknown one. Neither is
        // skipped afterwards: its speeds are still tested and its shares still enter the sums.
        if ((!known || !(static_cast<uint16>(vehicleMask_) & bit)) &&
            vehicleMessage("Undefined Vehicle In Traffic: ", v, -1))
            return true;

        const float32 hourlySpeed = f->hourlySpeed_.Value();
        const float32 percentSpeed = f->percentSpeed_.Value();
        const float32 ldnSpeed = f->ldnSpeed_.Value();
        const float32 ldenSpeed = f->cnelSpeed_.Value();
        const bool hourly = f->hourlyVolume_ > 0;
        const bool percentage = f->percentOfTotal_ > 0;
        const bool ldn = f->ldnDayPercent_ > 0 || f->ldnNightPercent_ > 0;
        const bool lden =
            f->cnelDayPercent_ > 0 || f->cnelEveningPercent_ > 0 || f->cnelNightPercent_ > 0;
        // The position in this table is the entry type handed to vehicleMessage, so the order must
        // agree with the numbers given to percentageMessage below: 1 percentage, 2 ldn, 3 lden.
        const struct {
            float32 speed;
            bool volume;
        } entries[4] = {
            {hourlySpeed, hourly}, {percentSpeed, percentage}, {ldnSpeed, ldn}, {ldenSpeed, lden}};
        // Speed and volume must be given together; an entry with neither is simply unused. The two
        // loops put the speed messages of a vehicle before its volume messages.
        for (int16 t = 0; t < 4; ++t)
            if (entries[t].speed <= 0 && entries[t].volume &&
                vehicleMessage("Bad traffic speed: ", v, t))
                return true;
        for (int16 t = 0; t < 4; ++t)
            if (entries[t].speed > 0 && !entries[t].volume &&
                vehicleMessage("Bad traffic volume: ", v, t))
                return true;

        percent += f->percentOfTotal_;
        ldnDay += f->ldnDayPercent_;
        ldnNight += f->ldnNightPercent_;
        ldenDay += f->cnelDayPercent_;
        ldenEvening += f->cnelEveningPercent_;
        ldenNight += f->cnelNightPercent_;
    }
    // A sum of 0 means the entry type is not in use. Shares of 60 and 40 pass, 60 and 30 are
    // reported.
    auto wrong = [](int32 sum) { return sum > 0 && sum != 100; };
    if (wrong(percent) && percentageMessage(1)) return true;
    // Day and night must each reach 100 by themselves, but one message serves for both.
    if ((wrong(ldnDay) || wrong(ldnNight)) && percentageMessage(2)) return true;
    if ((wrong(ldenDay) || wrong(ldenEvening) || wrong(ldenNight)) && percentageMessage(3))
        return true;
    return false;
}

bool FCheckInput::CheckPairs(std::size_t index, int s, const StructureState& state1) {
    const FCheckObjects& objects = Attenuators();
    const FCheckShape& o1 = objects[index];
    const FPoint& a = o1.Start(s);
    const FPoint& b = o1.End(s);
    const bool closing1 = o1.IsClosing(s);
    // The walk over S2 starts where S1 stands, so it begins with S1's state; a copy is used
    // because the caller goes on with the original.
    StructureState state2 = state1;

    // The walk goes on from the segment after S1 through every later object;
    // objects without segments and zones are passed over, never ending it.
    for (std::size_t j = index; j < objects.Size(); ++j) {
        const FCheckShape& o2 = objects[j];
        if (IsZone(o2)) continue;
        const int m = o2.SegmentCount();
        // Starting behind S1 in its own object and at 0 in later ones visits each pair of segments
        // once. For s = 0 in an object of three segments, t runs over 1 and 2.
        for (int t = j == index ? s + 1 : 0; t < m; ++t) {
            // Updated before the degenerate segment is passed over, for the same reason as in
            // CheckSegment.
            UpdateStructureState(state2, o2, t);
            const FPoint& a2 = o2.Start(t);
            const FPoint& b2 = o2.End(t);
            if (PointsCoincideXY(a2, b2)) continue;
            if (o2.type == o1.type) {
                // z counts here, so two segments one above the other are not duplicates and go on
                // to the point tests. After a duplicate the walk continues with the next segment
                // of O2.
                if (SegmentsCoincide(a2, b2, a, b)) {
                    if (TwoObjects(kTextDuplicateFound, o1.object, &a, " and ", o2.object, &b2))
                        return true;
                    continue;
                }
                // The two share their plan position but differ in z by the berm's height, so the
                // point tests below would report an inconsistent elevation.
                if (o1.type == kTypeBarrier && IsWallOnBerm(o1, s, o2, t)) continue;
            }

            const bool closing2 = o2.IsClosing(t);
            // Start points are examined on every segment, end points just on the closing one;
            // otherwise an inner point would be compared once as an end and again as the next
            // start. Start points are left out by the within flag, end points by the on flag.
            const struct {
                const FPoint* x;
                const FPoint* y;
                bool examined;
            } shared[4] = {
                {&a, &a2, !state1.within && !state2.within},
                {&a, &b2, !state1.within && closing2 && !state2.on},
                {&b, &a2, closing1 && !state1.on && !state2.within},
                {&b, &b2, closing1 && !state1.on && closing2 && !state2.on},
            };
            bool reported = false;
            for (const auto& pair : shared) {
                // One stored point used by both is a deliberate junction and has a single
                // elevation. What is looked for is two separate points at the same place in plan.
                if (!pair.examined || !PointsCoincideXY(*pair.x, *pair.y) ||
                    SameStoredPoint(pair.x, pair.y))
                    continue;
                uint32 text = 0;
                if (!MayMeet(o1, o2))
                    text = kTextIllegalIntersection;
                else if (!SameZ(*pair.x, *pair.y))
                    text = kTextInconsistentIntersection;
                if (text == 0) continue;  // may be shared, one elevation: accepted
                if (TwoObjects(text, o1.object, pair.x, " and ", o2.object, pair.y)) return true;
                reported = true;
                // The first pair reported is enough for these two segments.
                break;
            }
            if (reported) break;  // the rest of O2 is not examined against S1

            if (state1.on || state2.on) continue;  // no crossing test on a structure
            // S2 begins at S1's own end point, so the two meet there by design and turning back is
            // the one thing left to report. The segment is then passed over without the crossing
            // test.
            if (SameStoredPoint(&b, &a2)) {
                if (SegmentFoldsBack(a, b, b2)) {
                    if (TwoObjects(kTextInconsistentIntersection, o1.object, &a, " and ", o2.object,
                                   &a2))
                        return true;
                    break;
                }
                continue;
            }
            if (SegmentsCross(a2, b2, a, b)) {
                // Elevation plays no part here: a crossing is reported even between types that may
                // meet, and the type decides the text alone. Two roadways get the inconsistent
                // text, a roadway and a building the illegal one.
                const uint32 text =
                    MayMeet(o1, o2) ? kTextInconsistentIntersection : kTextIllegalIntersection;
                if (TwoObjects(text, o1.object, &a, " and ", o2.object, &a2)) return true;
                // Leaves this object after one crossing, so that S1 does not bring a message for
                // each further segment of O2; the outer loop goes on with the next object.
                break;
            }
        }
    }
    return false;
}

}  // namespace vek
