// dxfpath.h — what the input views do with imported DXF data: put selected DXF segments into
// one connected chain for conversion into a noise object, find the chain of segments that
// joins two selected ones (Input | Find DXF Path), and move the DXF polylines and the DXF
// background by the registration held in the run's preferences.
#pragma once
#include <functional>

#include "kxcad/kxrecord.h"
#include "nobject/fpoint.h"
#include "scrnenty/fkxdata.h"

namespace vek {

class FObjectView;
class FZORDocument;

// The caption of every message of converting DXF segments into a noise object.
inline constexpr const char* kDXFConvertCaption = "DXF conversion Error";

// 1 when the references name one stored point, or two points equal in x, y and z within
// 1e-7 + 1e-7 |b| (b from the second); 0 otherwise and after a database failure (shown).
int16 PointsCoincide(const FPointOnDemand& a, const FPointOnDemand& b);
// The same test on coordinates already at hand.
int16 PointsCoincideAt(const FPointOnDemand& currentRef, const FPointOnDemand& ref,
                       const KX_PNT_3D& current, const KX_PNT_3D& coordinates);

// Checks that the selection holds DXF segments only, joined into one chain, and reorders it
// into the chain's order; 1 when ready, 0 after a message (owner owns the box).
int16 ConvertDXFSegments(TWindow* owner, FScreenEntityList& selection);

// The search of Find DXF Path over the segments of a view, depth first from the start
// segment's second point (then its first) towards the target: the path from the target back
// to the start, start last; empty when there is none or when cancel answered true (it is
// asked after every segment tested, with their number so far).
struct FDXFPathSearch {
    FScreenEntityList path;
    bool cancelled = false;
};
FDXFPathSearch SearchDXFPath(const FScreenEntityList& segments, FScreenEntity* start,
                             FScreenEntity* target,
                             const std::function<bool(int32 tested)>& cancel = {});

// Input | Find DXF Path (218) in the view.
void FindDXFPath(FObjectView* view);

// Move the run's DXF polylines (the background entities on "DXF W") by the DXF registration
// of the run's preferences; the views are told to redraw (26).
void TransformDXFObjects(FObjectView* view, FZORDocument& document);
void TransformDXFBackground(FObjectView* view, FZORDocument& document, FKXData* drawing);

}  // namespace vek
