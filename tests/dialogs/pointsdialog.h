// pointsdialog.h — the smallest input dialog over the tab and spreadsheet
// parts: a terrain line's name on its pages and its points in the sheet
// ("%d\t%f\t%f\t%f\r" in the run's length unit), as the terrain line dialog
// will show them.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "dialogs/elevdlg.h"
#include "dialogs/sprddlg.h"
#include "dialogs/tabdlg.h"
#include "document/zordoc.h"

namespace vek::test {

inline const DialogResource& PointsTemplate() {
    static const DialogResource d = [] {
        using K = ControlKind;
        DialogResource r{9101,
                         "Terrain Line Input",
                         true,
                         570,
                         105,
                         "Arial",
                         8,
                         {{kIdExitButton, K::PushButton, "Exit", 528, 3, 37, 23},
                          {kIdPageArea, K::Static, "", 5, 3, 515, 35},
                          {kIdInputSheet, K::SpreadSheet, "", 5, 40, 515, 50},
                          {kIdTabStrip, K::TabCtl, "", 0, 90, 523, 15}}};
        r.spreadSheets.push_back({kIdInputSheet,
                                  {{"Pnt. #", 8, kCellInteger, 0, 0, 32767, true},
                                   {"X", 14, kCellDecimal, 6, -1e9, 1e9},
                                   {"Y", 14, kCellDecimal, 6, -1e9, 1e9},
                                   {"Z", 14, kCellDecimal, 6, -1e9, 1e9}}});
        r.tabCtls.push_back({kIdTabStrip, {"General", "Notes", "Unused"}});
        return r;
    }();
    return d;
}

inline const DialogResource& PageTemplate() {
    static const DialogResource d{9102,
                                  "",
                                  false,
                                  515,
                                  35,
                                  "Arial",
                                  8,
                                  {{-1, ControlKind::Static, "&Name:", 5, 8, 30, 10},
                                   {kIdNameCombo, ControlKind::ComboBox, "", 40, 6, 120, 60, 0,
                                    TextAlign::Left, kStyleDropDown}}};
    return d;
}

class NamePage : public FChildTabDialog {
public:
    NamePage(TWindow* parent, FElevationLine* line)
        : FChildTabDialog(parent, PageTemplate()), combo(this, kIdNameCombo, 20), line_(line) {}
    void SetCurrentObject(PtObject* object, int) override {
        line_ = dynamic_cast<FElevationLine*>(object);
    }
    int TransferObject(void*, TTransferDirection direction) override {
        ++transfers;
        return line_ ? TransferNameCombo(this, line_, line_->name_, &combo, direction) : 0;
    }
    bool CanClose() override { return !refuseClose; }
    TComboBox combo;
    bool refuseClose = false;
    int transfers = 0;

private:
    FElevationLine* line_;
};

class PointsDialog : public FTabDialog, public FSpreadDialog {
public:
    PointsDialog(FZORDocument& doc, FElevationLine* line)
        : TDialog(nullptr, PointsTemplate()),
          FTabDialog(nullptr, PointsTemplate().id),
          FSpreadDialog(nullptr, PointsTemplate().id, kIdInputSheet),
          doc_(doc),
          line_(line) {}

    // As an input dialog sets itself up: the sheet part, then the tab part.
    void SetupWindow() override {
        TDialog::SetupWindow();
        SetupSpreadPart();
        SetupTabPart();
    }
    int Transfer(void* buffer, TTransferDirection direction) override {
        return FSpreadDialog::Transfer(buffer, direction) + FTabDialog::Transfer(buffer, direction);
    }

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override {
        if (index == 2) return;  // a tab without a page
        auto p = std::make_unique<NamePage>(this, line_);
        lastPage = p.get();
        if (index == 1) {
            static const int all[] = {1, 2, 3, 4};
            SetHiddenColumns(all, 4);
        } else {
            SetHiddenColumns(nullptr, 0);
        }
        page = std::move(p);
    }
    FObjectSelectNameListComboData* GetNameList() override { return &names; }

    std::string FormatRow(PtObject* element, int32) override {
        auto* p = dynamic_cast<FPoint*>(element);
        if (!p) return {};
        char text[200];
        std::snprintf(text, sizeof text, "%d\t%f\t%f\t%f\r", p->number_, p->x_.Get(doc_.units),
                      p->y_.Get(doc_.units), p->z_.Get(doc_.units));
        return text;
    }
    void ParseRow(const std::string& text, PtObject* element) override {
        auto* p = dynamic_cast<FPoint*>(element);
        if (!p || text.empty()) return;
        ++parsed;
        ParsePointRow(text, p, doc_.units);
    }
    PtObject* GetSpreadObject() override { return line_; }
    FZORDocument* GetZORDocument() override { return &doc_; }
    FRowElementList* GetRowElementSet() override { return line_ ? &line_->points_ : nullptr; }
    PtObject* CreateRowElement() override {
        auto* p = new FNamedPoint();
        p->number_ = static_cast<int16>(100 + ++made);
        return p;
    }
    void SetDirty(bool changed, bool) override { dirty = changed; }
    bool IsModified() override { return dirty; }

    FObjectSelectNameListComboData names;
    NamePage* lastPage = nullptr;
    bool dirty = false;
    int parsed = 0;
    int made = 0;

private:
    FZORDocument& doc_;
    FElevationLine* line_;
};

}  // namespace vek::test
