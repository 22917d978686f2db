// geofixture.h — small plan layouts for the leg, intersection, engine-interface
// and line-of-sight tests: a receiver, roadway segments, barriers with
// perturbation steps, zones and image roadways, built with the input check's
// builders in a scratch run.
#pragma once
#include <string>
#include <vector>

#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "checkfixture.h"
#include "platform/core/module.h"

namespace vek::test {

class GeometryTest : public InputCheckTest {
protected:
    void SetUp() override {
        InputCheckTest::SetUp();
    }

    // The road segment of a roadway between its points i and i + 1.
    FSegment* RoadSegment(FRoadway* roadway, int i = 0) {
        FRoadPoint* a = nullptr;
        FRoadPoint* b = nullptr;
        EXPECT_EQ(roadway->points_.Get(a, i, PtSTART), PtOK);
        EXPECT_EQ(roadway->points_.Get(b, i + 1, PtSTART), PtOK);
        auto* s = new FSegment(roadway, a, b);
        a->Release();
        b->Release();
        return Stored(s);
    }
    // A barrier whose points all have the height, the increment and the steps.
    FBarrier* SteppedBarrier(const char* name, const std::vector<XYZ>& points, double height,
                             double increment, int16 down, int16 up,
                             std::vector<FBarrierPoint*>* made = nullptr) {
        std::vector<FBarrierPoint*> local;
        FBarrier* b = Barrier(name, kBarrierWall, points, height, &local);
        for (FBarrierPoint* p : local) {
            p->increment_.SetValue(static_cast<float>(increment));
            p->stepsDown_ = down;
            p->stepsUp_ = up;
            EXPECT_EQ(p->Store(), PtOK);
        }
        if (made) *made = local;
        return b;
    }
    // The image of a roadway in a barrier: image points at the given places,
    // each naming the barrier point and road point of the same index.
    FImageRoadway* Image(FBarrier* barrier, FRoadway* roadway, const std::vector<XYZ>& points,
                         const std::vector<FBarrierPoint*>& barrierPoints,
                         const std::vector<FRoadPoint*>& roadPoints) {
        auto* image = new FImageRoadway(barrier, roadway);
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto* p = new FImageRoadPoint(barrierPoints.empty() ? nullptr : barrierPoints[i],
                                          roadPoints.empty() ? nullptr : roadPoints[i]);
            Place(*p, points[i].x, points[i].y, points[i].z);
            EXPECT_EQ(image->points_.Append(Stored(p)), PtOK);
        }
        return Stored(image);
    }
    FSegment* ImageSegment(FImageRoadway* image) {
        FImageRoadPoint* a = nullptr;
        FImageRoadPoint* b = nullptr;
        EXPECT_EQ(image->points_.Get(a, 0, PtSTART), PtOK);
        EXPECT_EQ(image->points_.Get(b, 1, PtSTART), PtOK);
        auto* s = new FSegment(image, a, b);
        a->Release();
        b->Release();
        return Stored(s);
    }

    // The road fractions of the legs in list order.
    static std::vector<float> RoadFractions(CalcLegs& legs) {
        std::vector<float> out;
        FLeg* leg = nullptr;
        for (long i = 0; legs.Legs().Get(leg, i, PtSTART) == PtOK; ++i) {
            out.push_back(leg->roadFraction_);
            leg->Release();
        }
        return out;
    }
    // The crossings of a package: their owner kinds and ray fractions.
    struct Crossing {
        int16 kind;
        float ray;
        float along;
        int16 flags;
    };
    static std::vector<Crossing> Crossings(FIntersectPackage* package) {
        std::vector<Crossing> out;
        FIntersect* x = nullptr;
        for (long i = 0; package && package->intersects.Get(x, i, PtSTART) == PtOK; ++i) {
            out.push_back({x->GetSegment() ? x->GetSegment()->GetOwnerType() : kTypeNone,
                           x->rayFraction_, x->segmentFraction_, x->flags_});
            x->Release();
        }
        return out;
    }
    static std::vector<int16> Kinds(FIntersectPackage* package) {
        std::vector<int16> out;
        for (const Crossing& c : Crossings(package)) out.push_back(c.kind);
        return out;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> out;
        for (const auto& box : boxes_->Boxes()) out.push_back(box.text);
        return out;
    }

    FResourceString messages_{&ApplicationModule(), 255};
};

}  // namespace vek::test
