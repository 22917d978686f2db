// Typed notifications: each code's payload reaches a view only as the code's
// own type; a payload of another type, or none, is never read as it.
#include "nobject/vncodes.h"

#include <gtest/gtest.h>

#include "platform/docview/docview.h"

namespace vek {
namespace {

class Doc : public TDocument {};

// Handles 25 (an object changed), 37 (the apply query) and 30 (no payload).
class TableView : public TView {
public:
    explicit TableView(TDocument& doc) : TView(doc) {
        Responses().On<vnObjectChanged>([this](const ViewNotificationStruct& s) {
            changedKinds.push_back(s.kind);
            return true;
        });
        Responses().On<vnQueryApply>([this](const ApplyQueryStruct& q) {
            prompts.push_back(q.prompt);
            return holdsChanges;
        });
        Responses().On<vnResultsInvalidated>([this] {
            ++invalidated;
            return true;
        });
    }
    const char* GetViewName() override { return "Table"; }
    std::vector<int16> changedKinds;
    std::vector<int32> prompts;
    int invalidated = 0;
    bool holdsChanges = false;
};

TEST(TypedNotifications, EachHandlerGetsItsCodesPayload) {
    Doc doc;
    auto* a = new TableView(doc);
    auto* b = new TableView(doc);
    ViewNotificationStruct changed;
    changed.kind = 4;
    EXPECT_TRUE(doc.Notify<vnObjectChanged>(changed, a));
    EXPECT_TRUE(a->changedKinds.empty());
    EXPECT_EQ(b->changedKinds, std::vector<int16>{4});

    ApplyQueryStruct query;
    query.prompt = 25655;
    b->holdsChanges = true;
    EXPECT_EQ(doc.Query<vnQueryApply>(query), b);  // a answers false
    EXPECT_EQ(a->prompts, std::vector<int32>{25655});

    doc.Notify<vnResultsInvalidated>();
    EXPECT_EQ(a->invalidated + b->invalidated, 2);
    // A code neither handles passes them by: the broadcast answers true.
    EXPECT_TRUE(doc.Notify<vnLevelsCalculated>());
}

// Sent past the typed helpers, a payload of the wrong type (or none) finds no
// entry: the handler is not called with a misread payload.
TEST(TypedNotifications, AWronglyTypedPayloadIsNeverRead) {
    Doc doc;
    auto* view = new TableView(doc);
    ApplyQueryStruct notAnObject;
    EXPECT_TRUE(doc.NotifyViews(vnObjectChanged, TNotifyItem(notAnObject)));
    EXPECT_TRUE(doc.NotifyViews(vnObjectChanged));
    EXPECT_TRUE(view->changedKinds.empty());
    EXPECT_EQ(doc.QueryViews(vnQueryApply, TNotifyItem(notAnObject.kind)), nullptr);
    EXPECT_TRUE(view->prompts.empty());

    ViewNotificationStruct s;
    const TNotifyItem item(s);
    EXPECT_EQ(PayloadOf<vnObjectChanged>(vnObjectChanged, item), &s);
    EXPECT_EQ(PayloadOf<vnObjectCreated>(vnObjectChanged, item), nullptr);  // another code
    EXPECT_EQ(PayloadOf<vnQueryApply>(vnQueryApply, item), nullptr);        // another type
}

// The typed sends accept only the code's payload type, and no payload for
// codes without one.
template <int Code, class P>
concept SendsWith = requires(TDocument& d, const P& p) {
    d.Notify<Code>(p);
};
template <int Code>
concept SendsBare = requires(TDocument& d) {
    d.Notify<Code>();
};

static_assert(SendsWith<vnObjectChanged, ViewNotificationStruct>);
static_assert(!SendsWith<vnObjectChanged, ApplyQueryStruct>);
static_assert(!SendsBare<vnObjectChanged>);
static_assert(SendsBare<vnLevelsCalculated>);
static_assert(!SendsWith<vnLevelsCalculated, ViewNotificationStruct>);
static_assert(SendsWith<vnCommit, bool>);
static_assert(SendsWith<vnPerturbChanged, PerturbNotificationStruct>);

}  // namespace
}  // namespace vek
