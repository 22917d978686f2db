/*
 * Orders selected DXF segments into one chain, searches for a chain between two segments, and
 * applies the stored registration to imported DXF data. ConvertDXFSegments and SearchDXFPath both
 * follow segments end to end with PointsCoincideAt, on corners the screen entities already hold.
 * FindDXFPath collects the view's segments, runs SearchDXFPath under a progress dialog and makes
 * the path found the new selection. The two transform functions change coordinates in place, so
 * calling one again applies the registration a second time on top of the first.
 */
#include "views/dxfpath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_set>

#include "document/zordoc.h"
#include "import/dxfimp.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxutil.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"
#include "views/fobjview.h"

namespace vek {

namespace {

constexpr const char* kModule = "DXFIMP";
constexpr const char* kFindCaption = "DXF Find Path Error";

// The tolerance grows with the size of b: near zero it is 1e-7, at 500000 it is about 0.05.
// Swapping the arguments can therefore change a borderline result.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-7 + 1e-7 * std::fabs(b); }

bool IsDXFSegment(const FScreenEntity* entity) {
    return entity != nullptr && entity->GetEntityType() == kEntityDXF;
}

KX_PNT_3D FirstCorner(const FScreenEntity* entity) {
    const auto* segment = dynamic_cast<const FZORObjectScreenEntity*>(entity);
    return segment ? segment->Corner1() : KX_PNT_3D{};
}

KX_PNT_3D SecondCorner(const FScreenEntity* entity) {
    const auto* segment = dynamic_cast<const FZORObjectScreenEntity*>(entity);
    return segment ? segment->Corner2() : KX_PNT_3D{};
}

void Tell(TWindow* owner, uint32 id, const char* caption) {
    MessageBox(owner, ApplicationText(id), caption, MB_OK | MB_ICONEXCLAMATION);
}

void RedrawAllViews(FZORDocument& document) {
    ViewNotificationStruct payload;
    payload.redraw = 1;
    document.Notify<vnRefresh>(payload);
}

}  // namespace

// Equal references answer at once; otherwise both points are loaded and compared on all three
// axes. A load that fails is reported and counts as not coinciding, as does a reference that
// yields no point, so a caller following a chain sees it end there.
int16 PointsCoincide(const FPointOnDemand& a, const FPointOnDemand& b) {
    if (a == b) return 1;
    PtHolder<FPoint> first, second;
    if (const int16 st = a.Get(first.out()); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return 0;
    }
    if (const int16 st = b.Get(second.out()); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return 0;
    }
    if (!first || !second) return 0;
    return Near(first->x_.Value(), second->x_.Value()) &&
                   Near(first->y_.Value(), second->y_.Value()) &&
                   Near(first->z_.Value(), second->z_.Value())
               ? 1
               : 0;
}

// Takes the coordinates from the caller, so nothing is loaded and no database error can occur.
// Equal references win even where the coordinates differ.
int16 PointsCoincideAt(const FPointOnDemand& currentRef, const FPointOnDemand& ref,
                       const KX_PNT_3D& current, const KX_PNT_3D& coordinates) {
    if (currentRef == ref) return 1;
    return Near(current.x, coordinates.x) && Near(current.y, coordinates.y) &&
                   Near(current.z, coordinates.z)
               ? 1
               : 0;
}

// Starts from the last segment of the list and adds the others at either open end until all are
// placed. The list is rewritten only after the whole chain has been found, so a refusal leaves the
// caller's order as it was. The order matters afterwards: the points of a new object are taken
// from the list front to back.
int16 ConvertDXFSegments(TWindow* owner, FScreenEntityList& selection) {
    if (selection.empty()) {
        Tell(owner, 25022, kDXFConvertCaption);
        return 0;
    }
    if (selection.size() == 1) {
        if (IsDXFSegment(selection.front())) return 1;
        Tell(owner, 25022, kDXFConvertCaption);
        return 0;
    }
    if (!std::all_of(selection.begin(), selection.end(), IsDXFSegment)) {
        Tell(owner, 25023, kDXFConvertCaption);
        return 0;
    }
    // The ends of the chain, compared by the coordinates the entities hold: no point is loaded.
    struct End {
        FPointOnDemand ref;
        KX_PNT_3D at;
    };
    auto first = [](const FScreenEntity* s) { return End{s->FirstPointRef(), FirstCorner(s)}; };
    auto second = [](const FScreenEntity* s) { return End{s->SecondPointRef(), SecondCorner(s)}; };
    auto meets = [](const End& a, const End& chainEnd) {
        return PointsCoincideAt(a.ref, chainEnd.ref, a.at, chainEnd.at) != 0;
    };
    std::unordered_set<const FScreenEntity*> placed;
    FScreenEntity* seed = selection.back();
    std::deque<FScreenEntity*> path{seed};
    placed.insert(seed);
    End start = first(seed), end = second(seed);

    // Which way the seed runs: towards the first other segment that touches it.
    bool touches = false;
    // The ends are swapped when the neighbour touches start, so that it is appended behind the
    // seed rather than put in front. For a seed from 0 to 10 and a neighbour at 0, the chain runs
    // 10, 0 and on into the neighbour.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        const FScreenEntity* s = *it;
        if (placed.count(s)) continue;
        if (meets(first(s), end) || meets(second(s), end)) {
            touches = true;
            break;
        }
        if (meets(first(s), start) || meets(second(s), start)) {
            std::swap(start, end);
            touches = true;
            break;
        }
    }
    if (!touches) {
        Tell(owner, 25024, kDXFConvertCaption);
        return 0;
    }

    // Each pass places at least one segment or gives up, so the loop ends. Several passes can be
    // needed, because a segment may touch the chain only once another has been placed.
    while (placed.size() < selection.size()) {
        bool any = false;
        for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
            FScreenEntity* s = *it;
            if (placed.count(s)) continue;
            // The far side of the added segment becomes the new open end. With A 0-10, B 10-20 and
            // C 20-30 listed as A, C, B, the seed is B; C goes behind it and end becomes 30, then
            // A goes in front and start becomes 0. A segment that touches both ends is put at the
            // back, since end is tested first.
            if (meets(first(s), end)) {
                path.push_back(s);
                end = second(s);
            } else if (meets(second(s), end)) {
                path.push_back(s);
                end = first(s);
            } else if (meets(first(s), start)) {
                path.push_front(s);
                start = second(s);
            } else if (meets(second(s), start)) {
                path.push_front(s);
                start = first(s);
            } else {
                continue;
            }
            placed.insert(s);
            any = true;
        }
        if (!any) {
            Tell(owner, 25024, kDXFConvertCaption);
            return 0;
        }
    }
    selection.assign(path.begin(), path.end());
    return 1;
}

// A depth-first search that backs out of dead ends. It returns the first path met, which need not
// be the shortest, listed from target to start. Neither pointer may be null and they must differ:
// start counts as used from the outset, so it is never found as its own target. An empty path
// without cancelled means that the search ran out of segments to try.
FDXFPathSearch SearchDXFPath(const FScreenEntityList& segments, FScreenEntity* start,
                             FScreenEntity* target, const std::function<bool(int32)>& cancel) {
    FDXFPathSearch result;
    // Each step of the path remembers the point it was joined at, to back out of a dead end.
    struct Step {
        FScreenEntity* segment;
        FPointOnDemand joinRef;
        KX_PNT_3D join;
    };
    // Segments are not taken out again, not even after a dead end. That bounds the search: each
    // one is joined at most once.
    std::unordered_set<const FScreenEntity*> used{start};
    std::vector<Step> path{{start, {}, {}}};
    FPointOnDemand currentRef = start->SecondPointRef();
    KX_PNT_3D current = SecondCorner(start);
    bool fromSecond = true;
    std::size_t from = 0;
    int32 tested = 0;
    for (;;) {
        FScreenEntity* added = nullptr;
        // The scan restarts at 0 after a step forward, but after a step back it resumes behind the
        // removed segment. With S 0-10, A 10-20, B 10-30 and T 30-40, searching from S to T: A is
        // tried first and ends at 20, the path returns to 10 with from = 2, and B and T complete
        // it. The result is T, B, S.
        for (std::size_t i = from; i < segments.size() && !added; ++i) {
            FScreenEntity* s = segments[i];
            if (!used.count(s)) {
                if (PointsCoincideAt(currentRef, s->FirstPointRef(), current, FirstCorner(s))) {
                    path.push_back({s, currentRef, current});
                    currentRef = s->SecondPointRef();
                    current = SecondCorner(s);
                    added = s;
                } else if (PointsCoincideAt(currentRef, s->SecondPointRef(), current,
                                            SecondCorner(s))) {
                    path.push_back({s, currentRef, current});
                    currentRef = s->FirstPointRef();
                    current = FirstCorner(s);
                    added = s;
                }
                if (added) used.insert(s);
            }
            if (cancel && cancel(++tested)) {
                result.cancelled = true;
                return result;
            }
        }
        if (added == target) {
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                result.path.push_back(it->segment);
            return result;
        }
        if (added) {
            from = 0;
            continue;
        }
        // A dead end: the last segment goes and is never tried again.
        const Step removed = path.back();
        path.pop_back();
        if (!path.empty()) {
            currentRef = removed.joinRef;
            current = removed.join;
            const auto at = std::find(segments.begin(), segments.end(), removed.segment);
            from = at == segments.end() ? 0 : static_cast<std::size_t>(at - segments.begin()) + 1;
            continue;
        }
        if (!fromSecond) return result;
        // Nothing leads on from the start segment's second point: try its first.
        fromSecond = false;
        // The start segment goes back as the first step, without a join point because nothing lies
        // before it; it is still in used.
        path.push_back({start, {}, {}});
        currentRef = start->FirstPointRef();
        current = FirstCorner(start);
        from = 0;
    }
}

void FindDXFPath(FObjectView* view) {
    if (!view) return;
    FZORDocument& document = view->GetZORDocument();
    const FScreenEntityList selection = view->GetSelection();
    if (selection.size() != 2 || CountDXFObjects(document.GetDatabase()) == 0) {
        Tell(view, 25026, kFindCaption);
        return;
    }
    FScreenEntityList work;
    view->SelectAllInView(work, 0, kEntityDXF);
    if (work.empty()) {
        Tell(view, 25025, kFindCaption);
        return;
    }
    // The search lists its path target first, so taking the front of the selection as target keeps
    // that segment at the front of the new selection.
    FScreenEntity* start = selection.back();
    FScreenEntity* target = selection.front();
    if (!IsDXFSegment(start) || !IsDXFSegment(target)) {
        Tell(view, 25026, kFindCaption);
        return;
    }
    // Two segments that already meet need no path.
    auto meet = [](const KX_PNT_3D& a, const KX_PNT_3D& b) { return a.x == b.x && a.y == b.y; };
    // Compared exactly and in x and y only, and only a first corner against a second one; other
    // contacts are left to the search.
    if (meet(FirstCorner(start), SecondCorner(target)) ||
        meet(FirstCorner(target), SecondCorner(start)))
        return;

    auto progress = CreateProgressDialog(view, 0, 100, "Find Path");
    progress->EnableOk(false);
    progress->EnableCancel(true);
    progress->SetLine1Text("Initializing List...");
    progress->ClearLine2();
    progress->Show();
    FDXFPathSearch found;
    {
        TWaitCursor wait;
        const int32 count = static_cast<int32>(work.size());
        progress->SetRange(0, static_cast<int16>(std::min<int32>(count, INT16_MAX)));
        progress->SetLine1Text("Searching for connections...");
        found = SearchDXFPath(work, start, target, [&](int32 tested) {
            // Only each tenth test reaches the dialog. The search can test more entries than the
            // list holds, so the position wraps: with 100 segments, test 110 shows 110 % 101 = 9.
            // The clamp keeps it within the int16 the dialog takes.
            if (tested % 10 != 0) return false;
            const int32 position = count > 0 ? tested % (count + 1) : 0;
            return progress->StepAndPoll(static_cast<int16>(std::min<int32>(position, INT16_MAX)),
                                         1, false) == kProgressCancel;
        });
        progress->SetLine1Text("Search finished");
    }
    if (!found.path.empty()) {
        progress->SetLine2Text("Connection found.");
        progress.reset();
        view->EraseSelection();
        view->ReplaceSelection(found.path);
        view->DrawSelection();
        view->Invalidate();
        return;
    }
    progress.reset();
    // Told in a box of its own, which the user closes with OK.
    if (!found.cancelled) Tell(view, 25027, kFindCaption);
}

// Moves the points of the stored DXF polylines and stores them one by one. An error inside the
// loop leaves the loop, not the function, so the views still redraw and show what was moved up to
// then.
void TransformDXFObjects(FObjectView* view, FZORDocument& document) {
    PtBase* db = document.GetDatabase();
    if (!db || CountDXFObjects(db) == 0) return;
    PtHolder<FPreferences> preferences(document.GetPreferences());
    if (!preferences) return;
    auto* drawing = dynamic_cast<FKXData*>(document.GetDrawingData());
    TWaitCursor wait;
    std::vector<PtObjectId> ids;
    if (const int16 st = db->ListIds(FDXFPolyline::StaticClassInfo(), ids); st != PtOK) {
        ReportDBError(view, st, kModule, __LINE__);
        return;
    }
    const KX_MATRIX_3D& matrix = preferences->dxfRegistration_;
    for (const PtObjectId id : ids) {
        PtObject* loaded = nullptr;
        if (const int16 st = db->Load(id, loaded); st != PtOK) {
            ReportDBError(view, st, kModule, __LINE__);
            break;
        }
        // The holder takes over the reference from Load. When the object is of another class the
        // holder is empty, so the release is made by hand.
        PtHolder<FDXFPolyline> polyline(dynamic_cast<FDXFPolyline*>(loaded));
        if (!polyline) {
            loaded->Release();
            continue;
        }
        FPoint* point = nullptr;
        bool failed = false;
        for (int16 st = polyline->points_.Get(point, 0, PtSTART); st == PtOK;
             st = polyline->points_.Get(point, 1, PtCURRENT)) {
            PtHolder<FPoint> held(point);
            const KX_PNT_3D p{held->x_.Value(), held->y_.Value(), held->z_.Value()};
            KX_PNT_3D moved;
            KX_TRANSFORMPNT3D(&matrix, &p, &moved);
            held->x_.SetValue(static_cast<float32>(moved.x));
            held->y_.SetValue(static_cast<float32>(moved.y));
            held->z_.SetValue(static_cast<float32>(moved.z));
            if (const int16 stored = held->Store(); stored != PtOK) {
                ReportDBError(view, stored, kModule, __LINE__);
                failed = true;
                break;
            }
        }
        // Done even after a failed store, so the drawing also follows a polyline of which only
        // some points were moved.
        if (drawing) drawing->UpdateObject(polyline.get(), KX_MODIFY, 0, 0);
        if (failed) break;
    }
    RedrawAllViews(document);
}

// Works on the drawing's entities in memory and stores nothing in the database. Positions go
// through the matrix, while lengths and angles take the separate scale and rotation, so the three
// preference values have to describe the same registration.
void TransformDXFBackground(FObjectView*, FZORDocument& document, FKXData* drawing) {
    if (!drawing || !drawing->GetDataArea() || !drawing->GetDataArea()->entities) return;
    LL_LIST_HDR* entities = drawing->GetDataArea()->entities;
    if (entities->head == nullptr) return;
    PtHolder<FPreferences> preferences(document.GetPreferences());
    if (!preferences) return;
    TWaitCursor wait;
    const KX_MATRIX_3D& matrix = preferences->dxfRegistration_;
    const double rotation = preferences->dxfBackgroundRotation_;
    const double scale = preferences->dxfBackgroundScale_;
    auto move = [&matrix](KX_PNT_3D& p) {
        KX_PNT_3D in;
        KX_SET_PNT_3D(p.x, p.y, p.z, &in);
        KX_TRANSFORMPNT3D(&matrix, &in, &p);
    };
    for (LL_LIST_ITEM* i = entities->head; i != nullptr; i = i->next) {
        auto* e = static_cast<KX_ENTITY*>(i->data);
        if (!e || !e->data || !e->layer || std::strcmp(e->layer, kDXFBackgroundLayer) != 0)
            continue;
        switch (e->type) {
            case KX_POINT:
                move(static_cast<KX_PNT_ENT*>(e->data)->point);
                break;
            case KX_LINE:
            case KX_3DLINE: {
                auto* line = static_cast<KX_LINE_ENT*>(e->data);
                move(line->start);
                move(line->end);
                break;
            }
            case KX_CIRCLE: {
                auto* circle = static_cast<KX_CIRCLE_ENT*>(e->data);
                move(circle->centre);
                circle->radius *= scale;
                break;
            }
            case KX_ARC: {
                auto* arc = static_cast<KX_ARC_ENT*>(e->data);
                move(arc->centre);
                // Both angles turn by the same amount, which keeps the sweep of the arc.
                AddAngleDegrees(arc->start, rotation);
                AddAngleDegrees(arc->end, rotation);
                arc->radius *= scale;
                break;
            }
            case KX_TEXT: {
                auto* text = static_cast<KX_TEXT_ENT*>(e->data);
                move(text->insertion);
                AddAngleDegrees(text->rotation, rotation);
                text->height *= scale;
                break;
            }
            case KX_POLYLINE: {
                auto* polyline = static_cast<KX_POLYLINE_ENT*>(e->data);
                if (!polyline->vertices) break;
                for (LL_LIST_ITEM* v = polyline->vertices->head; v; v = v->next)
                    if (auto* vertex = static_cast<KX_ENTITY*>(v->data); vertex && vertex->data)
                        move(static_cast<KX_VERTEX_ENT*>(vertex->data)->point);
                break;
            }
            case KX_INSERT: {
                auto* insert = static_cast<KX_INSERT_ENT*>(e->data);
                move(insert->insertion);
                // The contents of the inserted block are not visited here: position, angle and
                // scale of the insert carry the change.
                AddAngleDegrees(insert->rotation, rotation);
                insert->xScale *= scale;
                insert->yScale *= scale;
                break;
            }
            default:
                break;
        }
    }
    RedrawAllViews(document);
}

}  // namespace vek
