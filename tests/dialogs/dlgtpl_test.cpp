// Which input dialog the graphic views' Input menu opens for an object kind.
#include "dialogs/dlgtpl.h"

#include <gtest/gtest.h>

#include <string>

#include "nobject/fobject.h"

namespace vek::test {
namespace {

// The kind is the one the objects themselves answer (and the views pass on).
TEST(InputDialogNames, EachKindOpensTheDialogOfItsObjects) {
    const struct {
        int16 kind;
        const char* name;
    } cases[] = {
        {FReceiver().GetKindIndex(), "Receiver Input"},
        {FRoadway().GetKindIndex(), "Roadway Input"},
        {FBarrier().GetKindIndex(), "Barrier Input"},
        {FBuilding().GetKindIndex(), "Building Row Input"},
        {FElevationLine().GetKindIndex(), "Terrain Line Input"},
        {FGroundZone().GetKindIndex(), "Ground Zone Input"},
        {FTreeZone().GetKindIndex(), "Tree Zone Input"},
        {FContourZone().GetKindIndex(), "Contour Zone Input"},
    };
    for (const auto& c : cases) {
        const char* name = InputDialogNameOfKind(c.kind);
        ASSERT_NE(name, nullptr) << c.kind;
        EXPECT_EQ(std::string(name), c.name) << c.kind;
    }
    EXPECT_EQ(InputDialogNameOfKind(-1), nullptr);
    EXPECT_EQ(InputDialogNameOfKind(8), nullptr);  // DXF objects have no dialog
}

}  // namespace
}  // namespace vek::test
