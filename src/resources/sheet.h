// sheet.h — the texts of a printed sheet of a graphic view (title block, sheet numbers, scale
// and legends); the version text the title block shows comes from the build.
#pragma once

#include "resources/version.h"

namespace vek {

namespace sheet {
// A printf-style format for a floating-point argument, rounded to a whole number: 12.7 prints as
// 13.
inline constexpr const char* kTick = "%.0f";
// Takes two ints, the sheet's number before the total: 2 and 5 give "Sheet 2 of 5".
inline constexpr const char* kSheetOf = "Sheet %d of %d";
inline constexpr const char* kRotated = "%s (rotated)";
inline constexpr const char* kRunName = "Run name: %s";
inline constexpr const char* kScalePerspective = "Scale: <DNA - due to perspective>";
inline constexpr const char* kScale = "Scale: ";
inline constexpr const char* kScaleFeet = " %.0f feet";
inline constexpr const char* kScaleMeters = " %.0f meters";
// The 0 in %0.2f pads only where a width is given, so this prints as %.2f does: 50 becomes 50.00.
inline constexpr const char* kApproxFeet = "Approx. Scale: 1 inch = %0.2f feet";
inline constexpr const char* kApproxMeters = "Approx. Scale:  1 cm = %0.2f meters";
// The middle argument is a string, such as an entry of kMonths, between two ints; another order
// would not match the format's types.
inline constexpr const char* kDate = "%d %s %d";
// Indexed from 0, so Jan is entry 0 and Dec entry 11; a month counted from 1 needs 1 taken off,
// and index 12 would read past the end.
inline constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr const char* kProject = "Project/Contract No. %s";
inline constexpr const char* kProgram = "VEK %s";
inline constexpr const char* kAnalysisBy = "Analysis By: %s";

// The prefixes from here to kAbsorptiveCrossSection end in a colon and a space, so a name can
// follow directly.
inline constexpr const char* kRoadway = "Roadway: ";
inline constexpr const char* kReceiver = "Receiver: ";
inline constexpr const char* kBarrier = "Barrier: ";
inline constexpr const char* kWallBarrier = "Wall Barrier: ";
inline constexpr const char* kBermBarrier = "Berm Barrier: ";
inline constexpr const char* kBuildingRow = "Building Row: ";
inline constexpr const char* kTerrainLine = "Terrain Line: ";
inline constexpr const char* kGroundZone = "Ground Zone: ";
inline constexpr const char* kTreeZone = "Tree Zone: ";
inline constexpr const char* kContourZone = "Contour Zone: ";
inline constexpr const char* kParallelBarrier = "Parallel Barrier: ";
inline constexpr const char* kSkewSection = "Skew Section: ";
inline constexpr const char* kAnalysisLocation = "Analysis Location: ";
inline constexpr const char* kCrossSection = "Cross Section: ";
inline constexpr const char* kAbsorptiveCrossSection = "Absorptive Cross Section: ";
inline constexpr const char* kPolygon = "polygon";
inline constexpr const char* kDashedPolygon = "dashed polygon";
inline constexpr const char* kTopToBottomLine = "top to bottom line";
}  // namespace sheet

}  // namespace vek
