// The vehicle-flow row shared by the traffic and roadway dialogs.
#include <gtest/gtest.h>

#include "dialogs/trfctdlg.h"

namespace vek {
namespace {

TEST(FlowRow, FormatsTheTwelveCellsWithSpeedsInTheRunsUnits) {
    FVehicleFlowStruct f(kHeavyTrucks);
    f.hourlyVolume_ = 150;
    f.hourlySpeed_.Set(0, 62.137119f);
    f.percentOfTotal_ = 5;
    f.ldnDayPercent_ = 80;
    f.ldnNightPercent_ = 20;
    f.cnelEveningPercent_ = 7;
    EXPECT_EQ(FormatFlowRow(f, 0),
              "Heavy Truck\t150\t62.14\t5\t0.00\t80\t20\t0.00\t0\t7\t0\t0.00\r");
    EXPECT_EQ(FormatFlowRow(f, 1).substr(0, 22), "Heavy Truck\t150\t100.00");
}

TEST(FlowRow, ParsesCellsWithLimitsAndStopsAtTheFirstMissingTab) {
    struct Case {
        const char* row;
        int16 type;
        int32 volume;
        int16 percent;
    } cases[] = {
        {"Auto\t1,250,000\t0\t50", kAutomobiles, 99999, 50},
        {"Buses\t-5\t0\t101", kBuses, 0, 100},
        // Held to 100, never kept as the low 16 bits of the number (70000 is not 4464).
        {"Heavy Truck\t1,200\t0\t70000", kHeavyTrucks, 1200, 100},
        {"auto\t1200\t0\t-3", kNoVehicleType, 1200, 0},
        {"User3\t12", 7, 12, 9},  // the later cells keep their values
    };
    for (const Case& c : cases) {
        FVehicleFlowStruct f;
        f.percentOfTotal_ = 9;
        ParseFlowRow(c.row, &f, 0);
        EXPECT_EQ(f.vehicleType_, c.type) << c.row;
        EXPECT_EQ(f.hourlyVolume_, c.volume) << c.row;
        EXPECT_EQ(f.percentOfTotal_, c.percent) << c.row;
    }
    // Five cells change type, volume, speed, percentage and its speed; Ldn and Lden stay.
    FVehicleFlowStruct f;
    f.ldnDayPercent_ = 60;
    f.cnelSpeed_.Set(0, 30);
    ParseFlowRow("Motorcycle\t10\t100\t3\t50", &f, 1);
    EXPECT_EQ(f.vehicleType_, kMotorcycles);
    EXPECT_NEAR(f.hourlySpeed_.Value(), 62.137f, 1e-2);
    EXPECT_NEAR(f.percentSpeed_.Value(), 31.069f, 1e-2);
    EXPECT_EQ(f.percentOfTotal_, 3);
    EXPECT_EQ(f.ldnDayPercent_, 60);
    EXPECT_FLOAT_EQ(f.cnelSpeed_.Value(), 30.0f);
    EXPECT_EQ(FormatFlowRow(f, 1).substr(0, 20), "Motorcycle\t10\t100.00");
    // No tab: nothing is stored; no flow or no text: nothing happens.
    ParseFlowRow("Auto", &f, 0);
    EXPECT_EQ(f.vehicleType_, kMotorcycles);
    ParseFlowRow("", &f, 0);
    ParseFlowRow("Auto\t1", nullptr, 0);
}

}  // namespace
}  // namespace vek
