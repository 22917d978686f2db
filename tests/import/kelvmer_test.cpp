// The import into a run: the objects, their units, traffic, structures and
// adjustments; Cancel, refusals and failures that leave the run as it was.
#include "import/kelvmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "import/kelvfixture.h"
#include "import/kelvstudy.h"
#include "platform/core/longop.h"
#include "platform/db/ptset.h"

namespace vek::test {
namespace {

std::string Name(const FPolylineObject& object) {
    PtString name;
    const_cast<FPolylineObject&>(object).GetName(name);
    return name.str();
}

struct FlowValues {
    int16 type;
    int32 volume;
    float speed;
};
class KelvImport : public KelvImportTest {
protected:
    std::vector<FlowValues> Flows(FTrafficChoice& traffic) {
        std::vector<FlowValues> out;
        for (FVehicleFlowStruct* flow : Members(traffic.flows_))
            out.push_back({flow->vehicleType_, flow->hourlyVolume_, flow->hourlySpeed_.Value()});
        return out;
    }
    // The adjustments of a receiver as (roadway name, point name, hundredths).
    std::vector<std::tuple<std::string, std::string, int32>> Adjustments(FReceiver& receiver) {
        std::vector<std::tuple<std::string, std::string, int32>> out;
        for (FRoadAdjustment* a : Members(receiver.adjustments_))
            out.emplace_back(Name(*a->GetRoadway()), a->GetRoadPoint()->name_.str(),
                             a->adjustment_);
        return out;
    }
};

bool SameFlows(const std::vector<FlowValues>& a, const std::vector<FlowValues>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].volume != b[i].volume || a[i].speed != b[i].speed)
            return false;
    return true;
}

TEST_F(KelvImport, RoadwaysBarriersReceiversAndFactors) {
    const int32 firstNumber = FKelvoraInput::NextReceiverNumber();
    ASSERT_EQ(Import(Write("study.dat", kKelvStudy), true), 1);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_EQ(db_.GetTransactionDepth(), 1);  // committed into the standing transaction

    const auto roadways = All<FRoadway>();
    ASSERT_EQ(roadways.size(), 2u);
    FRoadway& main = *roadways[0];
    EXPECT_EQ(main.name_.str(), "MAIN ST");
    EXPECT_FLOAT_EQ(main.width_.Value(), 12);
    EXPECT_EQ(main.percentAffected_, 0);
    FTrafficChoice* mainTraffic = Load(main.traffic_);
    ASSERT_TRUE(mainTraffic);
    EXPECT_EQ(mainTraffic->segmentOwned_, 1);
    const std::vector<FlowValues> mainFlows{
        {kAutomobiles, 1200, 55}, {kMediumTrucks, 50, 50}, {kHeavyTrucks, 30, 50}};
    EXPECT_TRUE(SameFlows(Flows(*mainTraffic), mainFlows));
    const auto mainPoints = Members(main.points_);
    ASSERT_EQ(mainPoints.size(), 3u);
    std::vector<PtObjectId> choices{mainTraffic->GetId()};
    for (std::size_t i = 0; i < 3; ++i) {
        FRoadPoint& point = *mainPoints[i];
        EXPECT_EQ(point.name_.str(), "M" + std::to_string(i + 1));
        EXPECT_EQ(point.number_, static_cast<int16>(i + 1));  // the run's road-point counter
        EXPECT_FLOAT_EQ(point.x_.Value(), 500.0f * i);
        EXPECT_FLOAT_EQ(point.z_.Value(), 100);
        EXPECT_EQ(point.onStructure_, 0);
        FTrafficChoice* own = Load(point.traffic_);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->segmentOwned_, 1);
        EXPECT_TRUE(SameFlows(Flows(*own), mainFlows));
        choices.push_back(own->GetId());
    }
    std::sort(choices.begin(), choices.end());
    EXPECT_EQ(std::unique(choices.begin(), choices.end()), choices.end());  // every one its own

    FRoadway& second = *roadways[1];
    EXPECT_EQ(second.name_.str(), "SECOND RD");
    const auto secondPoints = Members(second.points_);
    ASSERT_EQ(secondPoints.size(), 2u);
    EXPECT_EQ(secondPoints[1]->number_, 5);
    EXPECT_TRUE(SameFlows(Flows(*Load(second.traffic_)), {{kAutomobiles, 800, 45}}));
    EXPECT_TRUE(SameFlows(Flows(*Load(secondPoints[0]->traffic_)), {{kAutomobiles, 800, 45}}));

    const auto barriers = All<FBarrier>();
    ASSERT_EQ(barriers.size(), 1u);
    FBarrier& wall = *barriers[0];
    EXPECT_EQ(wall.name_.str(), "WALL 1");
    EXPECT_EQ(wall.barrierType_, kBarrierWall);
    EXPECT_FLOAT_EQ(wall.maximumHeight_.Value(), 99.0f);
    EXPECT_FLOAT_EQ(wall.bermRun_, 2.0f);
    EXPECT_FLOAT_EQ(wall.bermRise_, 1.0f);
    EXPECT_EQ(wall.defaultOnStructure_, 1);
    const auto wallPoints = Members(wall.points_);
    ASSERT_EQ(wallPoints.size(), 2u);
    for (FBarrierPoint* point : wallPoints) {
        EXPECT_FLOAT_EQ(point->z_.Value(), 100);
        EXPECT_FLOAT_EQ(point->height_.Value(), 12);
        EXPECT_FLOAT_EQ(point->increment_.Value(), 1.0f);
        EXPECT_EQ(point->stepsUp_, 3);
        EXPECT_EQ(point->stepsDown_, 3);
        EXPECT_EQ(point->onStructure_, 1);
        // On MAIN ST: one portion for each of its two segments.
        const auto portions = Members(point->shieldedList_);
        ASSERT_EQ(portions.size(), 2u);
        EXPECT_EQ(portions[0]->GetRoadway(), &main);
        EXPECT_EQ(portions[0]->GetRoadPoint(), mainPoints[0]);
        EXPECT_EQ(portions[1]->GetRoadPoint(), mainPoints[1]);
    }
    EXPECT_EQ(wallPoints[0]->name_.str(), "W1");

    const auto receivers = All<FReceiver>();
    ASSERT_EQ(receivers.size(), 3u);
    const struct {
        const char* name;
        float height;
    } expected[] = {{"R1", 5}, {"R2", 5}, {"R 2B", 15}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(receivers[i]->name_.str(), expected[i].name);
        EXPECT_FLOAT_EQ(receivers[i]->height_.Value(), expected[i].height);
        EXPECT_EQ(receivers[i]->sequenceNumber_, firstNumber + static_cast<int32>(i));
        const auto points = Members(receivers[i]->points_);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_FLOAT_EQ(points[0]->z_.Value(), 100);  // stacked on one ground point
        EXPECT_EQ(points[0]->number_, 0);
    }
    // "0 5 0 2*4.5 0": a factor of 5 is 5 hundredths of a decibel, and 4.5 becomes 4.
    using Adjustment = std::tuple<std::string, std::string, int32>;
    EXPECT_EQ(Adjustments(*receivers[0]), (std::vector<Adjustment>{{"SECOND RD", "S1", 4}}));
    EXPECT_EQ(Adjustments(*receivers[1]),
              (std::vector<Adjustment>{
                  {"MAIN ST", "M1", 5}, {"MAIN ST", "M2", 5}, {"SECOND RD", "S1", 4}}));
    EXPECT_TRUE(Adjustments(*receivers[2]).empty());
}

// Lengths in metres and speeds in km/h are stored in feet and mph.
TEST_F(KelvImport, MetricFile) {
    const char* const text =
        "*Y\nMETRIC\n"
        "2 1\nROAD\nCARS 1000 100\nL /\nA 0 0 10\nB 100 0 10\nL /\n"
        "3 1\nWALL\nW1 0 20 13 10 0.5 2\nW2 100 20 13 10\nA /\n"
        "5 2\nR1 50 50 105\nR2 50 50 115\n7/\n";
    ASSERT_EQ(Import(Write("metric.dat", text), false), 1);
    FRoadway& road = *All<FRoadway>().at(0);
    const auto points = Members(road.points_);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1]->x_.Value(), 328.084, 1e-3);
    EXPECT_NEAR(points[1]->z_.Value(), 32.8084, 1e-4);
    EXPECT_NEAR(Flows(*Load(points[0]->traffic_)).at(0).speed, 62.1371, 1e-3);
    EXPECT_FLOAT_EQ(road.width_.Value(), 12);  // set as a stored value

    FBarrier& wall = *All<FBarrier>().at(0);
    const auto wallPoints = Members(wall.points_);
    EXPECT_NEAR(wallPoints[0]->height_.Value(), 9.84252, 1e-4);     // 3 m
    EXPECT_NEAR(wallPoints[0]->increment_.Value(), 1.64042, 1e-4);  // 0.5 m
    EXPECT_EQ(wall.defaultOnStructure_, 0);

    // 105 and 115 m stand 5 ft above the ground: both on 103.476 m, heights 5 ft and
    // 5 + 10 x 3.280839895 = 37.81 ft.
    const auto receivers = All<FReceiver>();
    ASSERT_EQ(receivers.size(), 2u);
    for (FReceiver* r : receivers)
        EXPECT_NEAR(Members(r->points_).at(0)->z_.Value(), 103.476 * 3.280839895, 1e-3);
    EXPECT_FLOAT_EQ(receivers[0]->height_.Value(), 5);
    EXPECT_NEAR(receivers[1]->height_.Value(), 37.8084, 1e-3);
}

// Cancel while the barriers are read: nothing of the file reaches the run, its
// counters stay, and the user is told.
TEST_F(KelvImport, CancelLeavesTheRunAsItWas) {
    const int32 firstNumber = FKelvoraInput::NextReceiverNumber();
    const long before = CountAll();
    EXPECT_EQ(Import(Write("study.dat", kKelvStudy), true, "Reading barriers..."), 0);
    EXPECT_EQ(CountAll(), before);
    EXPECT_EQ(db_.GetTransactionDepth(), 1);
    PtHolder<FPreferences> preferences(run_.GetPreferences());
    EXPECT_EQ(preferences->pointCounters_[kRoadwayPoints], 0);
    EXPECT_EQ(FKelvoraInput::NextReceiverNumber(), firstNumber);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Kelvora import aborted.");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "User Break");

    // Cancel while the objects are being built undoes what was made so far.
    EXPECT_EQ(Import(Write("study.dat", kKelvStudy), true, "Building Barriers Internally"), 0);
    EXPECT_EQ(CountAll(), before);
    EXPECT_EQ(FKelvoraInput::NextReceiverNumber(), firstNumber);
}

// The receiver number runs on over the program's run; the objects' names and
// the run's point numbers follow what the run had.
TEST_F(KelvImport, SecondImportNumbersOn) {
    const std::string path = Write("study.dat", kKelvStudy);
    const int32 firstNumber = FKelvoraInput::NextReceiverNumber();
    ASSERT_EQ(Import(path, false), 1);
    ASSERT_EQ(Import(path, false), 1);
    const auto receivers = All<FReceiver>();
    ASSERT_EQ(receivers.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(receivers[i]->sequenceNumber_, firstNumber + static_cast<int32>(i));
    EXPECT_TRUE(Adjustments(*receivers[4]).empty());  // no factors without the request
    const auto roadways = All<FRoadway>();
    ASSERT_EQ(roadways.size(), 4u);
    EXPECT_EQ(Members(roadways[2]->points_).at(0)->number_, 6);
}

TEST_F(KelvImport, FilesThatCannotBeImported) {
    const long before = CountAll();
    const struct {
        const char* what;
        std::string path;
        const char* message;
    } cases[] = {
        {"missing", (dir_.path() / "none.dat").string(), "Unable to open the file"},
        {"binary", Write("binary.dat", std::string("TITLE\n2 1\nR\0\x01\n", 14)),
         "line 3 holds characters that do not belong in a text file"},
        {"a number out of range", Write("big.dat", "T\n5 1\nR1 1 2 1e12\n"),
         "line 3 holds a number out of range (1e12)"},
        {"nothing to import", Write("empty.dat", "TITLE\nPLAN Y\n1\nGENERAL\n7/\n"),
         "holds no roadways, barriers or receivers"},
        {"the title alone", Write("title.dat", "TITLE\n"), "holds no roadways"},
        {"more points than the run can number",
         Write(
             "many.dat", "T\n2 1\nR\nL /\n" +
                             [] {
                                 std::string points;
                                 for (int i = 0; i < 20000; ++i) points += "p 1 2 3\n";
                                 return points;
                             }() +
                             "L /\n2 1\nS\nL /\n" +
                             [] {
                                 std::string points;
                                 for (int i = 0; i < 13000; ++i) points += "q 1 2 3\n";
                                 return points;
                             }() +
                             "L /\n"),
         "more roadways, barriers, receivers, points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_->Clear();
        EXPECT_EQ(Import(c.path, true), 0);
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_NE(boxes_->Boxes()[0].text.find(c.message), std::string::npos)
            << boxes_->Boxes()[0].text;
        EXPECT_NE(boxes_->Boxes()[0].text.find(c.path), std::string::npos);
        EXPECT_EQ(CountAll(), before);
        EXPECT_EQ(db_.GetTransactionDepth(), 1);
    }
}

// A database that fails part-way (a full disk) leaves nothing of the import behind.
TEST_F(KelvImport, DatabaseFailureUndoesEverything) {
    const long before = CountAll();
    std::string text = "T\n2 1\nR\nCARS 100 50\nL /\n";
    for (int i = 0; i < 400; ++i)
        text += "p" + std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
    text += "L /\n5 1\nR1 1 2 3\n";
    ASSERT_EQ(db_.SetPageLimit(12), PtOK);
    EXPECT_EQ(Import(Write("full.dat", text), false), 0);
    bool told = false;
    for (const auto& box : boxes_->Boxes())
        told = told || (box.caption == "DB Error" && box.text.find("KELVMER") != std::string::npos);
    EXPECT_TRUE(told);
    ASSERT_EQ(db_.SetPageLimit(1 << 30), PtOK);
    EXPECT_EQ(CountAll(), before);
}

// A wall on a structure over a long roadway gets a portion for every segment, and shielding
// factors an adjustment for every segment; the roadway they name was written whole already, and
// writing it again for each of them would make the import grow with their product. With at most
// three writes for every object the run holds afterwards, the import gets through.
TEST_F(KelvImport, WritesEveryObjectAFewTimesAtMost) {
    std::string road = "T\n2 1\nLONG\nCARS 1000 55\nMT 40 50\nHT 20 50\nL /\n";
    for (int i = 0; i < 200; ++i)
        road += "p" + std::to_string(i) + " " + std::to_string(10 * i) + " 0 100\n";
    road += "L /\n";
    const std::string receivers = "5 3\nR1 0 -90 105\nR2 500 -90 105\nR3 1000 -90 105\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a wall on the roadway's structure",
         road + "3 1\nWALL\n" + [] {
             std::string wall;
             for (int i = 0; i < 10; ++i)
                 wall += "w" + std::to_string(i) + " " + std::to_string(100 * i) + " -5 115 100" +
                         (i == 0 ? " 1.0 2\n" : "\n");
             return wall;
         }() + "S /\n1 1\n" + receivers},
        {"shielding factors at every receiver", road + receivers + "6 2\nHEADER\n3*2.5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("long.dat", c.text);
        const long before = CountAll();
        ASSERT_EQ(Import(path, true), 1);  // to learn how many objects the import makes
        const long made = CountAll() - before;
        ASSERT_GT(made, 1500);  // the road points with their traffic, and 597 or more others
        ASSERT_EQ(db_.AbortTransaction(), PtOK);
        ASSERT_EQ(db_.BeginTransaction(), PtOK);
        ASSERT_EQ(CountAll(), before);
        db_.FailWritesAfter(3 * made);
        EXPECT_EQ(Import(path, true), 1);
        db_.FailWritesAfter(-1);
        EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
        EXPECT_EQ(CountAll() - before, made);
        ASSERT_EQ(db_.AbortTransaction(), PtOK);
        ASSERT_EQ(db_.BeginTransaction(), PtOK);
        boxes_->Clear();
    }
}

// Nothing is imported while another long operation (a calculation pumping
// messages) has the run, and the import holds the run busy while it runs.
TEST_F(KelvImport, OneLongOperationAtATime) {
    const std::string path = Write("study.dat", kKelvStudy);
    {
        FLongOperation calculation(FLongOperationKind::Calculation);
        EXPECT_EQ(Import(path, false), 0);
    }
    EXPECT_EQ(PtAllSet<FRoadway>(&db_).GetNum(), 0);
    bool busy = false;
    FKelvoraInput input(nullptr, &run_);
    input.SetEntityMaker(
        [&](FPolylineObject&) { busy = IsLongOperationRunning(FLongOperationKind::Import); });
    ASSERT_EQ(input.Import(path, false), 1);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(IsLongOperationRunning());
}

// Every object made is handed to the drawing data once, receivers first.
TEST_F(KelvImport, EntitiesOfEveryObject) {
    std::vector<int16> kinds;
    FKelvoraInput input(nullptr, &run_);
    input.SetEntityMaker([&](FPolylineObject& object) { kinds.push_back(object.GetTypeCode()); });
    ASSERT_EQ(input.Import(Write("study.dat", kKelvStudy), false), 1);
    EXPECT_EQ(kinds, (std::vector<int16>{kTypeReceiver, kTypeReceiver, kTypeReceiver, kTypeBarrier,
                                         kTypeRoadway, kTypeRoadway}));
}

}  // namespace
}  // namespace vek::test
