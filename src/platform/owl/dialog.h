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

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void SetupWindow() override;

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

// A check box: checked (1) or not (0).
class TCheckBox : public TControl {
public:
    TCheckBox(TDialog* parent, int id) : TControl(parent, id) {}
    void SetCheck(int state);
    int GetCheck() const;
    void Check() { SetCheck(1); }
    void Uncheck() { SetCheck(0); }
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
