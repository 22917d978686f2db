// viewnames.h — the names of the views and of their families: each view's
// name (the query for an open view of a kind compares it), the family text
// every view reports, and the descriptions of the view templates.
#pragma once

namespace vek {

inline constexpr const char* kVekViewClass = "VEK View";
inline constexpr const char* kObjectViewType = "Object View";
inline constexpr const char* kInputObjectViewType = "Input Object View";
inline constexpr const char* kListViewName = "List View";
inline constexpr const char* kPlanViewName = "Plan View";
inline constexpr const char* kSkewSectionName = "Skew Section";
inline constexpr const char* kBarrierViewName = "Barrier View";
inline constexpr const char* kRoadwayProfileViewName = "Roadway Profile View";
inline constexpr const char* kPerspectiveViewName = "Perspective View";
inline constexpr const char* kParallelBarrierViewName = "Parallel Barrier View";
inline constexpr const char* kContainerDialogType = "Container Dialog";
inline constexpr const char* kTableDialogType = "Table Dialog";

// Input dialogs, one per kind and run.
inline constexpr const char* kInputDialogNames[] = {"Barrier Input",
                                                    "Receiver Input",
                                                    "Building Row Input",
                                                    "Tree Zone Input",
                                                    "Terrain Line Input",
                                                    "Ground Zone Input",
                                                    "Contour Zone Input",
                                                    "Roadway Input",
                                                    "Traffic Input",
                                                    "User-defined Vehicles",
                                                    "Parallel Cross Section Input",
                                                    "Parallel Analysis Location Input",
                                                    "Parallel Roadways Input"};

// Tables, a new one each time.
inline constexpr const char* kTableNames[] = {
    "Barrier Descriptions Table", "Barrier Input Table",
    "Building Row Input Table",   "Terrain Line Input Table",
    "Ground Zone Input Table",    "Receiver Adjustment Factors Input Table",
    "Receiver Input Table",       "Roadway Input Table",
    "Tree Zone Input Table"};

// View kinds: each graphic view's New View command and help context.
enum : int {
    kViewKindPerspective = 58,
    kViewKindRoadwayProfile = 59,
    kViewKindPlan = 60,
    kViewKindBarrierElevation = 61,
    kViewKindSkewSection = 62,
    kViewKindParallelBarrier = 305,
};

// The names of the object types in descriptions, by FObject type code 1 to 14.
inline constexpr const char* kObjectTypeNames[] = {
    "Receiver",          "Roadway",          "Barrier",       "Building Row",     "Terrain Line",
    "Ground Zone",       "Tree Zone",        "Image Roadway", "Contour Zone",     "DXF Object",
    "Analysis Location", "Parallel Roadway", "Cross Section", "Parallel Barrier",
};

}  // namespace vek
