// listview.h — a read-only view of lines of text of a run: the findings of the
// input checks and the calculation's diagnostic listing. It is no view of the
// run's own notifications and never reports changes.
#pragma once
#include <string>
#include <vector>

#include "calcsnd/calcdebg.h"
#include "platform/docview/docview.h"
#include "platform/owl/window.h"

class QListWidget;

namespace vek {

class FListView : public TView, public TWindow, public FListLines {
public:
    explicit FListView(TDocument& document, TWindow* parent = nullptr);
    ~FListView() override;

    static const char* StaticName();
    const char* GetViewName() override { return caption_.c_str(); }
    TWindow* GetWindow() override { return this; }
    bool SetDocTitle(const char* title, int index) override;
    bool CanClose() override { return true; }

    // FListLines
    void Clear() override;
    void AppendLine(const std::string& text) override;
    void SetCaption(const std::string& caption) override;

    std::vector<std::string> Lines() const;
    // "<caption> : <run title>"
    std::string GetTitle() const;

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void SetupWindow() override;

private:
    std::string caption_ = "List View";
    int16 titleIndex_ = 0;
    std::vector<std::string> pending_;  // lines written before the window exists
};

// Makes list views for the calculation: each run's new list view is shown in
// the frame (installed with SetListViewMaker).
void InstallListViews();

}  // namespace vek
