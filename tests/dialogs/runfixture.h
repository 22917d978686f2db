// runfixture.h — the new run of support/newrun.h with Qt up, for the dialog tests, a terrain
// line maker, and the run with a fake tablet.
#pragma once
#include <QTest>
#include <memory>

#include "nobject/prefer.h"
#include "platform/owl/qtapp.h"
#include "platform/tablet/tablet.h"
#include "support/newrun.h"

namespace vek::test {

class RunTest : public NewRunTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        NewRunTest::SetUp();
    }
    PtBase* Db() { return Doc()->GetDatabase(); }

    // A stored terrain line with points at (10 i, 20 i, i) feet, numbered from 1.
    FElevationLine* StoreLine(const char* name, int points) {
        auto* line = new FElevationLine();
        EXPECT_EQ(line->Assign(Db()), PtOK);
        line->name_ = name;
        for (int i = 1; i <= points; ++i) {
            auto* p = new FNamedPoint();
            EXPECT_EQ(p->Assign(Db()), PtOK);
            p->number_ = static_cast<int16>(i);
            p->x_.Set(0, 10.0f * i);
            p->y_.Set(0, 20.0f * i);
            p->z_.Set(0, 1.0f * i);
            EXPECT_EQ(p->Store(), PtOK);
            EXPECT_EQ(line->points_.Append(p), PtOK);
            p->Release();
        }
        EXPECT_EQ(line->Store(), PtOK);
        return line;
    }
};

// A new run with a fake tablet in place of the real one: the test presses the puck's keys.
class TabletRunTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        auto source = std::make_unique<TFakeTabletSource>();
        puck_ = source.get();
        SetTabletSource(std::move(source));
    }
    void TearDown() override {
        SetTabletSource(nullptr);
        RunTest::TearDown();
    }
    // The run's units, stored and taken by the document as Setup > General does.
    void SetUnits(int16 units) {
        PtHolder<FPreferences> p = Doc()->GetPreferences();
        p->units_ = units;
        EXPECT_EQ(p->Store(), PtOK);
        p.reset();
        Doc()->units = units;
    }

    TFakeTabletSource* puck_ = nullptr;
};

}  // namespace vek::test
