/*
 * Exercises the run's preferences as the source of defaults, names and numbers for new objects. A
 * factory call takes a template if given, otherwise the stored default if there is one, raises the
 * counter of its kind, names the object from it and stores the preferences. Failures and exhausted
 * counters reach the user as message boxes, which the fixture collects; they are cleared between
 * steps so that the first box belongs to the latest call. Reopening the run shows what really
 * reached the database. The last part covers groups of stores that are kept or undone together.
 */
#include "nobject/prefer.h"

#include <gtest/gtest.h>

#include <string>

#include "nobject/fixtures.h"
#include "nobject/storegroup.h"

namespace vek::test {
namespace {

using Preferences = NobjectRun;

// These cases need no fixture and have a suite name of their own, because GoogleTest does not
// allow TEST and TEST_F in the same suite.
TEST(PreferencesDefaults, ANewRunsSettings) {
    const FPreferences p;
    EXPECT_EQ(p.units_, kMetricUnits);
    EXPECT_EQ(p.relativeHumidity_, 50);
    // The plain value is in Fahrenheit: (68 - 32) x 5 / 9 = 20 in metric units.
    EXPECT_EQ(p.temperature_.Value(), 68);
    EXPECT_EQ(p.temperature_.Get(kMetricUnits), 20);
    EXPECT_EQ(p.defaultGroundType_, 4);  // Lawn
    EXPECT_FLOAT_EQ(p.subsourceHeight_.Value(), 11.48f);
    EXPECT_NEAR(p.subsourceHeight_.Get(kMetricUnits), 3.5, 0.001);  // 11.48 x 0.3048 = 3.499
    EXPECT_FLOAT_EQ(p.distanceLimit_.Value(), 492.13f);
    EXPECT_NEAR(p.distanceLimit_.Get(kMetricUnits), 150, 0.002);  // 492.13 x 0.3048 = 150.0012
    EXPECT_EQ(p.trafficEntryType_, kEntryHourly);
    EXPECT_EQ(p.popupHelp_, 1);
    EXPECT_EQ(p.fixedPrintScale_, 1);
    EXPECT_FLOAT_EQ(p.printScale_.Value(), 100);
    EXPECT_FLOAT_EQ(p.paperUnit_, 1);
    EXPECT_EQ(p.resultsValid_, kResultsNone);
    EXPECT_EQ(p.planRegistered_ + p.profileRegistered_, 0);
    EXPECT_EQ(p.receiverCounter_ + p.trafficChoiceCounter_ + p.tlDesignCounter_, 0);
    for (int16 c : p.pointCounters_) EXPECT_EQ(c, 0);
    EXPECT_EQ(p.GetDefaultReceiver(), nullptr);
    EXPECT_EQ(p.GetDefaultTrafficChoice(), nullptr);
    // Identity means that a run starts with no shift, turn or scaling in its three registrations.
    // The entries are set, not computed, so an exact comparison is right.
    for (const KX_MATRIX_3D* m :
         {&p.planRegistration_, &p.profileRegistration_, &p.dxfRegistration_})
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(m->m[i][j], i == j ? 1.0 : 0.0);
    EXPECT_FLOAT_EQ(p.soundLevelContours_.first, 0);
    EXPECT_FLOAT_EQ(p.soundLevelContours_.last, 150);
    EXPECT_FLOAT_EQ(p.soundLevelContours_.step, 5);
    EXPECT_FLOAT_EQ(p.levelDifferenceContours_.first, -30);
    EXPECT_FLOAT_EQ(p.levelDifferenceContours_.last, 30);
    EXPECT_FLOAT_EQ(p.levelDifferenceContours_.step, 1);
    EXPECT_EQ(p.organization_, "");
}

TEST(PreferencesDefaults, ContourLevelsValidity) {
    const struct {
        FContourLevels sound, difference;
        bool valid;
    } cases[] = {
        {{0, 150, 5}, {-30, 30, 1}, true},
        {{0, 150, 1000}, {-30, 30, 1}, false},  // sound-level step of 1000
        {{0, 150, 5}, {-999.9f, 30, 1}, true},  // bounds are inclusive
        {{0, 999.9f, 999.9f}, {-30, 999.9f, 999.9f}, true},
        {{-1, 150, 5}, {-30, 30, 1}, false},  // sound levels start at 0
        {{0, 150, 5}, {-1000, 30, 1}, false},
        {{0, 150, 5}, {-30, 30, -1}, false},  // the difference step is not negative
        {{0, 1000, 5}, {-30, 30, 1}, false},
    };
    // A single value out of range makes both sets invalid as a whole. In the second row only the
    // sound-level step of 1000 exceeds 999.9, and that is enough.
    for (const auto& c : cases) {
        FPreferences p;
        p.soundLevelContours_ = c.sound;
        p.levelDifferenceContours_ = c.difference;
        EXPECT_EQ(p.ContourLevelsValid(), c.valid)
            << c.sound.first << " " << c.sound.last << " " << c.sound.step << " / "
            << c.difference.first << " " << c.difference.last << " " << c.difference.step;
        // The reset also runs on the rows that are invalid, so it has to replace bad values
        // whatever they were.
        p.ResetContourLevels();
        EXPECT_TRUE(p.ContourLevelsValid());
    }
}

TEST_F(Preferences, NewReceiversFromTheDefaultGetTheClassNameAndCounter) {
    PtHolder<FReceiver> def(Make<FReceiver>());
    def->name_ = "Rec";
    def->height_.SetValue(20);
    // The default is stored before it is handed over, and the reopened preferences must later lead
    // back to this same object.
    ASSERT_EQ(def->Store(), PtOK);
    prefs_->SetDefaultReceiver(def.get());

    PtHolder<FReceiver> r1(prefs_->NewReceiver(nullptr));
    PtHolder<FReceiver> r2(prefs_->NewReceiver(nullptr));
    EXPECT_EQ(r1->name_, "Receiver1");
    EXPECT_EQ(r2->name_, "Receiver2");
    EXPECT_EQ(r1->sequenceNumber_, 1);
    EXPECT_EQ(r2->sequenceNumber_, 2);
    EXPECT_FLOAT_EQ(r2->height_.Value(), 20);  // made from the default
    // The factory leaves the new receiver outside any database; assigning and storing it is up to
    // the caller.
    EXPECT_FALSE(r1->IsAssigned());

    // A template comes before the default; NewCopy goes through the factory.
    FReceiver tall;
    tall.height_.SetValue(30);
    PtHolder<FReceiver> r3(prefs_->NewReceiver(&tall));
    EXPECT_FLOAT_EQ(r3->height_.Value(), 30);
    // NewCopy is given the preferences because the copy takes its number from them. It keeps the
    // height of 30 but not the name of r3.
    PtHolder<FPolylineObject> r4(r3->NewCopy(prefs_));
    EXPECT_EQ(static_cast<FReceiver*>(r4.get())->name_, "Receiver4");
    EXPECT_FLOAT_EQ(static_cast<FReceiver*>(r4.get())->height_.Value(), 30);

    // The counter and the default are stored with the preferences.
    Reopen();
    // Three NewReceiver calls and one NewCopy make 4. The default itself used no number and keeps
    // the name Rec.
    EXPECT_EQ(prefs_->receiverCounter_, 4);
    ASSERT_NE(prefs_->GetDefaultReceiver(), nullptr);
    EXPECT_EQ(prefs_->GetDefaultReceiver()->name_, "Rec");
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Preferences, EveryKindHasItsOwnCounterAndName) {
    PtHolder<FBarrier> b(prefs_->NewBarrier(nullptr));
    PtHolder<FTreeZone> t(prefs_->NewTreeZone(nullptr));
    PtHolder<FGroundZone> g1(prefs_->NewGroundZone(nullptr));
    // A template supplies the values, not the name: the copy of Ground Zone1 still takes the next
    // number.
    PtHolder<FGroundZone> g2(prefs_->NewGroundZone(g1.get()));
    PtHolder<FElevationLine> e(prefs_->NewElevationLine(nullptr));
    PtHolder<FBuilding> bu(prefs_->NewBuilding(nullptr));
    PtHolder<FContourZone> c(prefs_->NewContourZone(nullptr));
    // The number follows the label without a space, and some labels differ from the class name,
    // such as Terrain Line for an elevation line.
    EXPECT_EQ(b->name_, "Barrier1");
    EXPECT_EQ(t->name_, "Tree Zone1");
    EXPECT_EQ(g1->name_, "Ground Zone1");
    EXPECT_EQ(g2->name_, "Ground Zone2");
    EXPECT_EQ(e->name_, "Terrain Line1");
    EXPECT_EQ(bu->name_, "Building1");
    EXPECT_EQ(c->name_, "Contour Zone1");
    EXPECT_EQ(prefs_->groundZoneCounter_, 2);
    EXPECT_EQ(prefs_->barrierCounter_, 1);
    EXPECT_EQ(prefs_->roadwayCounter_, 0);
}

TEST_F(Preferences, NewRoadwayWithoutTemplateOwnsAFreshTrafficChoiceWithFiveFlows) {
    PtHolder<FRoadway> road(prefs_->NewRoadway(nullptr));
    ASSERT_TRUE(road);
    EXPECT_EQ(road->name_, "Roadway1");
    FTrafficChoice* traffic = nullptr;
    ASSERT_EQ(road->traffic_.Get(traffic), PtOK);
    // Get hands out a reference that the caller must release, and the holder does so at the end of
    // the scope.
    PtHolder<FTrafficChoice> hold(traffic);
    // The traffic choice is in the database before the road itself has been assigned to one.
    EXPECT_TRUE(traffic->IsStored());
    // Marks a choice made for one road; a choice made directly by NewTrafficChoice has 0 here.
    EXPECT_EQ(traffic->segmentOwned_, 1);
    EXPECT_EQ(traffic->name_, "traffic1");
    ASSERT_EQ(traffic->flows_.GetNum(), 5);
    for (int16 i = 0; i < 5; ++i) {
        FVehicleFlowStruct* flow = nullptr;
        // The flows are counted from the start of the set, and their order matters: position i
        // holds vehicle type i. Each flow fetched is released in the same round.
        ASSERT_EQ(traffic->flows_.Get(flow, i, PtSTART), PtOK);
        EXPECT_EQ(flow->vehicleType_, i);
        EXPECT_TRUE(flow->IsStored());
        flow->Release();
    }
    EXPECT_EQ(prefs_->trafficChoiceCounter_, 1);
    EXPECT_EQ(prefs_->roadwayCounter_, 1);

    // With a default roadway the new one copies it and the traffic it has.
    ASSERT_EQ(road->Assign(&db_), PtOK);
    ASSERT_EQ(road->Store(), PtOK);
    prefs_->SetDefaultRoadway(road.get());
    PtHolder<FRoadway> second(prefs_->NewRoadway(nullptr));
    EXPECT_EQ(second->name_, "Roadway2");
    // The ids differ because the second road gets traffic of its own, so a change to one road's
    // traffic does not reach the other's.
    EXPECT_NE(second->traffic_.GetId(), road->traffic_.GetId());
    EXPECT_EQ(prefs_->trafficChoiceCounter_, 1);  // a copy, not a factory choice
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Preferences, NewTrafficChoicesAndEmissions) {
    PtHolder<FTrafficChoice> plain(prefs_->NewTrafficChoice(nullptr));
    EXPECT_EQ(plain->name_, "traffic1");
    EXPECT_EQ(plain->segmentOwned_, 0);
    EXPECT_FALSE(plain->IsAssigned());
    // A value to recognise the default by when the next choice is made from it.
    plain->totalHourlyVolume_ = 900;
    ASSERT_EQ(plain->Assign(&db_), PtOK);
    ASSERT_EQ(plain->Store(), PtOK);

    prefs_->SetDefaultTrafficChoice(plain.get());
    PtHolder<FTrafficChoice> fromDefault(prefs_->NewTrafficChoice(nullptr));
    EXPECT_EQ(fromDefault->name_, "traffic2");
    EXPECT_EQ(fromDefault->totalHourlyVolume_, 900);
    EXPECT_EQ(fromDefault->flows_.GetNum(), 5);

    FTrafficChoice other;
    other.ldnAdt_ = 5;
    PtHolder<FTrafficChoice> copy(prefs_->NewTrafficChoice(&other));
    EXPECT_EQ(copy->name_, "traffic3");
    EXPECT_EQ(copy->ldnAdt_, 5);
    // The five flows are not added to a copy: the template has none, so neither has the new
    // choice. The copy does take a number, traffic3.
    EXPECT_EQ(copy->flows_.GetNum(), 0);

    // Emissions are not numbered. A fresh one has a fixed name, and one made from a template comes
    // without a name.
    PtHolder<FEmission> e(prefs_->NewEmission(nullptr));
    EXPECT_EQ(e->name_, "emission");
    PtHolder<FEmission> ec(prefs_->NewEmission(e.get()));
    EXPECT_EQ(ec->name_, "");
}

TEST_F(Preferences, NameCounterAtItsLimitStaysAndTellsTheUser) {
    // One below the largest int16, so the next object gets the last number, 32767, without a
    // message.
    prefs_->barrierCounter_ = 32766;
    PtHolder<FBarrier> last(prefs_->NewBarrier(nullptr));
    EXPECT_EQ(last->name_, "Barrier32767");
    EXPECT_TRUE(boxes_->Boxes().empty());
    PtHolder<FBarrier> over(prefs_->NewBarrier(nullptr));
    ASSERT_TRUE(over);
    // Past the limit the object is still made, but it repeats the last name. Names are therefore
    // not unique from here on, and code must not use them as keys.
    EXPECT_EQ(over->name_, "Barrier32767");
    EXPECT_EQ(prefs_->barrierCounter_, 32767);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("32767"), std::string::npos);
    EXPECT_NE(boxes_->Boxes()[0].text.find("new objects of this kind"), std::string::npos);
}

// Past the limit, one operation that makes receivers with their points tells
// the user once, not for every receiver and every point; the next operation
// tells again.
TEST_F(Preferences, NumberingLimitIsToldOncePerOperation) {
    // Both counters start at the limit, so each receiver and each point made below would have a
    // reason to show a box.
    prefs_->receiverCounter_ = kCounterLimit;
    prefs_->pointCounters_[kReceiverPoints] = kCounterLimit;
    {
        // The operation lasts as long as this object's scope. Receivers and points share its
        // single message although they use different counters.
        FNumberingOperation operation;
        for (int i = 0; i < 3; ++i) {
            PtHolder<FReceiver> receiver(prefs_->NewReceiver(nullptr));
            ASSERT_TRUE(receiver);
            PtHolder<FPoint> point(receiver->NewPoint(prefs_, nullptr));
            ASSERT_TRUE(point);
            EXPECT_EQ(point->number_, kCounterLimit);
        }
        {
            FNumberingOperation nested;  // joins the one under way
            PtHolder<FReceiver> receiver(prefs_->NewReceiver(nullptr));
        }
        // Checked after the nested operation has ended: four receivers and three points have led
        // to one box.
        EXPECT_EQ(boxes_->Boxes().size(), 1u);
    }
    PtHolder<FReceiver> alone(prefs_->NewReceiver(nullptr));
    PtHolder<FPoint> point(alone->NewPoint(prefs_, nullptr));
    // The one box from the operation plus one for the receiver and one for the point makes 3.
    EXPECT_EQ(boxes_->Boxes().size(), 3u);  // each call outside an operation is its own
    EXPECT_EQ(prefs_->receiverCounter_, kCounterLimit);
    EXPECT_EQ(prefs_->pointCounters_[kReceiverPoints], kCounterLimit);
}

// Preferences that cannot be stored: the box names the factory's line, and the
// factory still answers its object.
TEST_F(Preferences, FailedStoreIsShownWithTheFactorysLine) {
    FPreferences loose;  // in no database
    PtHolder<FReceiver> r(loose.NewReceiver(nullptr));
    ASSERT_TRUE(r);
    // The number is taken in memory even though storing the counter failed, so the name is still
    // complete.
    EXPECT_EQ(r->name_, "Receiver1");
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    // Searching backwards from position 0 can match only at the start, so this requires the text
    // to begin with the whole line.
    EXPECT_EQ(
        boxes_->Boxes()[0].text.rfind("DB Error (-2011) at line: 246 of ..\\NOBJECT\\PREFER \n", 0),
        0u);
    boxes_->Clear();
    PtHolder<FBuilding> b(loose.NewBuilding(nullptr));
    EXPECT_NE(boxes_->Boxes()[0].text.find("line: 415 "), std::string::npos);

    // Without a database the five flows cannot be made: no traffic choice.
    boxes_->Clear();
    EXPECT_EQ(loose.NewTrafficChoice(nullptr), nullptr);
    EXPECT_NE(boxes_->Boxes()[0].text.find("line: 511 "), std::string::npos);
    boxes_->Clear();
    EXPECT_EQ(loose.NewRoadway(nullptr), nullptr);
    // The road fails for want of its traffic and uses up no road number.
    EXPECT_EQ(loose.roadwayCounter_, 0);
}

// The lines the boxes show are fixed numbers that support knows each failure by: an edit of the
// module that moves its code (or a call turned to __LINE__) must not change what the user reads.
TEST_F(Preferences, BoxesShowTheFailuresFixedLines) {
    FPreferences loose;  // in no database: every store fails
    // Looks through all boxes, since one call can show several, and matches the number together
    // with the text on both sides so that 561 cannot match inside a longer number.
    const auto shows = [&](const char* line) {
        for (const auto& box : boxes_->Boxes())
            if (box.text.find(std::string("at line: ") + line + " of ..\\NOBJECT\\PREFER") !=
                std::string::npos)
                return true;
        return false;
    };
    PtHolder<FEmission> emission(loose.NewEmission(nullptr));
    EXPECT_TRUE(shows("561"));
    boxes_->Clear();
    PtHolder<FPoint> point(new FPoint());
    PtHolder<TLDesign> design(loose.NewTLDesign(point.get(), nullptr, nullptr));
    EXPECT_TRUE(shows("754"));  // the design's number
    EXPECT_TRUE(shows("772"));  // its point, which has no database to go to
}

TEST_F(Preferences, EveryMemberSurvivesTheRun) {
    // Many of these values differ from the defaults, for example 50 degrees instead of 68 and a
    // print scale of 50 instead of 100, so a member left out of the stored form would come back
    // changed.
    prefs_->reserved1_ = 1.5f;
    prefs_->subsourceHeight_.SetValue(12);
    prefs_->units_ = kEnglishUnits;
    prefs_->temperature_.SetValue(50);
    prefs_->pointCounters_[kContourZonePoints] = 8;
    prefs_->tlSurfacePointCounter_ = 3;
    prefs_->runTitle_ = "Route 9";
    prefs_->dxfRegistration_.m[3][0] = 250.5;
    prefs_->dxfBackgroundScale_ = 2;
    prefs_->printScale_.SetValue(50);
    prefs_->resultsValid_ = kResultsAll;
    prefs_->levelDifferenceContours_.step = 2;
    prefs_->reserved64_ = 7;
    prefs_->reserved68_ = "x";
    // Members set directly reach the database only with this call, unlike the counters, which the
    // factories store themselves.
    ASSERT_EQ(prefs_->Store(), PtOK);
    Reopen();
    EXPECT_FLOAT_EQ(prefs_->reserved1_, 1.5f);
    EXPECT_FLOAT_EQ(prefs_->subsourceHeight_.Value(), 12);
    EXPECT_EQ(prefs_->units_, kEnglishUnits);
    EXPECT_EQ(prefs_->temperature_.Value(), 50);
    EXPECT_EQ(prefs_->pointCounters_[kContourZonePoints], 8);
    EXPECT_EQ(prefs_->tlSurfacePointCounter_, 3);
    EXPECT_EQ(prefs_->runTitle_, "Route 9");
    EXPECT_EQ(prefs_->dxfRegistration_.m[3][0], 250.5);
    // Only m[3][0] was changed; the 1 from the identity matrix must come back beside it.
    EXPECT_EQ(prefs_->dxfRegistration_.m[3][3], 1.0);
    EXPECT_FLOAT_EQ(prefs_->dxfBackgroundScale_, 2);
    EXPECT_FLOAT_EQ(prefs_->printScale_.Value(), 50);
    EXPECT_EQ(prefs_->resultsValid_, kResultsAll);
    EXPECT_FLOAT_EQ(prefs_->levelDifferenceContours_.step, 2);
    EXPECT_EQ(prefs_->reserved64_, 7);
    EXPECT_EQ(prefs_->reserved68_, "x");
}

// --- all-or-nothing groups of stores ----------------------------------------------

TEST_F(Preferences, StoreGroupKeepsAllOrNothing) {
    const long before = Count(FPoint::StaticClassInfo());
    // Runs once with the group as the outermost transaction and once nested in an open one; the
    // outcome must be the same.
    for (const bool standing : {false, true}) {
        SCOPED_TRACE(standing ? "inside the standing transaction" : "at depth 0");
        if (standing) {
            ASSERT_EQ(db_.BeginTransaction(), PtOK);
        }
        const long start = Count(FPoint::StaticClassInfo());
        {
            FStoreGroup group(&db_);
            ASSERT_EQ(group.Status(), PtOK);
            // The holder is declared after the group and so lets go of the point before the
            // group's destructor undoes the store.
            PtHolder<FPoint> p(Make<FPoint>());
            ASSERT_EQ(p->Store(), PtOK);
        }  // not committed: gone
        EXPECT_EQ(Count(FPoint::StaticClassInfo()), start);
        {
            FStoreGroup group(&db_);
            PtHolder<FPoint> p(Make<FPoint>());
            ASSERT_EQ(p->Store(), PtOK);
            EXPECT_EQ(group.Commit(), PtOK);
        }
        // Both groups, the undone and the committed one, have closed their own level and left the
        // standing transaction open.
        EXPECT_EQ(db_.GetTransactionDepth(), standing ? 1 : 0);
        if (standing) {
            ASSERT_EQ(db_.CommitTransaction(), PtOK);
        }
    }
    // Each of the two rounds keeps one point, the committed one, hence 2 more than at the start.
    EXPECT_EQ(Count(FPoint::StaticClassInfo()), before + 2);
    // A group never ends a transaction it did not open.
    ASSERT_EQ(db_.BeginTransaction(), PtOK);
    {
        FStoreGroup group(&db_);
        ASSERT_EQ(db_.CommitTransaction(), PtOK);  // someone else ends the group's level
    }
    // The outer level is 1 and the group made it 2. The commit inside the scope brought it back to
    // 1, so the group's destructor must notice that its level is gone and leave the outer one
    // alone.
    EXPECT_EQ(db_.GetTransactionDepth(), 1);
    ASSERT_EQ(db_.CommitTransaction(), PtOK);
    // A group without a database can be constructed, but reports the failure through Status, so
    // callers have to check it before they store.
    FStoreGroup none(nullptr);
    EXPECT_NE(none.Status(), PtOK);
}

}  // namespace
}  // namespace vek::test
