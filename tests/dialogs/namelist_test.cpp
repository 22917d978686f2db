// Object name lists: only named objects of the run are listed, every lookup
// goes by reference, and the list owns its references.
#include "dialogs/namelist.h"

#include <gtest/gtest.h>

#include "dialogs/runfixture.h"

namespace vek::test {
namespace {

template <class List>
class NameLists : public RunTest {};
using ListKinds = ::testing::Types<FObjectSelectNameListComboData, FObjectSelectNameListData>;
TYPED_TEST_SUITE(NameLists, ListKinds);

TYPED_TEST(NameLists, NamedStoredObjectsAreListedByReference) {
    PtHolder<FElevationLine> a(this->StoreLine("Ridge", 0));
    PtHolder<FElevationLine> unnamed(this->StoreLine("", 0));
    PtHolder<FElevationLine> twin(this->StoreLine("Ridge", 0));  // the same name again
    FElevationLine unstored;
    unstored.name_ = "Draft";

    TypeParam list;
    EXPECT_EQ(FillObjectNameList(list, this->Doc()->elevationLineSet.get()), kEndOfSet);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetStrings(), (std::vector<std::string>{"Ridge", "Ridge"}));
    EXPECT_EQ(list.GetSelIndex(), -1);

    // Equal names, different objects; the empty-named and the unstored are not found.
    EXPECT_EQ(IndexOfObjectInNameList(list, a.get()), 0);
    EXPECT_EQ(IndexOfObjectInNameList(list, twin.get()), 1);
    EXPECT_EQ(IndexOfObjectInNameList(list, unnamed.get()), -1);
    EXPECT_EQ(IndexOfObjectInNameList(list, &unstored), -1);
    EXPECT_EQ(FindInObjectNameList(list, FObjectRef(twin.get())), 1);
    EXPECT_EQ(FindInObjectNameList(list, FObjectRef()), -1);

    EXPECT_EQ(SelectInObjectNameList(list, twin.get()), 1);
    EXPECT_EQ(list.GetSelIndex(), 1);
    EXPECT_EQ(SelectInObjectNameList(list, &unstored), -1);
    EXPECT_EQ(list.GetSelIndex(), 1);

    // Renaming: a listed object's entry changes; an unstored one adds nothing;
    // an unlisted stored one is added and selected.
    RenameInObjectNameList(list, a.get(), "North Ridge", false);
    EXPECT_EQ(list.GetStrings()[0], "North Ridge");
    EXPECT_EQ(list.GetSelIndex(), 1);
    RenameInObjectNameList(list, &unstored, "Draft", true);
    EXPECT_EQ(list.GetCount(), 2);
    unnamed->name_ = "Valley";
    RenameInObjectNameList(list, unnamed.get(), "Valley", false);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetStrings()[2], "Valley");
    EXPECT_EQ(list.GetSelIndex(), 2);
    // The reference loads that very object.
    PtObject* loaded = nullptr;
    ASSERT_EQ(list.At(2)->LoadObject(loaded), PtOK);
    EXPECT_EQ(loaded, unnamed.get());
    loaded->Release();

    // Removing keeps positions of the two lists equal; a kept reference is the caller's.
    std::unique_ptr<FObjectRef> kept = RemoveFromObjectNameList(list, 0, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, FObjectRef(a.get()));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(IndexOfObjectInNameList(list, twin.get()), 0);
    EXPECT_EQ(RemoveFromObjectNameList(list, 0, true), nullptr);
    EXPECT_EQ(RemoveFromObjectNameList(list, 7, true), nullptr);
    EXPECT_EQ(list.GetCount(), 1);

    ClearObjectNameList(list);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetSelIndex(), -1);

    // A missing set leaves the list as it was.
    AddToObjectNameList(list, a.get());
    EXPECT_EQ(FillObjectNameList(list, nullptr), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

// Fill walks the set in set order and starts afresh.
TYPED_TEST(NameLists, FillReplacesWhatTheListHeld) {
    PtHolder<FElevationLine> first(this->StoreLine("A", 0));
    PtHolder<FElevationLine> second(this->StoreLine("B", 0));
    TypeParam list;
    AddToObjectNameList(list, second.get());
    AddToObjectNameList(list, second.get());
    FillObjectNameList(list, this->Doc()->elevationLineSet.get());
    EXPECT_EQ(list.GetStrings(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace vek::test
