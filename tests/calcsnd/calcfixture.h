// calcfixture.h — a scratch run with the object model's and the calculation's
// classes, and small builders of points, barriers and zones for the tests.
#pragma once
#include <gtest/gtest.h>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "support/runtest.h"

namespace vek::test {

template <class P>
void Place(P& p, double x, double y, double z = 0) {
    p.x_.SetValue(static_cast<float>(x));
    p.y_.SetValue(static_cast<float>(y));
    p.z_.SetValue(static_cast<float>(z));
}

class CalcRunTest : public ScratchRunTest {
protected:
    // A stored object of the run; the test's hold is released at the end.
    template <class T>
    T* Stored(T* object) {
        EXPECT_EQ(object->Assign(&db_), PtOK);
        EXPECT_EQ(object->Store(), PtOK);
        kept_.emplace_back(object);
        return object;
    }

    FBarrierPoint* BarrierPoint(double x, double y, double height, double increment, int16 down,
                                int16 up) {
        auto* p = new FBarrierPoint;
        Place(*p, x, y);
        p->height_.SetValue(static_cast<float>(height));
        p->increment_.SetValue(static_cast<float>(increment));
        p->stepsDown_ = down;
        p->stepsUp_ = up;
        return Stored(p);
    }
};

}  // namespace vek::test
