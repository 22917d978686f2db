// calcfixture.h — a scratch run with the object model's and the calculation's
// classes, and small builders of points, barriers and zones for the tests.
#pragma once
#include <gtest/gtest.h>

#include "calcsnd/classlist.h"
#include "nobject/classlist.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/messagebox.h"
#include "platform/db/ptbase.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek::test {

inline const PtClassList& CalcClasses() {
    static const PtClassList list = [] {
        PtClassList l;
        AddNobjectClasses(l);
        AddCalcsndClasses(l);
        return l;
    }();
    return list;
}

template <class P>
void Place(P& p, double x, double y, double z = 0) {
    p.x_.SetValue(static_cast<float>(x));
    p.y_.SetValue(static_cast<float>(y));
    p.z_.SetValue(static_cast<float>(z));
}

class CalcRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadApplicationResources();
        ASSERT_EQ(PtBase::GetDictionary("LOCAL", "VEKDICT", dict_), PtOK);
        ASSERT_EQ(db_.Connect(), PtOK);
        const std::string run = (dir_.path() / "run").string();
        ASSERT_EQ(db_.Create(dict_, run, 1, CalcClasses()), PtOK) << db_.LastErrorDetail();
        ASSERT_EQ(db_.Open(run, 2, dict_, CalcClasses()), PtOK) << db_.LastErrorDetail();
    }
    void TearDown() override {
        if (db_.GetState() == PtBase::kOpen) db_.Close();
        PtBase::ReleaseDictionary(dict_);
    }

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

    ScopedScriptedMessageBoxes boxes_;  // a database error box fails the test that checks it
    TempDir dir_;
    PtDictionary* dict_ = nullptr;
    PtBase db_;
    std::vector<PtHolder<PtObject>> kept_;
};

}  // namespace vek::test
