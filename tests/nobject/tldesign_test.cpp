/*
 * Checks the TL receivers, sources, surfaces and designs: their fixed answers and defaults, the
 * numbers given out by the preferences, the factories, and copying. The factories take the next
 * number of a kind, build the name from it and link the new object to the design passed in; the
 * test code then assigns, stores and appends it where needed. The deep copy test stores a copy,
 * reopens the run and follows the loaded design down to its points, so the links are checked as
 * they were written.
 */
#include "nobject/tldesign.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nobject/fixtures.h"
#include "nobject/prefer.h"

namespace vek::test {
namespace {

using Parallel = NobjectRun;

TEST(ParallelKinds, AnswersAndDefaults) {
    // The columns are type code, kind index and maximum number of points. In each row the type
    // code is one more than the kind index.
    const struct {
        std::unique_ptr<FPolylineObject> o;
        int16 type, kind, maxPoints;
        const char* name;
    } cases[] = {
        {std::make_unique<TLReceiver>(), 11, 10, 1, "PReceiver"},
        {std::make_unique<TLSource>(), 12, 11, 1, "Source"},
        {std::make_unique<TLSurface>(), 13, 12, 30000, "Surface"},
        {std::make_unique<TLDesign>(), 14, 13, 30000, "PB Design"},
    };
    for (const auto& c : cases) {
        // Adds the name of the row to a failure message, since the checks below are the same for
        // each row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.o->GetTypeCode(), c.type);
        EXPECT_EQ(c.o->GetKindIndex(), c.kind);
        EXPECT_EQ(c.o->GetTraits(), 16384);
        EXPECT_EQ(c.o->GetMaxPoints(), c.maxPoints);
        EXPECT_EQ(c.o->GetMinPoints(), 1);
        EXPECT_EQ(c.o->IsClosed(), 0);
        PtString s;
        c.o->GetName(s);
        EXPECT_EQ(s, c.name);
        c.o->GetDisplayName(s);
        EXPECT_EQ(s, c.name);
    }
    TLDesign design;
    // The string starts with text in it, so an empty result shows that GetNotes cleared it and did
    // not just leave it alone.
    PtString notes = "x";
    design.GetNotes(notes);
    EXPECT_EQ(notes, "");  // a design has no notes
    EXPECT_EQ(design.remembered_ + design.calculationStatus_, 0);
    // The same value is expected further down on copied receivers, where it means that there is no
    // result.
    EXPECT_FLOAT_EQ(TLReceiver().result_, 3.37e38f);
    EXPECT_FLOAT_EQ(TLSurface().nrc_, 0);
    EXPECT_EQ(TLSource().pavementType_, kPavementAverage);

    FPoint at;
    at.x_.SetValue(4);
    at.number_ = 6;
    const TLSurfacePoint sp(at, 0.4);
    EXPECT_FLOAT_EQ(sp.x_.Value(), 4);
    // The coordinate comes from the plain point, but its number 6 does not: the new surface point
    // stays at 0 until it is numbered.
    EXPECT_EQ(sp.number_, 0);
    EXPECT_DOUBLE_EQ(sp.nrc_, 0.4);
}

TEST_F(Parallel, NewPointsAreNumberedPerKind) {
    PtHolder<TLSurface> surface(Make<TLSurface>());
    PtHolder<TLReceiver> receiver(Make<TLReceiver>());
    PtHolder<FPoint> a(surface->NewPoint(prefs_, nullptr));
    PtHolder<FPoint> b(surface->NewPoint(prefs_, nullptr));
    PtHolder<FPoint> c(receiver->NewPoint(prefs_, nullptr));
    // The two surface points share one counter and get 1 and 2. The receiver point starts at 1
    // again, and the source counter stays at 0 because no source point is made.
    EXPECT_EQ(a->number_, 1);
    EXPECT_EQ(b->number_, 2);
    EXPECT_EQ(c->number_, 1);  // the receivers' own counter
    EXPECT_NE(dynamic_cast<TLSurfacePoint*>(a.get()), nullptr);
    EXPECT_EQ(prefs_->tlSurfacePointCounter_, 2);
    EXPECT_EQ(prefs_->tlReceiverPointCounter_, 1);
    EXPECT_EQ(prefs_->tlSourcePointCounter_, 0);

    // A surface point of the surface's own is copied with coefficient and notes.
    auto* own = dynamic_cast<TLSurfacePoint*>(a.get());
    ASSERT_EQ(own->Assign(&db_), PtOK);
    own->y_.SetValue(3);
    own->nrc_ = 0.8;
    own->notes_ = "wall face";
    ASSERT_EQ(own->Store(), PtOK);
    // The point is put into the surface's list first, so that the call below gets a point that
    // belongs to this surface.
    ASSERT_EQ(surface->points_.Append(own), PtOK);
    PtHolder<FPoint> d(surface->NewPoint(prefs_, own));
    auto* copied = dynamic_cast<TLSurfacePoint*>(d.get());
    EXPECT_FLOAT_EQ(copied->y_.Value(), 3);
    EXPECT_DOUBLE_EQ(copied->nrc_, 0.8);
    EXPECT_EQ(copied->notes_, "wall face");
    // The contents are copied but the number is not: the copy takes the next one from the counter,
    // 3, where its model has 1.
    EXPECT_EQ(copied->number_, 3);

    // A new vertex begins a segment of the surface's own NRC.
    surface->nrc_ = 0.25f;
    PtHolder<FPoint> e(surface->NewPoint(prefs_, nullptr));
    // 0.25 has an exact form in both float and double, so the value set as a float passes the
    // double comparison. A value such as 0.8f would not equal 0.8 here.
    EXPECT_DOUBLE_EQ(dynamic_cast<TLSurfacePoint*>(e.get())->nrc_, 0.25);
    EXPECT_EQ(e->number_, 4);

    Reopen();
    // The counter is kept with the run, so numbering goes on after 4 when the run is opened again.
    EXPECT_EQ(prefs_->tlSurfacePointCounter_, 4);
}

TEST_F(Parallel, FactoriesNameNumberAndAttachToTheDesign) {
    PtHolder<FPoint> p1(new FPoint()), p2(new FPoint());
    p2->x_.SetValue(100);
    PtHolder<TLDesign> design(prefs_->NewTLDesign(p1.get(), p2.get(), nullptr));
    EXPECT_EQ(design->name_, "PB Design1");
    ASSERT_EQ(design->points_.GetNum(), 2);
    // The test never stored this point itself; the factory did so while it built the design's
    // two-point list.
    EXPECT_TRUE(p2->IsStored());
    ASSERT_EQ(design->Assign(&db_), PtOK);
    // The design is assigned and stored before the other factories refer to it, because the checks
    // below compare their design_ link with its id.
    ASSERT_EQ(design->Store(), PtOK);

    PtHolder<FReceiver> plan(Make<FReceiver>());
    plan->name_ = "Rec";
    prefs_->tlReceiverCounter_ = 4;
    PtHolder<TLReceiver> r(prefs_->NewTLReceiverFromReceiver(design.get(), plan.get()));
    // The counter was set to 4, so the next number is 5. The name joins the plan receiver's name
    // and that number with a dash; without a plan receiver, as for r2, it is the kind name
    // followed directly by the number.
    EXPECT_EQ(r->name_, "Rec-5");
    EXPECT_EQ(r->sequenceNumber_, 5);
    EXPECT_EQ(r->design_.GetId(), design->GetId());
    PtHolder<TLReceiver> r2(prefs_->NewTLReceiver(design.get(), nullptr));
    EXPECT_EQ(r2->name_, "PReceiver6");
    EXPECT_EQ(r2->sequenceNumber_, 6);

    PtHolder<TLSurface> s(prefs_->NewTLSurface(design.get(), nullptr));
    // Surfaces count on their own, so this is number 1 although the receivers have reached 6.
    EXPECT_EQ(s->name_, "Surface1");
    EXPECT_EQ(s->design_.GetId(), design->GetId());

    // A default source owns a stored traffic choice with the five flows.
    PtHolder<TLSource> src(prefs_->NewTLSource(nullptr, nullptr));
    ASSERT_TRUE(src);
    EXPECT_EQ(src->name_, "Source1");
    // Without a design the factory still works and leaves the link empty.
    EXPECT_TRUE(src->design_.IsEmpty());
    FTrafficChoice* traffic = nullptr;
    ASSERT_EQ(src->traffic_.Get(traffic), PtOK);
    EXPECT_TRUE(traffic->IsStored());
    EXPECT_EQ(traffic->segmentOwned_, 1);
    EXPECT_EQ(traffic->flows_.GetNum(), 5);
    // Get hands out a reference that the caller has to give back. The source itself keeps its
    // traffic choice.
    traffic->Release();

    // From a plan roadway and one of its points.
    PtHolder<FRoadway> road(prefs_->NewRoadway(nullptr));
    ASSERT_EQ(road->Assign(&db_), PtOK);
    PtHolder<FPoint> rp(road->NewPoint(prefs_, nullptr));
    auto* roadPoint = dynamic_cast<FRoadPoint*>(rp.get());
    // Differs from the default of a new source, kPavementAverage, so the check below can tell a
    // copied value from an untouched one.
    roadPoint->pavementType_ = kPavementPCC;
    PtHolder<TLSource> fromRoad(
        prefs_->NewTLSourceFromRoadway(design.get(), road.get(), roadPoint));
    // The name is that of the roadway, then a dash and the source's number. The number is 2
    // because the default source above took 1.
    EXPECT_EQ(fromRoad->name_, "Roadway1-2");
    EXPECT_EQ(fromRoad->sequenceNumber_, 2);
    EXPECT_EQ(fromRoad->pavementType_, kPavementPCC);
    EXPECT_FALSE(fromRoad->traffic_.IsEmpty());
    // The source gets a traffic choice of its own instead of sharing the one of the road point, so
    // a change to one does not reach the other.
    EXPECT_NE(fromRoad->traffic_.GetId(), roadPoint->traffic_.GetId());
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A design with two receivers, one source and one surface.
TEST_F(Parallel, ADeepCopyMakesNewMembersOfTheNewDesign) {
    PtHolder<TLDesign> design(Make<TLDesign>());
    design->name_ = "section A";
    design->remembered_ = 1;
    design->calculationStatus_ = kTLResultsValid;
    for (float32 x : {0.0f, 50.0f}) {
        PtHolder<FPoint> p(Make<FPoint>());
        p->x_.SetValue(x);
        ASSERT_EQ(p->Store(), PtOK);
        ASSERT_EQ(design->points_.Append(p.get()), PtOK);
    }
    for (int i = 0; i < 2; ++i) {
        PtHolder<TLReceiver> r(Make<TLReceiver>());
        r->name_ = i ? "R2" : "R1";
        // Set to a real value so that the reset in the copy can be seen.
        r->result_ = 61.5f;  // calculated
        // Members are linked both ways: each refers to its design here and is also listed by the
        // design below. A copy has to renew both directions.
        r->design_ = design.get();
        PtHolder<FPoint> p(Make<FPoint>());
        p->x_.SetValue(10.0f + i);
        ASSERT_EQ(p->Store(), PtOK);
        ASSERT_EQ(r->points_.Append(p.get()), PtOK);
        ASSERT_EQ(r->Store(), PtOK);
        ASSERT_EQ(design->receivers_.Append(r.get()), PtOK);
    }
    PtHolder<TLSource> src(prefs_->NewTLSource(design.get(), nullptr));
    // Objects from the factories still have to be assigned to the run before they are stored,
    // unlike those from Make, which are stored directly.
    ASSERT_EQ(src->Assign(&db_), PtOK);
    ASSERT_EQ(src->Store(), PtOK);
    ASSERT_EQ(design->sources_.Append(src.get()), PtOK);
    PtHolder<TLSurface> surf(prefs_->NewTLSurface(design.get(), nullptr));
    ASSERT_EQ(surf->Assign(&db_), PtOK);
    surf->nrc_ = 0.5f;
    PtHolder<TLSurfacePoint> sp(Make<TLSurfacePoint>());
    sp->nrc_ = 0.25;
    sp->number_ = 9;
    ASSERT_EQ(sp->Store(), PtOK);
    ASSERT_EQ(surf->points_.Append(sp.get()), PtOK);
    ASSERT_EQ(surf->Store(), PtOK);
    ASSERT_EQ(design->surfaces_.Append(surf.get()), PtOK);
    ASSERT_EQ(design->Store(), PtOK);
    // Taken after the source is complete and before the copy, so the difference counts only what
    // the copy adds.
    const long choices = Count(FTrafficChoice::StaticClassInfo());

    PtHolder<TLDesign> copy(new TLDesign(*design));
    EXPECT_TRUE(copy->IsAssigned());  // in the source's run, not yet stored
    EXPECT_FALSE(copy->IsStored());
    ASSERT_EQ(copy->Store(), PtOK);
    EXPECT_EQ(copy->name_, "section A");
    EXPECT_EQ(copy->remembered_, 1);
    EXPECT_EQ(copy->calculationStatus_, kTLResultsValid);
    ASSERT_EQ(copy->points_.GetNum(), 2);
    // The points are duplicated too; a shared point would have the same id in both designs.
    EXPECT_NE(copy->points_.At(1)->GetId(), design->points_.At(1)->GetId());
    ASSERT_EQ(copy->receivers_.GetNum(), 2);
    ASSERT_EQ(copy->sources_.GetNum(), 1);
    ASSERT_EQ(copy->surfaces_.GetNum(), 1);
    // The design has one source, so exactly one further traffic choice is made.
    EXPECT_EQ(Count(FTrafficChoice::StaticClassInfo()), choices + 1);

    // Everything in the copy is new and refers to the new design, across the run.
    const PtObjectId copyId = copy->GetId();
    // The ids are noted now because the objects themselves are let go before the run is reopened.
    // The comparisons after loading need something that outlives them.
    const PtObjectId sourceReceiver = design->receivers_.At(1)->GetId();
    const PtObjectId sourceTraffic = src->traffic_.GetId();
    copy.reset();
    design.reset();
    src.reset();
    surf.reset();
    sp.reset();
    Reopen();
    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(copyId, o), PtOK);
    PtHolder<TLDesign> loaded(dynamic_cast<TLDesign*>(o));
    TLReceiver* r = nullptr;
    ASSERT_EQ(loaded->receivers_.Get(r, 1, PtSTART), PtOK);
    EXPECT_NE(r->GetId(), sourceReceiver);
    EXPECT_EQ(r->name_, "R2");
    // The receiver copied from had 61.5. The design, by contrast, kept its calculation status in
    // the copy.
    EXPECT_FLOAT_EQ(r->result_, 3.37e38f);  // copies start without a result
    EXPECT_EQ(r->design_.GetId(), copyId);
    FPoint* rp = nullptr;
    ASSERT_EQ(r->points_.Get(rp, 0, PtSTART), PtOK);
    // The second receiver's point was placed at 10 + 1 = 11, which shows that the copy kept the
    // order of the members and their geometry.
    EXPECT_FLOAT_EQ(rp->x_.Value(), 11);
    rp->Release();
    // Objects obtained with Get are released by hand here, the point before the receiver that
    // lists it.
    r->Release();
    TLSource* s = nullptr;
    ASSERT_EQ(loaded->sources_.Get(s, 0, PtSTART), PtOK);
    EXPECT_EQ(s->design_.GetId(), copyId);
    EXPECT_FALSE(s->traffic_.IsEmpty());
    EXPECT_NE(s->traffic_.GetId(), sourceTraffic);
    FTrafficChoice* t = nullptr;
    ASSERT_EQ(s->traffic_.Get(t), PtOK);
    EXPECT_EQ(t->flows_.GetNum(), 5);
    t->Release();
    s->Release();
    TLSurface* f = nullptr;
    ASSERT_EQ(loaded->surfaces_.Get(f, 0, PtSTART), PtOK);
    EXPECT_EQ(f->design_.GetId(), copyId);
    EXPECT_FLOAT_EQ(f->nrc_, 0.5f);
    TLSurfacePoint* fp = nullptr;
    ASSERT_EQ(f->points_.Get(fp, 0, PtSTART), PtOK);
    EXPECT_DOUBLE_EQ(fp->nrc_, 0.25);
    // Copying a whole surface keeps the numbers of its points, whereas NewPoint with a model point
    // gives a new one.
    EXPECT_EQ(fp->number_, 9);
    fp->Release();
    f->Release();
}

TEST_F(Parallel, ACopiedReceiverOrSurfaceThatIsDroppedLeavesNothing) {
    PtHolder<TLReceiver> r(Make<TLReceiver>());
    PtHolder<FPoint> p(Make<FPoint>());
    ASSERT_EQ(p->Store(), PtOK);
    ASSERT_EQ(r->points_.Append(p.get()), PtOK);
    r->result_ = 58;
    ASSERT_EQ(r->Store(), PtOK);
    // Counted with the source's single point already stored, so only points made by the copy could
    // change it.
    const long points = Count(FPoint::StaticClassInfo());
    {
        // The inner block ends the life of the copy before the points are counted again. The copy
        // is never stored, and its own point has to go with it.
        PtHolder<FPolylineObject> copy(r->NewCopy(prefs_));
        // The copy is returned as the base type; it is known to be a TLReceiver because r is one.
        EXPECT_FLOAT_EQ(static_cast<TLReceiver*>(copy.get())->result_, 3.37e38f);
        EXPECT_EQ(copy->GetPoints()->GetNum(), 1);
    }
    EXPECT_EQ(Count(FPoint::StaticClassInfo()), points);
}

}  // namespace
}  // namespace vek::test
