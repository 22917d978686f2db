/*
 * Checks how traffic choices, vehicle flows, emissions and their elements start out, copy
 * themselves and come back from storage. StoredChoice builds a source choice in the fixture's
 * database, a test copies it directly, through a reference or by way of a road point, and
 * VolumesOf reads the flows back so that content and order can be compared. Whether a copy made
 * new objects shows in the number of stored objects per class, and whether it failed shows in its
 * CopyStatus and the recorded message boxes. Objects must be assigned to db_ before they are
 * stored, and pointers obtained from a list or reference are released again.
 */
#include "nobject/trafic.h"

#include <gtest/gtest.h>

#include <vector>

#include "nobject/fixtures.h"

namespace vek::test {
namespace {

using Traffic = NobjectRun;

// A stored choice with a flow per given vehicle type (volume = 100 + type).
FTrafficChoice* StoredChoice(PtBase& db, std::vector<int16> types, int16 segmentOwned = 0) {
    // The caller takes over the returned pointer; the tests put it into a PtHolder at once.
    auto* choice = new FTrafficChoice();
    EXPECT_EQ(choice->Assign(&db), PtOK);
    choice->segmentOwned_ = segmentOwned;
    choice->name_ = "peak";
    choice->notes_ = "counted 1994";
    choice->totalHourlyVolume_ = 1500;
    choice->ldnAdt_ = 20000;
    choice->cnelAdt_ = 21000;
    // The volume identifies the flow: types {0, 2, 4} give volumes 100, 102 and 104, so one
    // comparison of volumes checks which flows a list has and in what order.
    for (int16 type : types) {
        PtHolder<FVehicleFlowStruct> flow(new FVehicleFlowStruct(type));
        EXPECT_EQ(flow->Assign(&db), PtOK);
        flow->hourlyVolume_ = 100 + type;
        flow->hourlySpeed_.SetValue(55);
        flow->cnelNightPercent_ = 7;
        EXPECT_EQ(flow->Store(), PtOK);  // an assigned object lives only while held or stored
        EXPECT_EQ(choice->flows_.Append(flow.get()), PtOK);
    }
    // Stored last, so that the record includes the fields and the flow list filled in above.
    EXPECT_EQ(choice->Store(), PtOK);
    return choice;
}

// Walks the list from its first entry, then one step on from the current one, until Get answers
// something other than PtOK. A flow that cannot be read therefore ends the walk just as the end of
// the list does, and the result is shorter. Each flow is given back with Unget before the next one
// is fetched.
std::vector<int> VolumesOf(FTrafficChoice& choice) {
    std::vector<int> volumes;
    FVehicleFlowStruct* flow = nullptr;
    for (int16 st = choice.flows_.Get(flow, 0, PtSTART); st == PtOK;
         st = choice.flows_.Get(flow, 1, PtCURRENT)) {
        volumes.push_back(flow->hourlyVolume_);
        choice.flows_.Unget(flow);
    }
    return volumes;
}

TEST(TrafficRecords, Defaults) {
    const FVehicleFlowStruct flow;
    EXPECT_EQ(flow.vehicleType_, kNoVehicleType);
    EXPECT_EQ(flow.hourlyVolume_, 0);
    EXPECT_EQ(flow.percentOfTotal_, 0);
    EXPECT_EQ(flow.ldnDayPercent_ + flow.ldnNightPercent_, 0);
    EXPECT_EQ(flow.cnelDayPercent_ + flow.cnelEveningPercent_ + flow.cnelNightPercent_, 0);
    EXPECT_EQ(flow.hourlySpeed_.Value() + flow.percentSpeed_.Value() + flow.ldnSpeed_.Value() +
                  flow.cnelSpeed_.Value(),
              0);

    const FTrafficChoice choice;
    EXPECT_EQ(choice.segmentOwned_, 0);
    // The copy tests rely on this default: a copied choice is called "traffic" again, whatever its
    // source was called.
    EXPECT_EQ(choice.name_, "traffic");
    EXPECT_EQ(choice.flows_.GetNum(), 0);
    PtString name;
    choice.GetDisplayName(name);
    EXPECT_EQ(name, "traffic");

    const FEmission emission;
    emission.GetDisplayName(name);
    EXPECT_EQ(name, "emission");
    const FEmissionElementStruct element;
    EXPECT_EQ(element.vehicleType_, kUser1);
    EXPECT_EQ(element.emission_.similarType_, 0);

    const char* names[] = {"Auto",  "Medium Truck", "Heavy Truck", "Buses", "Motorcycle",
                           "User1", "User2",        "User3",       "User4", "Unknown"};
    // Index 9 is the last entry, "Unknown"; the line after the loop checks that a negative type
    // gives the same text instead of reading before the table.
    for (int16 t = 0; t <= 9; ++t) EXPECT_STREQ(VehicleTypeName(t), names[t]);
    EXPECT_STREQ(VehicleTypeName(-1), "Unknown");
}

TEST_F(Traffic, CopyMakesNewStoredFlowsAndTakesFlagAndTotals) {
    // The flag is set to 1 here because a new choice has 0: only a flag really taken from the
    // source passes the check below.
    PtHolder<FTrafficChoice> source(StoredChoice(db_, {0, 2, 4}, 1));
    PtHolder<FTrafficChoice> copy(new FTrafficChoice(*source));
    EXPECT_EQ(copy->CopyStatus(), PtOK);
    // The source is "peak" with the notes "counted 1994"; the copy keeps neither and has the
    // defaults of a new choice.
    EXPECT_EQ(copy->name_, "traffic");
    EXPECT_EQ(copy->notes_, "");
    EXPECT_EQ(copy->segmentOwned_, 1);
    EXPECT_EQ(copy->totalHourlyVolume_, 1500);
    EXPECT_EQ(copy->ldnAdt_, 20000);
    EXPECT_EQ(copy->cnelAdt_, 21000);
    EXPECT_EQ(VolumesOf(*copy), (std::vector<int>{100, 102, 104}));
    // Three flows of the source plus three of the copy. A copy that shared its source's flows
    // would leave the count at 3.
    EXPECT_EQ(Count(FVehicleFlowStruct::StaticClassInfo()), 6);  // new flows, stored
    FVehicleFlowStruct *a = nullptr, *b = nullptr;
    ASSERT_EQ(source->flows_.Get(a, 0, PtSTART), PtOK);
    ASSERT_EQ(copy->flows_.Get(b, 0, PtSTART), PtOK);
    // Both flows are held at this moment, so different addresses mean different objects.
    EXPECT_NE(a, b);
    EXPECT_EQ(b->cnelNightPercent_, 7);
    EXPECT_FLOAT_EQ(b->hourlySpeed_.Value(), 55);
    a->Release();
    b->Release();

    // Without flows: an empty list, the flag and the totals.
    PtHolder<FTrafficChoice> bare(StoredChoice(db_, {}));
    PtHolder<FTrafficChoice> bareCopy(new FTrafficChoice(*bare));
    EXPECT_EQ(bareCopy->flows_.GetNum(), 0);
    EXPECT_EQ(bareCopy->totalHourlyVolume_, 1500);
    EXPECT_EQ(bareCopy->segmentOwned_, 0);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Traffic, CopyThroughAReference) {
    PtHolder<FTrafficChoice> source(StoredChoice(db_, {1, 3}));
    FTrafficChoiceOnDemand ref(source.get());
    PtHolder<FTrafficChoice> copy(new FTrafficChoice(ref));
    EXPECT_EQ(VolumesOf(*copy), (std::vector<int>{101, 103}));
    EXPECT_EQ(copy->name_, "traffic");

    // Copying from an empty reference is no failure: the result is a choice without flows whose
    // status is PtOK.
    PtHolder<FTrafficChoice> none(new FTrafficChoice(FTrafficChoiceOnDemand()));
    EXPECT_EQ(none->flows_.GetNum(), 0);
    EXPECT_EQ(none->CopyStatus(), PtOK);
}

// A copy whose second flow cannot be read: the failure is shown, and neither
// the first flow's copy nor anything else new stays in the run.
TEST_F(Traffic, CopyThatFailsPartWayLeavesNothingNew) {
    // The copy has to clean up after itself both when no transaction is open and when the caller
    // has one open, which it must neither end nor leave nested deeper.
    for (const bool standing : {false, true}) {
        SCOPED_TRACE(standing ? "inside the standing transaction" : "at depth 0");
        if (standing) {
            ASSERT_EQ(db_.BeginTransaction(), PtOK);
        }
        PtHolder<FTrafficChoice> source(StoredChoice(db_, {0, 1, 2}));
        FVehicleFlowStruct* second = nullptr;
        ASSERT_EQ(source->flows_.Get(second, 1, PtSTART), PtOK);
        // Only the flow is deleted; the source's list is left alone and still has three entries.
        // The copy thus gets through the flow with volume 100 and fails on the next.
        ASSERT_EQ(second->Delete(), PtOK);
        second->Release();
        // Taken after the deletion, so it is 2 in the first round. Flows left stored by that round
        // are part of the second round's baseline, which is why the checks compare with this value
        // and not with a fixed number.
        const long before = Count(FVehicleFlowStruct::StaticClassInfo());
        boxes_->Clear();

        PtHolder<FTrafficChoice> copy(new FTrafficChoice(*source));
        EXPECT_NE(copy->CopyStatus(), PtOK);
        EXPECT_EQ(copy->flows_.GetNum(), 0);
        EXPECT_EQ(Count(FVehicleFlowStruct::StaticClassInfo()), before);
        // One failed copy shows one box. The list was cleared just before the copy, so earlier
        // messages do not count.
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_NE(boxes_->Boxes()[0].text.find("of TRAFIC"), std::string::npos);
        EXPECT_EQ(db_.GetTransactionDepth(), standing ? 1 : 0);

        // A road point on that traffic gets none rather than half of it.
        const long choices = Count(FTrafficChoice::StaticClassInfo());
        // The point's constructor copies the choice too and meets the same unreadable flow. It
        // ends with an empty reference, and the counts show that no partial choice or flow stays
        // stored.
        PtHolder<FRoadPoint> point(new FRoadPoint(FTrafficChoiceOnDemand(source.get()), &db_));
        EXPECT_TRUE(point->traffic_.IsEmpty());
        EXPECT_EQ(Count(FTrafficChoice::StaticClassInfo()), choices);
        EXPECT_EQ(Count(FVehicleFlowStruct::StaticClassInfo()), before);
        if (standing) {
            // The commit must still succeed: the failed copies have not spoiled the transaction
            // opened at the top of the round.
            ASSERT_EQ(db_.CommitTransaction(), PtOK);
        }
    }
}

TEST_F(Traffic, SegmentTrafficOfARoadPointIsAStoredCopyOwnedByTheSegment) {
    // The flag is 0 here, so the 1 found on the point's own choice must have been set while the
    // point was made.
    PtHolder<FTrafficChoice> named(StoredChoice(db_, {0, 1, 2, 3, 4}, 0));
    PtHolder<FRoadPoint> point(new FRoadPoint(FTrafficChoiceOnDemand(named.get()), &db_));
    FTrafficChoice* own = nullptr;
    ASSERT_EQ(point->traffic_.Get(own), PtOK);
    // Takes over the pointer that Get handed out and releases it at the end of the test.
    PtHolder<FTrafficChoice> hold(own);
    EXPECT_NE(own, named.get());
    EXPECT_TRUE(own->IsStored());
    EXPECT_EQ(own->segmentOwned_, 1);  // whatever the source's flag
    EXPECT_EQ(VolumesOf(*own), (std::vector<int>{100, 101, 102, 103, 104}));

    // An empty reference gives a default choice of the segment's own.
    PtHolder<FRoadPoint> plain(new FRoadPoint(FTrafficChoiceOnDemand(), &db_));
    FTrafficChoice* fresh = nullptr;
    ASSERT_EQ(plain->traffic_.Get(fresh), PtOK);
    EXPECT_EQ(fresh->segmentOwned_, 1);
    EXPECT_EQ(fresh->flows_.GetNum(), 0);
    fresh->Release();

    // Copying the point copies its traffic into yet another choice.
    point->x_.SetValue(10);
    point->pavementType_ = kPavementOGAC;
    point->onStructure_ = 1;
    point->name_ = "point4";
    point->notes_ = "bridge";
    PtHolder<FRoadPoint> copy(new FRoadPoint(*point, &db_));
    EXPECT_FLOAT_EQ(copy->x_.Value(), 10);
    EXPECT_EQ(copy->pavementType_, kPavementOGAC);
    EXPECT_EQ(copy->onStructure_, 1);
    // Position, pavement and the structure flag are carried over, while name and notes start again
    // from their defaults, as in a copied choice.
    EXPECT_EQ(copy->name_, "point");
    EXPECT_EQ(copy->notes_, "");
    // Checked before the identifiers are compared, because an empty reference could differ from
    // the point's as well.
    EXPECT_FALSE(copy->traffic_.IsEmpty());
    EXPECT_NE(copy->traffic_.GetId(), point->traffic_.GetId());
}

TEST_F(Traffic, EmissionCopyHasNoNameAndNewElements) {
    PtHolder<FEmission> source(Make<FEmission>());
    source->name_ = "run emission";
    // Gives each element its own values: types 5 to 8 get similar types 0 to 3 and slopes 2.5 to
    // 4.0. The element at offset 3 must then read 8, 3 and 4.0 in the copy.
    for (int16 type = 5; type <= 8; ++type) {
        PtHolder<FEmissionElementStruct> e(Make<FEmissionElementStruct>());
        e->vehicleType_ = type;
        e->emission_.similarType_ = static_cast<int16>(type - 5);
        e->emission_.slope_ = 0.5f * type;
        ASSERT_EQ(e->Store(), PtOK);
        ASSERT_EQ(source->elements_.Append(e.get()), PtOK);
    }
    ASSERT_EQ(source->Store(), PtOK);

    PtHolder<FEmission> copy(new FEmission(*source));
    EXPECT_EQ(copy->CopyStatus(), PtOK);
    // An emission's copy has an empty name, unlike a traffic choice's copy, which gets the default
    // one.
    EXPECT_EQ(copy->name_, "");
    EXPECT_EQ(copy->notes_, "");
    ASSERT_EQ(copy->elements_.GetNum(), 4);
    // Four elements of the source and four new ones of the copy.
    EXPECT_EQ(Count(FEmissionElementStruct::StaticClassInfo()), 8);
    FEmissionElementStruct* e = nullptr;
    ASSERT_EQ(copy->elements_.Get(e, 3, PtSTART), PtOK);
    EXPECT_EQ(e->vehicleType_, 8);
    EXPECT_EQ(e->emission_.similarType_, 3);
    EXPECT_FLOAT_EQ(e->emission_.slope_, 4.0f);
    e->Release();
}

TEST_F(Traffic, RecordsSurviveTheRun) {
    PtObjectId id;
    {
        // The inner block drops the hold on the choice before the run is reopened; only the
        // identifier is carried across.
        PtHolder<FTrafficChoice> source(StoredChoice(db_, {0, 4}));
        id = source->GetId();
    }
    Reopen();
    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(id, o), PtOK);
    // The cast gives null if the identifier leads to an object of another class, which the next
    // line catches before the pointer is used.
    PtHolder<FTrafficChoice> choice(dynamic_cast<FTrafficChoice*>(o));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->name_, "peak");
    EXPECT_EQ(choice->notes_, "counted 1994");
    EXPECT_EQ(choice->cnelAdt_, 21000);
    EXPECT_EQ(VolumesOf(*choice), (std::vector<int>{100, 104}));
}

}  // namespace
}  // namespace vek::test
