// framewin.h — frame windows: the frame with its menu, accelerators and icon,
// the decorated MDI frame that carries tool bars and a status bar around an
// MDI client, the client and its children.
#pragma once
#include <QMetaObject>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/owl/window.h"
#include "resources/resource.h"

class QMenu;
class QSize;
class QMenuBar;
class QAction;
class QGridLayout;
class QBoxLayout;

namespace vek {

class TGadgetWindow;
class TStatusBar;
class TMDIClient;
class TMDIChild;

// A highlighted menu entry, as the frame hears of it.
struct TMenuSelect {
    uint32 itemId = 0;       // the command of a plain item
    bool isPopup = false;    // a pop-up menu is highlighted
    uint32 firstItemId = 0;  // a pop-up's first item's command (0 when it is no command)
    bool closing = false;    // the menu closes
};

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, std::string title, bool trackMenuSelection = false);
    ~TFrameWindow() override;

    // Builds the menu bar from a menu resource; false when there is none.
    bool AssignMenu(uint32 menuId);
    bool SetAcceleratorTable(uint32 id);
    void SetIcon(uint32 iconId);
    uint32 GetIconId() const { return iconId_; }
    QMenuBar* GetMenuBar() const;
    // The top-level pop-ups of the menu bar, in order.
    std::vector<QMenu*> GetMenus() const;

    // Routes the command of a matching accelerator; true when the command ran.
    bool TranslateAccelerator(int key, unsigned modifiers);

    // The hint shown in the status bar: the string-table text of a command.
    bool GetMenuTracking() const { return trackMenuSelection_; }
    void SetMenuTracking(bool on) { trackMenuSelection_ = on; }
    virtual void EvMenuSelect(const TMenuSelect& select);
    void SetHintCommand(uint32 id);
    uint32 GetHintCommand() const { return hintCommand_; }
    void SetHintBar(TStatusBar* bar) { hintBar_ = bar; }

    // Brings the tool buttons' enabled and pressed states up to date.
    virtual void IdleAction();

    bool CanClose() override;
    bool EvEvent(QEvent* event) override;

    // The main window opens where it was when the program last ended (kept in vek.ini),
    // moved and clipped onto the screen; on a first start it fills the screen's free area.
    void RestorePlacement();
    void SavePlacement() const;

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    // A top-level menu is about to open.
    virtual void EvMenuOpening(QMenu* /*popup*/) {}
    // The widget that holds the client area and the decorations.
    QWidget* GetCentral() const;
    void SetupMenuEnabling(QMenu* menu);

private:
    void BuildMenu(QMenu* into, const std::vector<MenuItemResource>& items);
    bool trackMenuSelection_;
    uint32 menuId_ = 0;
    uint32 iconId_ = 0;
    const AcceleratorResource* accelerators_ = nullptr;
    uint32 hintCommand_ = 0;
    TStatusBar* hintBar_ = nullptr;
};

class TDecoratedMDIFrame : public TFrameWindow {
public:
    enum class TLocation { Top, Bottom, Left, Right };
    // The frame takes the client and shows it in the middle.
    TDecoratedMDIFrame(std::string title, uint32 menuId, std::unique_ptr<TMDIClient> client,
                       bool trackMenuSelection);
    ~TDecoratedMDIFrame() override;

    TMDIClient* GetClientWindow() const { return client_.get(); }
    // Puts a decoration on a side of the frame (moving it when it is there already).
    void Insert(TGadgetWindow& decoration, TLocation location);
    TLocation GetLocation(const TGadgetWindow& decoration) const;
    // Lays the decorations out again.
    void Layout();
    void IdleAction() override;
    // Every child window agrees to close.
    bool CanClose() override;

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void SetupWindow() override;
    // The menu that holds Cascade lists the open windows below its own items.
    void EvMenuOpening(QMenu* popup) override;

private:
    uint32 menuId_;
    std::unique_ptr<TMDIClient> client_;
    std::vector<std::pair<TGadgetWindow*, TLocation>> decorations_;
    QGridLayout* grid_ = nullptr;
    QBoxLayout* sides_[4] = {};  // by TLocation
};

class TMDIClient : public TWindow {
public:
    TMDIClient();
    ~TMDIClient() override;

    TMDIChild* GetActiveMDIChild() const;
    std::vector<TMDIChild*> GetChildren() const;
    void SetBackground(uint32 rgb);

    // Closes every child that agrees; false when one refused.
    virtual bool CloseChildren();
    void CascadeChildren();
    void TileChildren(bool horizontal);
    void ArrangeIcons();
    // The keys of the client area: Ctrl+F6 activates the next child, Ctrl+Shift+F6 the one
    // before, Ctrl+F4 closes the active child (Ctrl+Tab goes back to the child active before,
    // as the area itself answers it). True when the key was taken.
    bool TranslateMDIKey(int key, unsigned modifiers);
    enum class TMDIKeyAction { Next, Previous, Close, ByArea };
    struct TMDIKey {
        uint16 key;
        unsigned modifiers;  // kAccel...
        uint32 textId;       // what it does, for the list of keyboard shortcuts
        TMDIKeyAction action;
    };
    // The keys TranslateMDIKey answers, and the one the area answers itself.
    static const std::vector<TMDIKey>& MDIKeys();
    // The room the children have, in pixels.
    QSize GetArea() const;

    // A child became active (or none: null).
    virtual void EvMDIActivate(TMDIChild* /*child*/) {}
    // A child has been closed; its object may now be deleted.
    virtual void EvChildClosed(TMDIChild* /*child*/) {}

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void SetupWindow() override;

private:
    friend class TMDIChild;
    void AddChild(TMDIChild* child);
    void RemoveChild(TMDIChild* child);
    std::vector<TMDIChild*> children_;
    uint32 background_ = 0xFFFFFFFF;
};

// The size limits of a window: its largest size and largest size by dragging (pixels).
struct TMinMaxInfo {
    TPoint ptMaxSize;
    TPoint ptMaxTrackSize;
};

// The frame of one window in the client area; the client window fills it.
class TMDIChild : public TWindow {
public:
    TMDIChild(TMDIClient& parent, std::string title, TWindow* clientWnd,
              bool shrinkToClient = false);
    ~TMDIChild() override;

    // None once the client window has been destroyed: the view behind it is gone too.
    TWindow* GetClientWindow() const { return clientGone_ ? nullptr : clientWnd_; }
    TMDIClient& GetMDIClient() const { return client_; }
    bool GetShrinkToClient() const { return shrinkToClient_; }
    void SetIcon(uint32 iconId);
    uint32 GetIconId() const { return iconId_; }
    void Activate();
    bool CanClose() override;
    // The client window has been destroyed (the view went away first).
    bool IsClientGone() const { return clientGone_; }
    // Asked for the frame's size limits; the default leaves them as they are.
    virtual void EvGetMinMaxInfo(TMinMaxInfo& /*info*/) {}
    // Asks EvGetMinMaxInfo again and applies the answer.
    void UpdateSizeLimits();

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    void EvClosed() override;

private:
    friend class TMDIClient;
    TMDIClient& client_;
    bool clientGone_ = false;
    bool closed_ = false;
    QMetaObject::Connection clientWatch_;
    TWindow* clientWnd_;
    bool shrinkToClient_;
    uint32 iconId_ = 0;
};

}  // namespace vek
