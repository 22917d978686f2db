// ptobjdlg.h — what the input dialogs of building rows and of tree, ground and contour zones
// share: one object of the kind at a time with its numbered points in the sheet (number, then
// x and y, and z where the kind shows it, in the run's length unit), the name combo box on
// every page and a page of notes.
#pragma once
#include <memory>
#include <string>

#include "dialogs/objpage.h"
#include "dialogs/sgcntdlg.h"
#include "document/zordoc.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "platform/core/types.h"
#include "platform/db/dberror.h"
#include "platform/owl/edit.h"

namespace vek {

// A point's row: "%d\t%f\t%f\r" of number, x and y, with "\t%f" of z before the "\r" when
// the row carries z.
std::string FormatOutlineRow(const FPoint& point, int16 units, bool withZ);
// The number at the start of the text, then x, y and (when the row carries it) z after the
// tabs, in the unit system; a missing tab keeps that coordinate and the following ones.
// Nothing without a point or text.
void ParseOutlineRow(const std::string& text, FPoint* point, int16 units, bool withZ);

// What names and lays out a kind's dialog: its view name, the module its database error boxes
// name, its template, the sheet's coordinate columns with a unit (2 from column 2, or 3) and
// whether a row's text carries z. A kind whose changes never touch the sound levels leaves the
// run's results valid whatever the caller of SetDirty says.
struct FOutlineDialogFacts {
    const char* viewName;
    const char* moduleName;
    uint32 resId;
    int columns;
    bool rowsHaveZ;
    bool changesResults = true;
};

// The kind of a dialog: the object class, its default point class and the preferences'
// factory of new objects; a kind adds its dialog's facts as kDialog.
template <class T, class Point, T* (FPreferences::*Factory)(T*)>
struct FOutlineKind {
    using Object = T;
    static T* New(FPreferences& preferences) { return (preferences.*Factory)(nullptr); }
    // The point of a row made while there is no current object.
    static FPoint* NewDefaultPoint() { return new Point(); }
};

// GeneralPage and NotesPage are the kind's two pages, each made with the dialog and the object.
template <class Kind, class GeneralPage, class NotesPage>
class FOutlineDialog : public FObjectInputDialog<typename Kind::Object> {
public:
    using Object = typename Kind::Object;
    using Base = FObjectInputDialog<Object>;

    FOutlineDialog(FZORDocument& document, TWindow* parent = nullptr,
                   uint32 resId = Kind::kDialog.resId, TModule* module = nullptr)
        : TDialog(parent, resId, module), Base(document, parent, resId, module) {}

    static const char* StaticName() { return Kind::kDialog.viewName; }
    const char* GetViewName() override { return StaticName(); }
    void SetDirty(bool changed, bool affectsResults) override {
        FSegContDialog::SetDirty(changed, affectsResults && Kind::kDialog.changesResults);
    }

    int16 GetObjectType() override {
        static const int16 kind = Object().GetKindIndex();
        return kind;
    }
    // A new object from the run's defaults (the kind's template when there is one), attached
    // to the run but not stored.
    void CreateDefaultObject() override {
        this->ReleaseCurrentObject();
        object_ =
            this->template NewDefaultObject<Object>(&Kind::New, Kind::kDialog.moduleName, __LINE__);
    }

    // The coordinate columns' headings get the run's length unit: "X (ft)".
    void UpdateUnitLabels() override {
        const char* unit = Float32MetersFeet().UnitLabel(this->GetZORDocument()->units);
        for (int i = 0; i < kColumns; ++i) {
            if (!titles_[i])
                titles_[i] = std::make_unique<FSpreadColumnTitle>(i + 2, this->GetSpreadSheet());
            titles_[i]->SetUnit(unit);
        }
    }

    PtAllSetBase* CreateAllSet() override { return this->template NewRunSet<PtAllSet<Object>>(); }

    std::string FormatRow(PtObject* element, int32) override {
        auto* p = dynamic_cast<FPoint*>(element);
        return p ? FormatOutlineRow(*p, this->GetZORDocument()->units, kRowsHaveZ) : std::string();
    }
    void ParseRow(const std::string& text, PtObject* element) override {
        ParseOutlineRow(text, dynamic_cast<FPoint*>(element), this->GetZORDocument()->units,
                        kRowsHaveZ);
    }
    FRowElementList* GetRowElementSet() override { return object_ ? &object_->points_ : nullptr; }

    PtObject* CreateRowElement() override {
        FPoint* p = this->NewRowPoint(object_);
        return object_ ? p : Kind::NewDefaultPoint();
    }

    // Tab 0 the General page, tab 1 the Notes page, which collapses the whole sheet.
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override {
        if (index == 1) {
            static const int all[] = {1, 2, 3, 4};
            this->SetHiddenColumns(all, kColumns + 1);
            page = std::make_unique<NotesPage>(this, object_);
        } else {
            this->SetHiddenColumns(nullptr, 0);
            page = std::make_unique<GeneralPage>(this, object_);
        }
    }

protected:
    // The run's first object of the kind, or a new default one; the point numbers locked.
    void SetupWindow() override {
        this->ShowFirstObject();
        FSegContDialog::SetupWindow();
        this->LockColumn(1);
    }

    using Base::object_;

private:
    static constexpr int kColumns = Kind::kDialog.columns;
    static constexpr bool kRowsHaveZ = Kind::kDialog.rowsHaveZ;

    std::unique_ptr<FSpreadColumnTitle> titles_[3];
};

// The page base of an outline kind, owned by the common dialog base: the name combo box's id
// and length are the kind's.
template <class T, int NameId = kIdNameCombo, unsigned NameLength = 50>
class FOutlineTabDialog : public FObjectTabDialog<FSegContDialog, T> {
public:
    FOutlineTabDialog(FSegContDialog* parent, uint32 resId, T* object)
        : FObjectTabDialog<FSegContDialog, T>(parent, resId, object, NameId, NameLength) {}
};

}  // namespace vek
