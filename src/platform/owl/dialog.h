// dialog.h — dialogs built from the dialog templates of the resources, modal
// or modeless, with their controls placed in dialog units converted with the
// template font's metrics, and control objects bound to controls by id.
#pragma once
#include <QFont>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/owl/window.h"
#include "resources/resource.h"

class QRect;

namespace vek {

class TControl;

// Directions of a transfer between controls and the data behind them.
enum TTransferDirection : int { tdGetData = 0, tdSetData = 1 };

// The dialog font: the template's face (the usual dialog faces map to a
// metric-compatible one) at its point size.
QFont DialogFont(const std::string& face, int points);

// Dialog units to pixels: horizontal units are a quarter of the font's
// average character width, vertical ones an eighth of its height.
class TDialogUnits {
public:
    explicit TDialogUnits(const QFont& font);
    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }
    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int cx, int cy) const;

private:
    int baseX_, baseY_;
};

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, uint32 resId, TModule* module = nullptr);
    // A dialog of a template that is not among the program's resources.
    TDialog(TWindow* parent, const DialogResource& dialogTemplate, TModule* module = nullptr);
    ~TDialog() override;

    // Runs the dialog modally; answers the value it was closed with.
    int Execute();
    // Creates the dialog as a modeless window (shown by Show).
    bool Create() override;
    bool IsModal() const { return modal_; }

    virtual void CmOk();      // closes with IDOK
    virtual void CmCancel();  // closes with IDCANCEL
    // Ends a modal run, or destroys a modeless window, with the value.
    void CloseWindow(int retValue);
    int GetReturnValue() const { return returnValue_; }

    uint32 GetResId() const { return resId_; }
    const DialogResource* GetTemplate() const { return template_; }
    TModule* GetModule() const { return module_; }
    // The control with that id (the first when several share it), or null.
    QWidget* GetDlgItem(int id) const;
    const TDialogUnits& Units() const { return units_; }

    bool EvCommand(uint32 id) override;

    // Moves data between every control that has transfer data and that data
    // (set data: data to controls); set-up transfers the data to the controls.
    virtual void TransferData(TTransferDirection direction);
    // Every control agrees to close (an edit: its text passes its validator); the first
    // that does not has reported why and holds the focus.
    bool ControlsCanClose();

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void SetupWindow() override;
    // A child dialog lies inside its parent's window, without frame or title,
    // and keeps Enter and Escape to itself.
    void SetChildStyle(bool child) { child_ = child; }

private:
    friend class TControl;
    class Widget;
    void AddControl(TControl* control) { controls_.push_back(control); }
    void RemoveControl(TControl* control);
    QWidget* MakeControl(QWidget* parent, const DialogControlResource& c);

    uint32 resId_;
    TModule* module_;
    const DialogResource* template_;
    TDialogUnits units_;
    std::vector<TControl*> controls_;
    bool modal_ = false;
    bool child_ = false;
    int returnValue_ = 0;
};

// A control of a dialog, bound to the template's control of its id when the
// dialog is created.
class TControl : public TWindow {
public:
    TControl(TDialog* parent, int id);
    ~TControl() override;
    int GetId() const { return id_; }
    TDialog* GetDialog() const { return dialog_; }
    void Bind(QWidget* widget) { AttachHandle(widget); }

    // The widget of a control that makes its own (null: the dialog makes the
    // usual widget of the template's kind).
    virtual QWidget* MakeWidget(QWidget* /*parent*/, const DialogControlResource& /*control*/,
                                const DialogResource& /*dialog*/) {
        return nullptr;
    }
    // The dialog's transfer: false when the control has no transfer data.
    virtual bool TransferBound(TTransferDirection /*direction*/) { return false; }

private:
    friend class TDialog;
    TDialog* dialog_;
    int id_;
};

class TStatic : public TControl {
public:
    // At most textLimit characters are shown (0: no limit).
    TStatic(TDialog* parent, int id, unsigned textLimit = 0);
    void SetText(const std::string& text);
    std::string GetText() const;
    void Clear() { SetText(""); }

private:
    unsigned textLimit_;
};

class TButton : public TControl {
public:
    TButton(TDialog* parent, int id) : TControl(parent, id) {}
};

// States of check boxes and radio buttons.
enum : uint16 { BF_UNCHECKED = 0, BF_CHECKED = 1, BF_GRAYED = 2 };

// A check box: checked (1) or not (0).
class TCheckBox : public TControl {
public:
    TCheckBox(TDialog* parent, int id) : TControl(parent, id) {}
    void SetCheck(int state);
    int GetCheck() const;
    void Check() { SetCheck(BF_CHECKED); }
    void Uncheck() { SetCheck(BF_UNCHECKED); }
    void Toggle() { SetCheck(GetCheck() == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED); }

    // The state moves between the control and the data.
    void Transfer(uint16& state, TTransferDirection direction);
    void SetTransferData(uint16* state) { transfer_ = state; }
    bool TransferBound(TTransferDirection direction) override;

private:
    uint16* transfer_ = nullptr;
};

// One of a group of buttons of which one is checked; the template's groups
// decide which buttons exclude each other.
class TRadioButton : public TCheckBox {
public:
    using TCheckBox::TCheckBox;
};

// A framed box with a caption round other controls.
class TGroupBox : public TControl {
public:
    TGroupBox(TDialog* parent, int id) : TControl(parent, id) {}
};

// A progress gauge with a range and a value.
class TGauge : public TControl {
public:
    TGauge(TDialog* parent, int id) : TControl(parent, id) {}
    void SetMinimum(int16 value);
    void SetMaximum(int16 value);
    void SetValue(int16 value);
    int16 GetMinimum() const;
    int16 GetMaximum() const;
    int16 GetValue() const;
    // Repaints the gauge at once, without processing other messages.
    void Refresh();
};

}  // namespace vek
