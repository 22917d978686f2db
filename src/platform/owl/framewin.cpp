/*
 * Builds the program's frame windows, the MDI client area and its child windows on Qt's main
 * window, MDI area and sub-windows. Menu items and accelerator keys send command ids to the
 * application's command route, which also says, before a menu opens and while the program is idle,
 * which of them are available. The decorated frame keeps tool and status bars on four sides of a
 * grid with the client in the middle. Children enter the client's list when their window is
 * created and leave it in EvClosed or their destructor. A child's view belongs to its owner, so it
 * is detached before the child goes.
 */
#include "platform/owl/framewin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "platform/core/module.h"
#include "platform/core/vekini.h"
#include "platform/owl/application.h"
#include "platform/owl/gadgets.h"
#include "platform/owl/pixmaps.h"
#include "platform/owl/placement.h"
#include "platform/owl/stdcmds.h"
#include "resources/ids.h"

namespace vek {
namespace {

// An action without data answers 0, so 0 serves throughout as "no command".
uint32 ActionId(const QAction* action) { return action ? action->data().toUInt() : 0; }

// The command of a pop-up's first item, 0 when that item is no command.
uint32 FirstItemId(const QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    if (actions.isEmpty() || actions.first()->isSeparator() || actions.first()->menu()) return 0;
    return ActionId(actions.first());
}

// Bars at the left and right line up side by side, those at the top and bottom one under another.
QBoxLayout* SideLayout(TDecoratedMDIFrame::TLocation location) {
    using L = TDecoratedMDIFrame::TLocation;
    auto* box =
        new QBoxLayout(location == L::Left || location == L::Right ? QBoxLayout::LeftToRight
                                                                   : QBoxLayout::TopToBottom);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

// Marks the window list's entries of the Window menu, which are rebuilt at every opening.
constexpr const char* kWindowListProperty = "vekWindowList";

// How far each window of a cascade lies from the one before: its title bar.
int CascadeStep(const QWidget* sub) {
    const QStyle* style = sub->style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) +
           style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
}

// A child whose view has a size of its own (a dialog) cannot be made larger or smaller.
bool HasFixedSize(const QMdiSubWindow* sub) {
    const QWidget* w = sub->widget();
    return w && w->minimumSize() == w->maximumSize();
}

// The children a cascade or a tile arranges: those shown and not minimised, bottom first.
std::vector<QMdiSubWindow*> ArrangedChildren(QMdiArea* area) {
    // Bottom first means that the last entry is the topmost window; CascadeChildren relies on this
    // to keep the stacking and to activate the right one.
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized()) shown.push_back(sub);
    return shown;
}

}  // namespace

// --- TFrameWindow ---

TFrameWindow::TFrameWindow(TWindow* parent, std::string title, bool trackMenuSelection)
    : TWindow(parent, std::move(title)), trackMenuSelection_(trackMenuSelection) {
    // Exit closes the frame; for the main window that is the program's close query.
    SetCommandHandler(CM_EXIT, [this] {
        // The window is looked up when the command runs, as none exists yet in the constructor.
        if (QWidget* w = GetHandle()) w->close();
    });
}

TFrameWindow::~TFrameWindow() = default;

QWidget* TFrameWindow::CreateHandle(QWidget* parentWidget) {
    auto* window = new QMainWindow(parentWidget);
    // An empty central widget for derived frames to fill; TDecoratedMDIFrame lays its grid in it.
    window->setCentralWidget(new QWidget);
    return window;
}

QWidget* TFrameWindow::GetCentral() const {
    auto* window = qobject_cast<QMainWindow*>(GetHandle());
    return window ? window->centralWidget() : nullptr;
}

QMenuBar* TFrameWindow::GetMenuBar() const {
    auto* window = qobject_cast<QMainWindow*>(GetHandle());
    return window ? window->menuBar() : nullptr;
}

std::vector<QMenu*> TFrameWindow::GetMenus() const {
    std::vector<QMenu*> menus;
    if (QMenuBar* bar = GetMenuBar())
        for (QAction* a : bar->actions())
            if (a->menu()) menus.push_back(a->menu());
    return menus;
}

// Answers whether the menu resource exists, not whether a menu bar was built: before the window is
// created the id is only remembered. With a window, the bar is emptied and filled anew, so the
// menu can be changed at run time.
bool TFrameWindow::AssignMenu(uint32 menuId) {
    const MenuResource* menu = FindMenuResource(menuId);
    if (!menu) return false;
    menuId_ = menuId;
    QMenuBar* bar = GetMenuBar();
    if (!bar) return true;  // built when the window is created
    bar->clear();
    for (const MenuItemResource& popup : menu->popups) {
        QMenu* top = bar->addMenu(QString::fromStdString(popup.text));
        // Must precede the connections below. Qt runs slots in the order they were connected, so
        // at each opening the items are enabled first and EvMenuOpening changes the menu
        // afterwards.
        BuildMenu(top, popup.items);
        // Opening a top-level menu highlights it as a pop-up.
        QObject::connect(top, &QMenu::aboutToShow, [this, top] {
            EvMenuOpening(top);
            EvMenuSelect({0, true, FirstItemId(top), false});
        });
        QObject::connect(top, &QMenu::aboutToHide, [this] { EvMenuSelect({0, false, 0, true}); });
    }
    return true;
}

// Calls itself for nested pop-ups, so each level gets its own enabling and hint connections from
// SetupMenuEnabling.
void TFrameWindow::BuildMenu(QMenu* into, const std::vector<MenuItemResource>& items) {
    SetupMenuEnabling(into);
    for (const MenuItemResource& item : items) {
        switch (item.kind) {
            case MenuItemResource::Kind::Separator:
                into->addSeparator();
                break;
            case MenuItemResource::Kind::Popup: {
                QMenu* sub = into->addMenu(QString::fromStdString(item.text));
                BuildMenu(sub, item.items);
                break;
            }
            case MenuItemResource::Kind::Item: {
                QAction* action = into->addAction(QString::fromStdString(item.text));
                // The id travels in the action's data, where ActionId finds it for enabling and
                // hints. The grayed state set next is just the starting one; the enabling at each
                // opening replaces it for items with a non-zero id.
                action->setData(item.id);
                action->setEnabled(!item.grayed);
                const uint32 id = item.id;
                // The command goes through the application's route, not straight to this frame, so
                // other windows can handle it. The slot holds the id alone and does not depend on
                // the frame's lifetime.
                QObject::connect(action, &QAction::triggered, [id] {
                    if (TApplication* app = TApplication::Current()) app->RouteCommand(id);
                });
                break;
            }
        }
    }
}

void TFrameWindow::SetupMenuEnabling(QMenu* menu) {
    // Before a menu opens, every item asks the command route whether it is available.
    QObject::connect(menu, &QMenu::aboutToShow, [menu] {
        TApplication* app = TApplication::Current();
        if (!app) return;
        for (QAction* action : menu->actions()) {
            const uint32 id = ActionId(action);
            // Separators, pop-ups and items without an id have no command to ask about and keep
            // their state. The entries of the window list fall under this too, as they carry no
            // data.
            if (action->isSeparator() || action->menu() || id == 0) continue;
            TCommandEnabler ce(id);
            app->RouteCommandEnable(ce);
            action->setEnabled(ce.GetEnabled());
            // A text is replaced only when a handler gave one; otherwise the item keeps the text
            // it last had.
            if (!ce.GetText().empty()) action->setText(QString::fromStdString(ce.GetText()));
            // An item becomes checkable only once a handler reports a check state, so plain
            // commands show no check mark.
            if (ce.GetCheck() != TCommandEnabler::kNoCheck) {
                action->setCheckable(true);
                action->setChecked(ce.GetCheck() == TCommandEnabler::kChecked);
            }
        }
    });
    QObject::connect(menu, &QMenu::hovered, [this](QAction* action) {
        if (action->isSeparator()) return;
        if (QMenu* sub = action->menu())
            EvMenuSelect({0, true, FirstItemId(sub), false});
        else
            EvMenuSelect({ActionId(action), false, 0, false});
    });
}

// An unknown id leaves the frame with no table at all, and TranslateAccelerator then takes no key.
bool TFrameWindow::SetAcceleratorTable(uint32 id) {
    accelerators_ = FindAcceleratorResource(id);
    return accelerators_ != nullptr;
}

// The id is kept even without a window, so that SetupWindow of the decorated frame can apply it
// later.
void TFrameWindow::SetIcon(uint32 iconId) {
    iconId_ = iconId;
    if (QWidget* w = GetHandle()) w->setWindowIcon(BitmapIcon(iconId));
}

bool TFrameWindow::TranslateAccelerator(int key, unsigned modifiers) {
    if (!accelerators_) return false;
    // A key is taken only when its command ran: a disabled command leaves the key to the
    // focus window (Shift+Insert to a text field in a view, say).
    for (const AcceleratorEntry& entry : accelerators_->entries) {
        // The modifiers must match exactly: an entry for Ctrl does not answer to Ctrl+Shift. The
        // first matching entry decides, and later ones for the same key are not tried.
        if (entry.key == key && entry.modifiers == modifiers) {
            TApplication* app = TApplication::Current();
            return app && app->RouteCommand(entry.command);
        }
    }
    return false;
}

void TFrameWindow::EvMenuSelect(const TMenuSelect& select) {
    // A pop-up has no hint of its own here; the closing menu clears the hint.
    if (!trackMenuSelection_) return;
    // The condition covers both tests: a closing menu or a pop-up gives 0, and a plain item gives
    // its own id.
    SetHintCommand(select.closing || select.isPopup ? 0 : select.itemId);
}

// Command ids double as string ids: the hint is the string stored under the command's number. An
// id of 0, or one without a string, empties the bar. The command is remembered even while there is
// no hint bar.
void TFrameWindow::SetHintCommand(uint32 id) {
    hintCommand_ = id;
    if (!hintBar_) return;
    const std::string* text = nullptr;
    if (id != 0) {
        TApplication* app = TApplication::Current();
        text = (app ? app->GetModule() : &ApplicationModule())->FindString(id);
    }
    hintBar_->SetHintText(text ? *text : std::string());
}

void TFrameWindow::IdleAction() {}

bool TFrameWindow::CanClose() { return true; }

// For the main window's close event, true means handled and keeps the window open, while false
// lets Qt go on with the close. Other events, and the closing of other frames, take the usual path
// through TWindow.
bool TFrameWindow::EvEvent(QEvent* event) {
    TApplication* app = TApplication::Current();
    const bool main = app && app->GetMainWindow() == this;
    if (event->type() != QEvent::Close || !main) return TWindow::EvEvent(event);
    // Closing the main window is the program's close query; agreeing ends the program.
    if (!app->CanClose()) {
        event->ignore();
        return true;
    }
    // Saved while the window still stands, as its geometry is read from the widget.
    SavePlacement();
    // The quit waits for the event loop, so that the close event is finished before the program
    // ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    return false;
}

// The screen is chosen by the centre of the stored rectangle, so a frame lying across two screens
// goes to the one holding its middle. Without a stored placement the rectangle stays invalid, and
// FitFrameToScreen gets it that way together with the primary screen's free area.
void TFrameWindow::RestorePlacement() {
    QWidget* w = GetHandle();
    if (!w) return;
    QRect wanted;
    if (const std::optional<FramePlacement> p = GetFramePlacement())
        wanted = QRect(p->left, p->top, p->width, p->height);
    // The screen it was on, or the main screen when that one has gone.
    const QScreen* screen = wanted.isValid() ? QGuiApplication::screenAt(wanted.center()) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    w->setGeometry(FitFrameToScreen(wanted, screen->availableGeometry()));
}

void TFrameWindow::SavePlacement() const {
    const QWidget* w = GetHandle();
    if (!w) return;
    // The place it has when neither maximised nor minimised.
    const QRect r = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
    // An invalid rectangle is not written, so an earlier record stays.
    if (r.isValid()) WriteFramePlacement({r.x(), r.y(), r.width(), r.height()});
}

// --- TDecoratedMDIFrame ---

TDecoratedMDIFrame::TDecoratedMDIFrame(std::string title, uint32 menuId,
                                       std::unique_ptr<TMDIClient> client, bool trackMenuSelection)
    : TFrameWindow(nullptr, std::move(title), trackMenuSelection),
      menuId_(menuId),
      client_(std::move(client)) {
    if (client_) client_->SetParent(this);
}

TDecoratedMDIFrame::~TDecoratedMDIFrame() {
    // The client's widget goes with the frame's; let the client object go first.
    client_.reset();
}

QWidget* TDecoratedMDIFrame::CreateHandle(QWidget* parentWidget) {
    // The cast relies on TFrameWindow::CreateHandle making a QMainWindow with a central widget.
    auto* window = static_cast<QMainWindow*>(TFrameWindow::CreateHandle(parentWidget));
    grid_ = new QGridLayout(window->centralWidget());
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    // Insert uses a location's numeric value as the index into sides_, so this order has to match
    // the values of TLocation.
    sides_[0] = SideLayout(TLocation::Top);
    sides_[1] = SideLayout(TLocation::Bottom);
    sides_[2] = SideLayout(TLocation::Left);
    sides_[3] = SideLayout(TLocation::Right);
    // The grid has three rows and three columns: the top and bottom bars span the full width in
    // rows 0 and 2, and the side bars stand left and right of the client in row 1.
    grid_->addLayout(sides_[0], 0, 0, 1, 3);
    grid_->addLayout(sides_[1], 2, 0, 1, 3);
    grid_->addLayout(sides_[2], 1, 0);
    grid_->addLayout(sides_[3], 1, 2);
    // Only the middle cell stretches, so the client takes up all the room the bars leave.
    grid_->setRowStretch(1, 1);
    grid_->setColumnStretch(1, 1);
    return window;
}

void TDecoratedMDIFrame::SetupWindow() {
    if (client_ && client_->Create()) {
        client_->GetHandle()->setParent(GetCentral());
        grid_->addWidget(client_->GetHandle(), 1, 1);
    }
    if (menuId_) AssignMenu(menuId_);
    if (GetIconId()) SetIcon(GetIconId());
    // Decorations inserted before the window existed were only noted; now that there is a grid,
    // they are placed. Insert finds each one already listed and adds no entry, which keeps this
    // loop's iterators valid.
    for (auto& [decoration, location] : decorations_) Insert(*decoration, location);
    // The tool buttons follow the command enablers while the program is idle.
    auto* idle = new QTimer(GetHandle());
    // Asks four times a second. The timer belongs to the frame's widget and stops with it.
    idle->setInterval(250);
    QObject::connect(idle, &QTimer::timeout, [this] { IdleAction(); });
    idle->start();
}

// The Window menu is recognised by its cascade command; other menus are left alone. The old list
// is taken out and a new one built at each opening, so it follows children that were opened,
// closed or renamed.
void TDecoratedMDIFrame::EvMenuOpening(QMenu* popup) {
    const QList<QAction*> actions = popup->actions();
    if (std::none_of(actions.begin(), actions.end(),
                     [](const QAction* a) { return ActionId(a) == CM_CASCADECHILDREN; }))
        return;
    for (QAction* a : actions)
        if (a->property(kWindowListProperty).toBool()) {
            // The loop runs over a copy of the action list, so taking entries out of the menu does
            // not disturb it.
            popup->removeAction(a);
            a->deleteLater();
        }
    if (!client_) return;
    const std::vector<TMDIChild*> children = client_->GetChildren();
    if (children.empty()) return;
    // The separator is marked as well, or one more would be left behind at each opening.
    popup->addSeparator()->setProperty(kWindowListProperty, true);
    const TMDIChild* active = client_->GetActiveMDIChild();
    int number = 0;
    for (TMDIChild* child : children) {
        ++number;
        const QString title = QString::fromStdString(child->GetCaption());
        // The first nine are chosen by their digit.
        QAction* a = popup->addAction(number <= 9 ? QString("&%1 %2").arg(number).arg(title)
                                                  : QString("%1 %2").arg(number).arg(title));
        a->setProperty(kWindowListProperty, true);
        a->setCheckable(true);
        a->setChecked(child == active);
        QObject::connect(a, &QAction::triggered, [this, child] {
            // The child may have closed while the menu was open.
            if (!client_) return;
            const std::vector<TMDIChild*> now = client_->GetChildren();
            // Until it is found in the current list, the pointer is only compared and never
            // followed.
            if (std::find(now.begin(), now.end(), child) == now.end()) return;
            if (child->IsIconic()) child->Show(SW_SHOWNORMAL);
            child->Activate();
        });
    }
}

// Adds a decoration, or moves one that is already there to another side. Before the frame has its
// grid this only records the wish, which SetupWindow carries out. The frame stores a plain pointer
// and does not own the decoration.
void TDecoratedMDIFrame::Insert(TGadgetWindow& decoration, TLocation location) {
    auto it = std::find_if(decorations_.begin(), decorations_.end(),
                           [&](const auto& d) { return d.first == &decoration; });
    if (it == decorations_.end())
        decorations_.push_back({&decoration, location});
    else
        it->second = location;
    if (auto* bar = dynamic_cast<TStatusBar*>(&decoration)) SetHintBar(bar);
    if (!grid_) return;  // placed when the frame is created

    if (!decoration.IsWindow()) {
        decoration.SetParent(this);
        decoration.Create();
    }
    QWidget* w = decoration.GetHandle();
    if (!w) return;
    // The side it was on before is not recorded, so it is taken out of all four; for a layout that
    // does not hold it this does nothing.
    for (QBoxLayout* side : sides_) side->removeWidget(w);
    w->setParent(GetCentral());
    sides_[static_cast<int>(location)]->addWidget(w);
    // Needed after setParent, which hides a widget in Qt.
    w->show();
}

// A decoration that was never inserted is reported as being at the top.
TDecoratedMDIFrame::TLocation TDecoratedMDIFrame::GetLocation(
    const TGadgetWindow& decoration) const {
    for (const auto& [d, location] : decorations_)
        if (d == &decoration) return location;
    return TLocation::Top;
}

void TDecoratedMDIFrame::Layout() {
    if (!grid_) return;
    // Lays the bars out at once instead of at the next turn of the event loop.
    grid_->invalidate();
    grid_->activate();
}

// Stops at the first child that refuses, so the user is not asked about the rest. Nothing is
// closed here.
bool TDecoratedMDIFrame::CanClose() {
    if (!client_) return true;
    for (TMDIChild* child : client_->GetChildren())
        if (!child->CanClose()) return false;
    return true;
}

void TDecoratedMDIFrame::IdleAction() {
    for (auto& [decoration, location] : decorations_)
        if (decoration->IsWindow()) decoration->CommandEnable();
}

// --- TMDIClient ---

TMDIClient::TMDIClient() {
    SetCommandHandler(CM_CASCADECHILDREN, [this] { CascadeChildren(); });
    SetCommandHandler(CM_TILECHILDREN, [this] { TileChildren(false); });
    SetCommandHandler(CM_TILECHILDRENHORIZ, [this] { TileChildren(true); });
    SetCommandHandler(CM_ARRANGEICONS, [this] { ArrangeIcons(); });
    SetCommandHandler(CM_CLOSECHILDREN, [this] { CloseChildren(); });
    // With no children open, all five window commands are disabled. The list is looked at when the
    // enabler runs, not here.
    for (uint32 id : {CM_CASCADECHILDREN, CM_TILECHILDREN, CM_TILECHILDRENHORIZ, CM_ARRANGEICONS,
                      CM_CLOSECHILDREN})
        SetCommandEnabler(id, [this](TCommandEnabler& ce) { ce.Enable(!children_.empty()); });
}

// A child object may outlive the client. Its cleared parent is the sign, tested in its destructor
// and in its view watch, that its reference to the client must no longer be used.
TMDIClient::~TMDIClient() {
    for (TMDIChild* child : children_) child->SetParent(nullptr);
}

QWidget* TMDIClient::CreateHandle(QWidget* parentWidget) {
    auto* area = new QMdiArea(parentWidget);
    // A child moved partly out of sight can be scrolled back.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // 0xFFFFFFFF stands for no colour chosen and leaves Qt's background. Otherwise the value is
    // split as 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    if (background_ != 0xFFFFFFFF)
        area->setBackground(
            QColor((background_ >> 16) & 0xFF, (background_ >> 8) & 0xFF, background_ & 0xFF));
    return area;
}

// Drags over the client area arrive at its viewport; they are the client's.
class ViewportDrops : public QObject {
public:
    // Owned by the viewport it watches, so that it goes with it.
    ViewportDrops(TMDIClient& client, QObject* viewport) : QObject(viewport), client_(client) {}
    // Takes only drag and drop events, and those only while the client's widget accepts drops;
    // everything else goes on to the viewport. Moves are accepted without asking the client, which
    // sees just the enter and the drop.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
        QWidget* area = client_.GetHandle();
        if (!area || !area->acceptDrops()) return false;
        if (t == QEvent::DragMove) {
            event->accept();
            return true;
        }
        return client_.EvEvent(event);
    }

private:
    TMDIClient& client_;
};

void TMDIClient::SetupWindow() {
    auto* area = static_cast<QMdiArea*>(GetHandle());
    // The viewport has to accept drops for the events to arrive at all; whether they are handled
    // depends on the area's own setting, which the filter reads each time.
    area->viewport()->setAcceptDrops(true);
    area->viewport()->installEventFilter(new ViewportDrops(*this, area->viewport()));
    // Qt also raises this with a null sub-window when none is active any more.
    QObject::connect(area, &QMdiArea::subWindowActivated, [this](QMdiSubWindow* sub) {
        EvMDIActivate(dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub)));
    });
}

void TMDIClient::SetBackground(uint32 rgb) {
    background_ = rgb;
    if (auto* area = qobject_cast<QMdiArea*>(GetHandle()))
        area->setBackground(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

TMDIChild* TMDIClient::GetActiveMDIChild() const {
    auto* area = qobject_cast<QMdiArea*>(GetHandle());
    if (!area) return nullptr;
    // The current window counts even while the program is not the active one.
    return dynamic_cast<TMDIChild*>(TWindow::FromHandle(area->currentSubWindow()));
}

// Answers a copy in the order the windows were created, so a caller can close children while it
// goes through the list.
std::vector<TMDIChild*> TMDIClient::GetChildren() const { return children_; }

void TMDIClient::AddChild(TMDIChild* child) { children_.push_back(child); }

// Removing a child that is not listed does nothing, which lets both EvClosed and the child's
// destructor call this.
void TMDIClient::RemoveChild(TMDIChild* child) { std::erase(children_, child); }

// Works in two passes: all children are asked before the first is closed, so one refusal leaves
// every window open. The copy is needed because EvClosed takes the child out of children_.
bool TMDIClient::CloseChildren() {
    const std::vector<TMDIChild*> children = children_;
    for (TMDIChild* child : children)
        if (!child->CanClose()) return false;
    for (TMDIChild* child : children) {
        if (QWidget* w = child->GetHandle()) w->hide();
        child->EvClosed();
    }
    return true;
}

// The viewport is measured, so scroll bars do not count as room. Without a window the size is
// invalid.
QSize TMDIClient::GetArea() const {
    auto* area = qobject_cast<QMdiArea*>(GetHandle());
    return area ? area->viewport()->size() : QSize();
}

void TMDIClient::CascadeChildren() {
    auto* area = qobject_cast<QMdiArea*>(GetHandle());
    if (!area) return;
    const std::vector<QMdiSubWindow*> shown = ArrangedChildren(area);
    if (shown.empty()) return;
    // Maximised windows are restored first, so that the sizes collected below are the normal ones.
    for (QMdiSubWindow* sub : shown) sub->showNormal();
    std::vector<TCascadeWindow> windows;
    for (QMdiSubWindow* sub : shown) {
        // A dialog keeps the size that shows its face.
        const auto* child = dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub));
        windows.push_back(
            {sub->size(), HasFixedSize(sub) || (child && child->GetShrinkToClient())});
    }
    const std::vector<QRect> places = CascadeInArea(GetArea(), windows, CascadeStep(shown.front()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Places and windows share an index. Raising from the bottom window up keeps the stacking
        // order, with the former top window in front at the end.
        shown[i]->setGeometry(places[i]);
        shown[i]->raise();
    }
    area->setActiveSubWindow(shown.back());
}

void TMDIClient::TileChildren(bool horizontal) {
    auto* area = qobject_cast<QMdiArea*>(GetHandle());
    if (!area) return;
    std::vector<QMdiSubWindow*> shown = ArrangedChildren(area);
    if (shown.empty()) return;
    // In the order the windows were opened, so the tiles read as the Window menu lists them.
    std::sort(shown.begin(), shown.end(), [area](QMdiSubWindow* a, QMdiSubWindow* b) {
        const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::CreationOrder);
        return order.indexOf(a) < order.indexOf(b);
    });
    // Restored first, because a tile's geometry is meant for a normal window, not a maximised one.
    for (QMdiSubWindow* sub : shown) sub->showNormal();
    const std::vector<QRect> places =
        TileInArea(GetArea(), static_cast<int>(shown.size()), horizontal);
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setGeometry(places[i]);
}

const std::vector<TMDIClient::TMDIKey>& TMDIClient::MDIKeys() {
    constexpr uint16 kVkF6 = kVkF1 + 5, kVkTab = 0x09;
    static const std::vector<TMDIKey> keys = {
        {kVkF6, kAccelControl, kKeyNextWindow, TMDIKeyAction::Next},
        {kVkF6, kAccelControl | kAccelShift, kKeyPreviousWindow, TMDIKeyAction::Previous},
        {kVkF4, kAccelControl, kKeyCloseWindow, TMDIKeyAction::Close},
        {kVkTab, kAccelControl, kKeyWindowBefore, TMDIKeyAction::ByArea},
    };
    return keys;
}

// Answers true only when the key did something; otherwise it is left to others. Switching
// therefore needs at least one window, and closing needs a current one.
bool TMDIClient::TranslateMDIKey(int key, unsigned modifiers) {
    auto* area = qobject_cast<QMdiArea*>(GetHandle());
    if (!area) return false;
    const auto it = std::find_if(MDIKeys().begin(), MDIKeys().end(), [&](const TMDIKey& k) {
        return k.key == key && k.modifiers == modifiers;
    });
    if (it == MDIKeys().end()) return false;
    switch (it->action) {
        case TMDIKeyAction::Next:
        case TMDIKeyAction::Previous:
            if (area->subWindowList().isEmpty()) return false;
            if (it->action == TMDIKeyAction::Previous)
                area->activatePreviousSubWindow();
            else
                area->activateNextSubWindow();
            return true;
        case TMDIKeyAction::Close: {
            // There may be no active sub-window while the program itself is in the background; the
            // current one then stands in.
            QMdiSubWindow* active = area->activeSubWindow();
            if (!active) active = area->currentSubWindow();
            if (!active) return false;
            active->close();
            return true;
        }
        // This key is listed in the table, but the answer false leaves it to the MDI area.
        case TMDIKeyAction::ByArea:
            return false;
    }
    return false;
}

// Lines the minimised windows up along the bottom edge from the left: three of width 160 stand at
// 0, 160 and 320. The row does not wrap.
void TMDIClient::ArrangeIcons() {
    auto* area = qobject_cast<QMdiArea*>(GetHandle());
    if (!area) return;
    int x = 0;
    const int bottom = area->viewport()->height();
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isMinimized()) continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

// --- TMDIChild ---

TMDIChild::TMDIChild(TMDIClient& parent, std::string title, TWindow* clientWnd, bool shrinkToClient)
    : TWindow(&parent, std::move(title)),
      client_(parent),
      clientWnd_(clientWnd),
      shrinkToClient_(shrinkToClient) {}

TMDIChild::~TMDIChild() {
    // Cut first, so that the view's destruction can no longer call into this object.
    QObject::disconnect(clientWatch_);
    // The client window belongs to its owner (the view), not to this frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(GetHandle()))
        if (QWidget* w = sub->widget()) {
            // Without this the view's widget would stay a child of the sub-window and be deleted
            // with it. Once detached it has no parent, and hiding it first keeps it from being
            // left on screen as a window of its own.
            sub->setWidget(nullptr);
            w->hide();
            w->setParent(nullptr);
        }
    // No parent means that the client has already gone, and client_ must not be touched.
    if (GetParent()) client_.RemoveChild(this);
}

QWidget* TMDIChild::CreateHandle(QWidget*) {
    auto* area = qobject_cast<QMdiArea*>(client_.GetHandle());
    // A child cannot be created before its client has a window. The parent widget passed in is not
    // used, as the area adopts the sub-window below.
    if (!area) return nullptr;
    auto* sub = new QMdiSubWindow;
    // Closing must not delete the widget, which this object still refers to.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (clientWnd_) {
        // A view that already has a window keeps it and its parent; only one not yet created is
        // made here, under this child.
        if (!clientWnd_->IsWindow()) {
            clientWnd_->SetParent(this);
            clientWnd_->Create();
        }
        if (QWidget* w = clientWnd_->GetHandle()) {
            sub->setWidget(w);
            // A view that goes away takes its child window with it.
            clientWatch_ = QObject::connect(w, &QObject::destroyed, sub, [this] {
                clientGone_ = true;
                if (QWidget* s = GetHandle(); s && s->isVisible()) s->hide();
                // EvClosed uses the client, so it is skipped once the client's destructor has
                // cleared the parent.
                if (GetParent()) EvClosed();
            });
        }
    }
    area->addSubWindow(sub);
    if (iconId_) sub->setWindowIcon(BitmapIcon(iconId_));
    const QSize room = client_.GetArea();
    QSize wanted = DefaultChildSize(room);
    if (shrinkToClient_ && sub->widget()) {
        // The frame fits round the view's window as it is.
        // The frame's edges and title bar are the sub-window's contents margins; its size
        // hint holds no more than a minimum width when the view has no layout of its own.
        QWidget* w = sub->widget();
        const QMargins m = sub->contentsMargins();
        const QSize margins(m.left() + m.right(), m.top() + m.bottom());
        // Takes the larger of the present size and the minimum hint in each direction: a view of
        // 300 by 200 with margins of 8 and 28 in all gives 308 by 228.
        wanted = w->size().expandedTo(w->minimumSizeHint()) + margins;
    }
    // Each new window one step on from the one before, whole inside the client area; placed
    // here, the area does not place it again when it is shown.
    sub->setGeometry(PlaceInArea(room, wanted, static_cast<int>(client_.GetChildren().size()),
                                 CascadeStep(sub)));
    // Comes after the placing, which counts the children already there: the first window gets step
    // 0, the second step 1.
    client_.AddChild(this);
    return sub;
}

// Starts from Qt's largest size, meaning no limit, and lets EvGetMinMaxInfo lower it. Only the
// maximum tracking size is applied, held to what Qt accepts.
void TMDIChild::UpdateSizeLimits() {
    QWidget* w = GetHandle();
    if (!w) return;
    TMinMaxInfo info{{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}};
    EvGetMinMaxInfo(info);
    w->setMaximumSize(std::min(info.ptMaxTrackSize.x, QWIDGETSIZE_MAX),
                      std::min(info.ptMaxTrackSize.y, QWIDGETSIZE_MAX));
}

void TMDIChild::SetIcon(uint32 iconId) {
    iconId_ = iconId;
    if (QWidget* w = GetHandle()) w->setWindowIcon(BitmapIcon(iconId));
}

void TMDIChild::Activate() {
    auto* area = qobject_cast<QMdiArea*>(client_.GetHandle());
    auto* sub = qobject_cast<QMdiSubWindow*>(GetHandle());
    if (area && sub) area->setActiveSubWindow(sub);
}

// The decision is the view's; a child without one agrees.
bool TMDIChild::CanClose() {
    TWindow* client = GetClientWindow();
    return !client || client->CanClose();
}

void TMDIChild::EvClosed() {
    // Closing can be reported more than once, for instance by CloseChildren and then by the view's
    // destruction; only the first report counts.
    if (closed_) return;
    closed_ = true;
    // The window that comes forward after a maximised one closes is maximised in its turn.
    auto* sub = qobject_cast<QMdiSubWindow*>(GetHandle());
    // The work waits for the event loop, so that the closing is over first. The area is the
    // timer's context, so nothing runs if it has gone, and the QPointer turns null if the
    // sub-window is deleted meanwhile.
    if (sub && sub->isMaximized())
        if (auto* area = qobject_cast<QMdiArea*>(client_.GetHandle()))
            QTimer::singleShot(0, area, [area, sub = QPointer<QMdiSubWindow>(sub)] {
                QMdiSubWindow* next = area->activeSubWindow();
                if (!next || next == sub || !next->isVisible()) {
                    next = nullptr;
                    // The list runs from bottom to top and each match replaces the one before, so
                    // the topmost visible window is chosen.
                    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder))
                        if (s != sub && s->isVisible() && !s->isMinimized()) next = s;
                }
                if (!next) return;
                area->setActiveSubWindow(next);
                next->showMaximized();
            });
    // Taken off the list before the client is told, so EvChildClosed sees only the children that
    // remain.
    client_.RemoveChild(this);
    client_.EvChildClosed(this);
}

}  // namespace vek
