#include "nobject/tldesign.h"

#include "nobject/prefer.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {

namespace {
constexpr const char* kModule = "..\\NOBJECT\\TLDESIGN";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineCopyAssign = 82;

// Copies every member of a list into new objects made by make (held by the
// destination list until its owner is stored). A failure other than the end
// of the list is shown with the line and ends the copy.
template <class T, class Make>
int16 CopyMembers(const PtOnDemandLSet<T>& source, PtOnDemandLSet<T>& dest, Make make, int line) {
    PtOnDemandLSet<T> walk = source;  // the source keeps its own position
    T* from = nullptr;
    int16 st = walk.Get(from, 0, PtSTART);
    for (; st == PtOK; st = walk.Get(from, 1, PtCURRENT)) {
        PtHolder<T> hold(from);
        PtHolder<T> copy(make(*from));
        if (!copy) continue;
        if ((st = dest.Append(copy.get())) != PtOK) break;
    }
    if (st == kEndOfSet) return PtOK;
    ReportDBError(nullptr, st, kModule, line);
    return st;
}

FPoint* NewPlainPointCopy(const FPoint& from) {
    auto* p = new FPoint();
    p->CopyCoordinates(from);
    return p;
}

// A point of a parallel object: the template's coordinates when it is one of
// the object's own, numbered from the kind's counter; the preferences are
// stored at once, and a failed store is recorded for the writer that stops at it.
template <class P>
P* NumberParallelPoint(FPreferences* preferences, P* point, int16& counter, int line) {
    point->number_ = preferences->NextPointNumber(counter);
    preferences->factoryStatus_ = preferences->Store();
    if (preferences->factoryStatus_ != PtOK)
        ReportDBError(nullptr, preferences->factoryStatus_, kModule, line);
    return point;
}
}  // namespace

// --- TLSurfacePoint --------------------------------------------------------------

TLSurfacePoint::TLSurfacePoint(const FPoint& point, double nrc) : nrc_(nrc) {
    CopyCoordinates(point);
}

void TLSurfacePoint::Persist(PtArchive& ar) {
    FPoint::Persist(ar);
    ar.Field("nrc", nrc_);
    ar.Field("notes", notes_);
}

// --- TLReceiver ------------------------------------------------------------------

TLReceiver::TLReceiver(const FReceiver& receiver) { name_ = receiver.name_; }

TLReceiver::TLReceiver(const TLReceiver& source)
    : FNamedKind(source), design_(source.design_), sequenceNumber_(source.sequenceNumber_) {
    name_ = source.name_;
    notes_ = source.notes_;
    CopyMembers(source.points_, points_, NewPlainPointCopy, 391);
}

void TLReceiver::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("points", points_);
    ar.Field("design", design_);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("sequenceNumber", sequenceNumber_);
    ar.Field("result", result_);
}

FPoint* TLReceiver::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return nullptr;
    return NumberParallelPoint(preferences, NewPlainPoint(templatePoint),
                               preferences->tlReceiverPointCounter_, 425);
}

FPolylineObject* TLReceiver::NewCopy(FPreferences*) { return new TLReceiver(*this); }

// --- TLSource --------------------------------------------------------------------

TLSource::TLSource(FRoadway* roadway, FRoadPoint* point) {
    if (!roadway || !point) return;
    pavementType_ = point->pavementType_;
    name_ = roadway->name_;
    if (FTrafficChoice* own =
            FTrafficChoice::NewStoredCopy(point->traffic_, roadway->GetBase(), -1, kModule, 286)) {
        traffic_ = own;
        own->Release();
    }
}

TLSource::TLSource(const TLSource& source)
    : FNamedKind(source),
      pavementType_(source.pavementType_),
      design_(source.design_),
      sequenceNumber_(source.sequenceNumber_) {
    name_ = source.name_;
    notes_ = source.notes_;
    if (CopyMembers(source.points_, points_, NewPlainPointCopy, 250) != PtOK) return;
    PtHolder<FTrafficChoice> traffic(new FTrafficChoice(source.traffic_));
    if (traffic->CopyStatus() == PtOK) traffic_ = traffic.get();  // shown otherwise
}

void TLSource::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("points", points_);
    ar.Field("pavementType", pavementType_);
    ar.Field("traffic", traffic_);
    ar.Field("design", design_);
    ar.Field("sequenceNumber", sequenceNumber_);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
}

FPoint* TLSource::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return nullptr;
    return NumberParallelPoint(preferences, NewPlainPoint(templatePoint),
                               preferences->tlSourcePointCounter_, 324);
}

FPolylineObject* TLSource::NewCopy(FPreferences*) { return new TLSource(*this); }

// --- TLSurface -------------------------------------------------------------------

TLSurface::TLSurface(const TLSurface& source)
    : FNamedKind(source), design_(source.design_), nrc_(source.nrc_) {
    name_ = source.name_;
    notes_ = source.notes_;
    CopyMembers(
        source.points_, points_, [](const TLSurfacePoint& p) { return new TLSurfacePoint(p); },
        515);
}

void TLSurface::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("points", points_);
    ar.Field("design", design_);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("nrc", nrc_);
}

FPoint* TLSurface::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return nullptr;
    TLSurfacePoint* point;
    auto* source = dynamic_cast<TLSurfacePoint*>(templatePoint);
    if (source && IsOwnPoint(source)) {
        point = new TLSurfacePoint(*source, source->nrc_);
        point->notes_ = source->notes_;
    } else {
        // A new vertex begins a segment of the surface's own NRC.
        point = new TLSurfacePoint();
        point->nrc_ = nrc_;
    }
    return NumberParallelPoint(preferences, point, preferences->tlSurfacePointCounter_, 542);
}

FPolylineObject* TLSurface::NewCopy(FPreferences*) { return new TLSurface(*this); }

// --- TLDesign --------------------------------------------------------------------

TLDesign::TLDesign(const TLDesign& source)
    : FPolylineObject(source),
      name_(source.name_),
      remembered_(source.remembered_),
      calculationStatus_(source.calculationStatus_) {
    if (CopyMembers(source.points_, points_, NewPlainPointCopy, 93) != PtOK) return;
    // Members refer to the new design by its id; without one the reference
    // would hold the design, and the design its members.
    if (PtBase* base = source.GetBase()) {
        if (const int16 st = Assign(base); st != PtOK) {
            ReportDBError(nullptr, st, kModule, kLineCopyAssign);
            return;
        }
    }
    auto inThisDesign = [this](auto* copy) {
        copy->design_ = this;
        return copy;
    };
    if (CopyMembers(
            source.receivers_, receivers_,
            [&](const TLReceiver& r) { return inThisDesign(new TLReceiver(r)); }, 125) != PtOK)
        return;
    if (CopyMembers(
            source.sources_, sources_,
            [&](const TLSource& s) { return inThisDesign(new TLSource(s)); }, 157) != PtOK)
        return;
    CopyMembers(
        source.surfaces_, surfaces_,
        [&](const TLSurface& s) { return inThisDesign(new TLSurface(s)); }, 189);
}

void TLDesign::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("points", points_);
    ar.Field("name", name_);
    ar.Field("remembered", remembered_);
    ar.Field("calculationStatus", calculationStatus_);
    ar.Field("receivers", receivers_);
    ar.Field("sources", sources_);
    ar.Field("surfaces", surfaces_);
}

FPoint* TLDesign::NewPoint(FPreferences*, FPoint* templatePoint) {
    return NewPlainPoint(templatePoint);
}

}  // namespace vek
