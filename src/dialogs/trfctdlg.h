// trfctdlg.h — traffic entry: the twelve-cell row of a vehicle flow shared by
// the traffic and roadway dialogs, the vehicle-type list of their first
// column, and the copy of a traffic choice that one roadway segment owns.
#pragma once
#include <string>

#include "nobject/fpoint.h"
#include "nobject/trafic.h"

namespace vek {

class FObject;
class FRoadway;
class FZORDocument;
class TVbxSpreadSheet;
class TWindow;

// The run's traffic entry types, by the preferences' field.
inline constexpr const char* kTrafficEntryTypeNames[4] = {"LAeq1h Hourly", "LAeq1h Percent", "Ldn",
                                                          "Lden"};
const char* TrafficEntryTypeName(int16 type);  // outside 0..3: the first

// The highest hourly volume a flow holds.
constexpr int32 kMaxHourlyVolume = 99999;

// The vehicle type of a name, compared whole and in its case; 9 for anything else.
int16 VehicleTypeOfName(const std::string& name);

// "%s\t%ld\t%.2f\t%d\t%.2f\t%d\t%d\t%.2f\t%d\t%d\t%d\t%.2f\r": the type's name, the hourly
// volume and speed, the percentage and its speed, Ldn day, night and speed, Lden day, evening,
// night and speed; speeds in the run's units.
std::string FormatFlowRow(const FVehicleFlowStruct& flow, int16 units);
// A row text into the flow: the type's name before the first tab (no tab: nothing stored), then
// each cell after its tab until a tab is missing. Volumes are held to 0..99999, percentages to
// 0..100; thousands separators in numbers are ignored.
void ParseFlowRow(const std::string& text, FVehicleFlowStruct* flow, int16 units);

// The choices of the vehicle-type cells: the five standard types, the user-defined vehicles the
// run's emission defines (a similar type other than none), "Unknown"; each followed by a tab.
std::string VehicleTypeChoices(FZORDocument& document);
// Writes the choices into column 1 of every row of the sheet.
void SetVehicleTypeChoices(TVbxSpreadSheet& sheet, const std::string& choices);

// Gives the segment beginning at the point a private copy of the traffic choice, named
// "<roadway>::<point number>". The point's previous choice is deleted with its flows when it was
// the segment's own; a shared one only loses the reference. Failures are shown (module, line)
// and answer false; the point keeps whatever was stored before the failing step.
bool GiveSegmentTraffic(FRoadway& roadway, FRoadPoint& point, const FTrafficChoice& source,
                        TWindow* owner, const char* module);

// Deletes an input object with what it owns, for its dialog's Delete: a roadway goes with its
// points and their private traffic (with its flows); traffic choices it merely refers to stay.
int16 DeleteRoadwayOwned(FRoadway& roadway);

}  // namespace vek
