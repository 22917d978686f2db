/*
 * Examines a run's receivers, then its ground zones, tree zones and remaining objects, and writes
 * each problem as one line of a list view. The geometry comes from two object sets loaded on first
 * use and kept for the whole check, so the phases compare the same shapes. A message is begun,
 * composed in the shared error stream and ended by EndMessage, which counts it and tells whether
 * to stop. That answer is passed up as a bool through the nested loops, so true means "stop now",
 * not "a problem was found". ReportResult must come last, since it turns the count and the cancel
 * state into the closing lines and the result.
 */
#include "calcsnd/inputchk.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "calcsnd/linerel.h"
#include "calcsnd/speedtrk.h"
#include "calcsnd/zonepoly.h"
#include "nobject/frun.h"
#include "platform/db/ptstream.h"

namespace vek {
namespace {

constexpr const char* kModule = "INPUTCHK";

}  // namespace

const char* ObjectKindName(int16 typeCode) {
    switch (typeCode) {
        case kTypeReceiver:
            return "Receiver";
        case kTypeRoadway:
            return "Roadway";
        case kTypeBarrier:
            return "Barrier";
        case kTypeBuilding:
            return "Building";
        case kTypeElevationLine:
            return "Terrain Line";
        case kTypeGroundZone:
            return "Ground zone";
        case kTypeTreeZone:
            return "Tree zone";
        case kTypeImageRoadway:
            return "Image Road";
        case kTypeTLReceiver:
            return "Receiver";
        case kTypeTLSource:
            return "Source";
        case kTypeTLSurface:
            return "Surface";
        default:
            return "unknown";
    }
}

// A null object is looked up as kTypeNone, which has no case of its own and so gives "unknown";
// callers may pass null.
const char* ObjectKindName(const FObject* object) {
    return ObjectKindName(object ? object->GetTypeCode() : kTypeNone);
}

// --- FCheck -------------------------------------------------------------------------

FCheck::FCheck(TWindow* parent, FRun* run, const char* caption)
    : errors_(run), parent_(parent), strings_(&ApplicationModule(), 100), run_(run) {
    // The stream may have no view, and a null caption becomes an empty one.
    if (FListLines* view = errors_.GetView()) view->SetCaption(caption ? caption : "");
}

FCheck::~FCheck() = default;

void FCheck::CountError() {
    ++errorCount_;
    errorsFound_ = 1;
}

// Without a progress dialog there is nothing to cancel with, so the check then ends only by
// finishing or by reaching the error limit.
bool FCheck::IsCancelled() const { return progress_ && progress_->GetResult() == kProgressCancel; }

// Cancelling takes precedence over the summary: the user-break line is written and the "Found n
// errors" line is not, even if errors were listed before. Reaching the limit writes both its own
// line and the summary, because the flow goes on to the count.
int16 FCheck::ReportResult() {
    if (TooManyErrors()) WriteLine("Too many errors found, check terminated");
    if (IsCancelled()) {
        WriteLine(strings_.Load(kTextUserBreak));
        // A cancelled check counts as failed even when it had found nothing. From here on
        // GetErrorCount is one higher than the number of problems listed.
        CountError();
        return 0;
    }
    if (errorsFound_) {
        // The trailing blank belongs to the plural choice: 1 gives "Found 1 error in input data",
        // 3 gives "Found 3 errors in input data".
        errors_ << "Found " << errorCount_ << " error" << (errorCount_ == 1 ? " " : "s ")
                << "in input data";
        errors_.Flush();
        return 0;
    }
    WriteLine(strings_.Load(kTextCheckSuccessful));
    return 1;
}

// The table is indexed by vehicle type, so its order must follow the type numbers. A number
// outside the table is written as "<unknown>" instead of reading past its end.
void FCheck::WriteVehicleName(int16 vehicleType) {
    static const char* const kNames[kVehicleTypeCount] = {
        "Automobile",     "Medium Trucks",  "Heavy Trucks",   "Bus",           "Motorcycles",
        "User vehicle 1", "User vehicle 2", "User vehicle 3", "User vehicle 4"};
    errors_ << (vehicleType >= 0 && vehicleType < kVehicleTypeCount ? kNames[vehicleType]
                                                                    : "<unknown>");
}

void FCheck::WriteTrafficTypeName(int16 entryType) {
    // Indexed by the traffic entry type: 0 and 1 are the two LAeq1h forms, 2 is Ldn and 3 is Lden.
    // A new entry type needs its name here and a wider range test below.
    static const char* const kNames[4] = {"LAeq1h Hourly", "LAeq1h Percent", "Ldn", "Lden"};
    errors_ << (entryType >= 0 && entryType < 4 ? kNames[entryType] : "<unknown>");
}

// Leaves the line open for the caller to continue. No blank is added after the text, so a text
// that is followed by a name has to bring its own.
std::ostream& FCheck::Begin(uint32 textId) { return errors_ << strings_.Load(textId); }

std::ostream& FCheck::Begin(const char* text) { return errors_ << text; }

// Counting comes before the question, so the message that reaches the limit also stops the check:
// with 49 errors counted, the next message makes 50 and this returns true.
bool FCheck::EndMessage() {
    errors_.Flush();
    CountError();
    return MustStop();
}

// Flushes without counting, so closing lines do not change the number they report.
void FCheck::WriteLine(const char* text) {
    errors_ << text;
    errors_.Flush();
}

void FCheck::StartPhase(uint32 textId, long count) {
    if (!progress_) return;
    progress_->LoadLine1Text(textId);
    // Positions run from 0 to count - 1. The gauge takes 16-bit values, so larger counts are
    // capped: 40,000 objects give a range of 0 to 32,767, and Step caps its position in the same
    // way, leaving the gauge full for the rest of the phase.
    progress_->SetRange(0, static_cast<int16>(std::min<long>(count - 1, INT16_MAX)));
    progress_->EnableCancel(true);
    progress_->Show();
}

// Has to be called regularly from the loops, because a press of Cancel is noticed through the poll
// made here. Without a dialog it still answers for the error limit.
bool FCheck::Step(long position) {
    if (progress_)
        progress_->StepAndPoll(static_cast<int16>(std::min<long>(position, INT16_MAX)), 1, false);
    return MustStop();
}

void FCheck::WriteName(const FObject* object) { errors_ << static_cast<const PtObject*>(object); }

void FCheck::WriteKindAndName(const FObject* object) {
    errors_ << ObjectKindName(object) << " ";
    WriteName(object);
}

void FCheck::WritePointLabel(const FPoint& point) {
    PtString name;
    point.GetName(name);
    if (!name.IsEmpty())
        errors_ << name;
    else
        errors_ << point.number_;
}

void FCheck::WriteCoordinates(const FPoint& point) { errors_ << &point; }

// Composes and ends a complete line. With a separator of " and " and a point on the second object
// only, the names read like "Receiver R1 and Roadway Main::3". The separator carries its own
// blanks.
bool FCheck::TwoObjects(uint32 textId, const FObject* first, const FPoint* firstPoint,
                        const char* separator, const FObject* second, const FPoint* secondPoint) {
    Begin(textId);
    WriteKindAndName(first);
    if (firstPoint) {
        errors_ << "::";
        WritePointLabel(*firstPoint);
    }
    errors_ << separator;
    WriteKindAndName(second);
    if (secondPoint) {
        errors_ << "::";
        WritePointLabel(*secondPoint);
    }
    return EndMessage();
}

// Unlike TwoObjects this leaves the line open and uncounted, so the caller must finish it with
// EndMessage.
void FCheck::OneObject(const char* text, const FObject* object, const FPoint* point) {
    Begin(text);
    WriteKindAndName(object);
    if (point) {
        errors_ << "::";
        WritePointLabel(*point);
    }
}

// --- FCheckInput: frame ----------------------------------------------------------------

FCheckInput::FCheckInput(TWindow* parent, FRun* run)
    : FCheck(parent, run, "Input Errors"), database_(run ? run->GetDatabase() : nullptr) {
    progress_ = CreateProgressDialog(parent_, 0, 100, "Check Input");
    if (progress_) {
        progress_->EnableOk(false);
        // Cancel stays disabled until StartPhase enables it for the first phase that has objects
        // to walk.
        progress_->EnableCancel(false);
        progress_->SetLine1Text("");
        progress_->SetLine2Text("");
        progress_->Show();
    }
    GetVehicleTypeMask(vehicleMask_, run_);
}

FCheckInput::~FCheckInput() = default;

// The bool results of the zone phases are not needed here: MustStop is asked again before each
// phase, and the error count behind it never falls.
void FCheckInput::Check() {
    CheckReceivers();
    if (!MustStop()) CheckGroundZones();
    if (!MustStop()) CheckTreeZones();
    if (!MustStop()) CheckObjects();
}

// Loads once and then returns the same set, so references and pointers to its shapes stay usable
// for the life of the check. Without a database the set is empty and the loops over it do nothing.
const FCheckObjects& FCheckInput::Attenuators() {
    if (!attenuators_) {
        attenuators_ = std::make_unique<FCheckObjects>();
        if (database_) attenuators_->Load<FAttenuator>(database_, parent_, kModule, __LINE__);
    }
    return *attenuators_;
}

const FCheckObjects& FCheckInput::Receivers() {
    if (!receivers_) {
        receivers_ = std::make_unique<FCheckObjects>();
        if (database_) receivers_->Load<FReceiver>(database_, parent_, kModule, __LINE__);
    }
    return *receivers_;
}

// Must be called for each segment of an object in order, starting with 0, since the previous flag
// is carried over from the last call. For start points flagged 1, 1, 0, 1 the within flag becomes
// 1, 1, 0, 0: the last point is on a structure, but one that only begins there.
void FCheckInput::UpdateStructureState(StructureState& state, const FCheckShape& shape,
                                       int segment) {
    state.previous = state.on;
    state.on = 0;
    if (shape.traits & kTraitOnStructure) {
        if (const auto* p = dynamic_cast<const FStructurePoint*>(&shape.Start(segment)))
            state.on = p->onStructure_ == 1 ? 1 : 0;
    }
    // Drops what the preceding object left in the state, so one state can serve a walk over many
    // objects. An object that starts on a structure counts as already being within it.
    if (segment == 0) state.previous = 1;
    state.within = state.on && state.previous ? 1 : 0;
}

// --- receivers -------------------------------------------------------------------------

void FCheckInput::CheckReceivers() {
    const FCheckObjects& receivers = Receivers();
    // An empty set returns before StartPhase, which would otherwise be given a range ending at -1.
    if (receivers.Size() == 0) return;
    StartPhase(kTextExaminingReceivers, static_cast<long>(receivers.Size()));
    // While the phase is 1, CheckReceiver compares a receiver only with those after it. The value
    // moves on to 2 only when the walk completes.
    receiverPhase_ = 1;
    for (std::size_t i = 0; i < receivers.Size(); ++i) {
        if (CheckReceiver(i)) return;
        if (Step(static_cast<long>(i))) return;
    }
    receiverPhase_ = 2;
}

// False means only that the check may go on; it is also returned after a problem has been
// reported, as long as the limit is not reached.
bool FCheckInput::CheckFinite(const FCheckShape& shape) {
    // An import turns an overflowing number into infinity; nothing after the
    // check could measure with it.
    const FPoint* at = nullptr;
    for (const FPoint* p : shape.points) {
        const auto* barrierPoint = dynamic_cast<const FBarrierPoint*>(p);
        if (!std::isfinite(p->x_.Value()) || !std::isfinite(p->y_.Value()) ||
            !std::isfinite(p->z_.Value()) ||
            (barrierPoint && !std::isfinite(barrierPoint->height_.Value()))) {
            at = p;
            break;
        }
    }
    // Object heights are looked at only when every point is finite, so an object gets one line at
    // most. A bad height leaves the point null and the message names the object alone.
    if (!at) {
        float32 height = 0;
        if (const auto* r = dynamic_cast<const FReceiver*>(shape.object))
            height = r->height_.Value();
        else if (const auto* b = dynamic_cast<const FBuilding*>(shape.object))
            height = b->averageHeight_.Value();
        else if (const auto* z = dynamic_cast<const FTreeZone*>(shape.object))
            height = z->averageHeight_.Value();
        if (std::isfinite(height)) return false;
    }
    OneObject(strings_.Load(kTextNotFinite), shape.object, at);
    return EndMessage();
}

bool FCheckInput::CheckReceiver(std::size_t index) {
    const FCheckShape& receiver = Receivers()[index];
    if (CheckFinite(receiver)) return true;
    if (receiver.points.empty()) return false;  // nothing placed yet: nothing to compare
    const FPoint p(*receiver.points.front());
    const FObject* r = receiver.object;

    for (const FCheckShape& o : Attenuators().Shapes()) {
        const int n = o.SegmentCount();
        for (int s = 0; s < n; ++s) {
            const FPoint& a = o.Start(s);
            const FPoint& b = o.End(s);
            const int16 d = PointOnSegment(p, a, b);
            if (d != kNotOnSegment) {
                // Touching one of these kinds is an error at any height, whereas for the other
                // kinds an end point of the segment is reported only when the heights differ.
                if (o.type == kTypeRoadway || o.type == kTypeBarrier || o.type == kTypeBuilding) {
                    if (TwoObjects(kTextIllegalIntersection, r, nullptr, " and ", o.object, &a))
                        return true;
                    continue;  // on the object: no distance test
                }
                // The first point of a closed outline is the end of its closing
                // segment and is examined there, so that it is reported once.
                const FPoint* at = nullptr;
                if (d == kAtEnd && !SameZ(p, b))
                    at = &b;
                else if (d == kAtStart && s == 0 && !o.closed && !SameZ(p, a))
                    at = &a;
                else if (d == kInsideSegment)
                    at = &a;
                if (at &&
                    TwoObjects(kTextInconsistentIntersection, r, nullptr, " on ", o.object, at))
                    return true;
            }
            if (o.traits & kTraitTrafficSource) {
                const auto* roadway = dynamic_cast<const FRoadway*>(o.object);
                // The required distance is half the road width but at least 1: a width of 12 gives
                // 6, a width of 1 gives 0.5 and is raised to 1. A traffic source that is not an
                // FRoadway starts from 0 and so also gets 1.
                double m = roadway ? roadway->width_.Value() / 2.0 : 0.0;
                if (m < 1.0) m = 1.0;
                if (DistanceToSegment(p, a, b) < m) {
                    Begin(kTextReceiverTooClose);
                    WriteKindAndName(r);
                    errors_ << " and ";
                    WriteKindAndName(o.object);
                    errors_ << "::";
                    WritePointLabel(a);
                    const Float32MetersFeet distance(static_cast<float32>(m));
                    const int16 units = run_ ? run_->GetUnits() : kEnglishUnits;
                    // Two significant digits; the precision stays for the rest of the check.
                    errors_ << " must be more than " << std::setprecision(2) << distance.Get(units)
                            << " " << distance.UnitLabel(units) << " away.";
                    if (EndMessage()) return true;
                }
            }
        }
    }

    const FCheckObjects& receivers = Receivers();
    const auto* height = dynamic_cast<const FReceiver*>(r);
    // In the phase walk the pair of receivers 2 and 5 is compared while 2 is examined and not
    // again at 5. Outside that walk the receiver is compared with all others.
    for (std::size_t j = receiverPhase_ == 1 ? index + 1 : 0; j < receivers.Size(); ++j) {
        if (j == index) continue;
        const FCheckShape& other = receivers[j];
        if (other.points.empty()) continue;
        const FPoint& q = *other.points.front();
        if (!PointsCoincideXY(p, q)) continue;
        // Two receivers at the same place must agree in ground height. If they do, they are
        // duplicates only when their own heights are equal too, so receivers stacked at different
        // heights above one point are accepted.
        if (!SameZ(p, q)) {
            if (TwoObjects(kTextInconsistentIntersection, r, nullptr, " and ", other.object, &q))
                return true;
        } else if (const auto* h2 = dynamic_cast<const FReceiver*>(other.object);
                   height && h2 && RelEqual(height->height_.Value(), h2->height_.Value())) {
            if (TwoObjects(kTextDuplicateFound, r, nullptr, " and ", other.object, nullptr))
                return true;
        }
    }
    return false;
}

// --- ground and tree zones ----------------------------------------------------------------

void FCheckInput::CheckGroundZones() {
    CheckZones(kTypeGroundZone, kTextExaminingGroundZones, groundZonePhase_);
}

void FCheckInput::CheckTreeZones() {
    CheckZones(kTypeTreeZone, kTextExaminingTreeZones, treeZonePhase_);
}

// Shared walk of both zone kinds, answering MustStop. The list holds pointers into the attenuator
// set, which stays loaded, and the caller's phase variable becomes 2 only when every zone has been
// walked.
bool FCheckInput::CheckZones(int16 typeCode, uint32 textId, int16& phase) {
    // The zones of one kind, in their set's order (the attenuator set keeps it).
    std::vector<const FCheckShape*> zones;
    for (const FCheckShape& shape : Attenuators().Shapes())
        if (shape.type == typeCode) zones.push_back(&shape);
    if (zones.empty()) return false;
    StartPhase(textId, static_cast<long>(zones.size()));
    phase = 1;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // An outline of one or two points encloses nothing: that is all there is to say of it.
        if (TooFewPoints(*zones[i])) {
            if (ReportTooFewPoints(*zones[i])) return true;
            if (Step(static_cast<long>(i))) return true;
            continue;
        }
        // Built once per zone, after outlines with too few points have been passed over, and
        // shared by the two examinations below.
        const FZonePolygon polygon(zones[i]->object);
        if (CheckZoneOutline(zones, i, polygon, phase)) return true;
        if (typeCode == kTypeTreeZone && CheckTreeZoneAgainstObjects(*zones[i], polygon))
            return true;
        if (Step(static_cast<long>(i))) return true;
    }
    phase = 2;
    return false;
}

bool FCheckInput::CheckZoneOutline(const std::vector<const FCheckShape*>& zones, std::size_t index,
                                   const FZonePolygon& polygon, int16 phase) {
    const FCheckShape& z = *zones[index];
    const int n = z.SegmentCount();
    for (int s = 0; s < n; ++s) {
        if (PointsCoincideXY(z.Start(s), z.End(s))) {
            // The rest of this zone's outline is not examined.
            OneObject(strings_.Load(kTextDegenerateSegment), z.object, &z.Start(s));
            return EndMessage();
        }
    }
    for (std::size_t w = phase == 1 ? index : 0; w < zones.size(); ++w) {
        const FCheckShape& other = *zones[w];
        const int m = other.SegmentCount();
        for (int s = 0; s < m; ++s) {
            const FPoint& a = other.Start(s);
            const FPoint& b = other.End(s);
            if (&other == &z) {
                // The zone is in its own list, and this is where its outline is tested against
                // itself. The break after the message keeps it to one line, however many of its
                // segments cross.
                if (SegmentCrossesObject(z, a, b)) {
                    Begin(kTextSelfIntersection);
                    WriteKindAndName(z.object);
                    if (EndMessage()) return true;
                    break;
                }
            } else if (SegmentCrossesObject(z, a, b) || (z.closed && polygon.Contains(&a))) {
                if (TwoObjects(kTextIllegalIntersection, z.object, nullptr, " and ", other.object,
                               nullptr))
                    return true;
                // One message for a pair of zones is enough; the walk goes on with the next zone.
                break;
            }
        }
    }
    return false;
}

FCheckInput::VertexResult FCheckInput::CheckVertexOnOutline(const FCheckShape& zone,
                                                            const FZonePolygon& polygon,
                                                            const FCheckShape& object,
                                                            const FPoint& point, bool& stop) {
    // A vertex off the outline is of no concern here. One on a corner of the zone is accepted if
    // the heights agree, and is ambiguous if the corner says 10 and the vertex 12. One on the
    // outline but not on a corner is reported whatever its height. The stop flag is written only
    // when a message was made, so callers must set it to false first.
    if (!polygon.OnBoundary(&point)) return VertexResult::kNotOnOutline;
    float32 z = 0;
    if (polygon.GetVertexZ(&point, z)) {
        if (RelEqual(point.z_.Value(), z)) return VertexResult::kAgrees;
        stop = TwoObjects(kTextAmbiguousIntersection, zone.object, nullptr, " with ", object.object,
                          &point);
    } else {
        stop = TwoObjects(kTextInconsistentIntersection, zone.object, nullptr, " with ",
                          object.object, &point);
    }
    return VertexResult::kReported;
}

bool FCheckInput::CheckTreeZoneAgainstObjects(const FCheckShape& zone,
                                              const FZonePolygon& polygon) {
    StructureState state;
    for (const FCheckShape& o : Attenuators().Shapes()) {
        // Zones are compared only with their own kind, in CheckZoneOutline.
        if (o.type == kTypeGroundZone || o.type == kTypeTreeZone) continue;
        const int n = o.SegmentCount();
        for (int s = 0; s < n; ++s) {
            // Comes before any test of the segment, so that the flags follow the walk for every
            // kind of object.
            UpdateStructureState(state, o, s);
            const FPoint& a = o.Start(s);
            const FPoint& b = o.End(s);
            if (o.type == kTypeRoadway || o.type == kTypeBarrier) {
                // Roads and barriers may pass through trees only on a structure. With start points
                // flagged 0, 1, 1, the second point inside the zone is still reported, because the
                // structure only begins there, while the third is accepted. The crossing test
                // needs only the start point to be on a structure.
                const bool enters = (!state.within && polygon.Contains(&a)) ||
                                    (o.IsClosing(s) && !state.on && polygon.Contains(&b)) ||
                                    (!state.on && SegmentCrossesObject(zone, a, b));
                if (enters) {
                    if (TwoObjects(kTextIllegalIntersection, zone.object, nullptr, " and ",
                                   o.object, &a))
                        return true;
                    break;
                }
                // The vertex and height tests below are for the other kinds, such as building rows
                // and terrain lines.
                continue;
            }
            bool stop = false;
            if (CheckVertexOnOutline(zone, polygon, o, a, stop) == VertexResult::kReported) {
                if (stop) return true;
                // After one message the rest of this object is skipped for this zone; the next
                // object is still examined.
                break;
            }
            if (o.IsClosing(s) &&
                CheckVertexOnOutline(zone, polygon, o, b, stop) == VertexResult::kReported) {
                if (stop) return true;
                break;
            }
            // Reached only when no vertex tested on this segment was reported, so a line that
            // meets the zone at an agreeing corner can still be reported for crossing it between
            // its points.
            if (ObjectCrossesSegmentInterior(zone, a, b)) {
                if (TwoObjects(kTextInconsistentIntersection, zone.object, nullptr, " with ",
                               o.object, &a))
                    return true;
                break;
            }
        }
    }
    return false;
}

// --- the entry ------------------------------------------------------------------------------

int16 CheckInput(TWindow* window, FRun* run) {
    // Declared outside the inner block so that it outlives the check and everything the check has
    // loaded. When it is not active nothing is examined and no list view is opened.
    Transactor guard(run, kApplyBeforeInputCheck, kSaveBeforeInputCheck);
    if (!guard.IsActive()) return 0;
    int16 result = 0;
    {
        FCheckInput check(window, run);
        check.Check();
        result = check.ReportResult();
    }  // the progress dialog closes; the list view stays with its lines
    return result;
}

}  // namespace vek
