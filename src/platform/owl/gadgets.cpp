/*
 * Tool bars and status bars are built here from gadgets, plain objects that make their Qt widget
 * on first demand, and gadget windows, which set those widgets out in a box layout. Gadget and
 * window point at each other without the window owning the gadget; Insert and Remove keep both
 * sides in step. A click settles the button's own state and then sends its command to the windows
 * of the bar's own frame, or through the application when there is no such frame. CommandEnable
 * takes the same route the other way, asking for each button's enabled and checked state. Gadgets
 * may be inserted before the window has a handle, since CreateHandle places those gathered so far.
 */
#include "platform/owl/gadgets.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "platform/core/module.h"
#include "platform/owl/application.h"
#include "platform/owl/framewin.h"
#include "platform/owl/pixmaps.h"

namespace vek {
namespace {

// Tells the gadget window when the mouse enters or leaves a button.
class HoverWatch : public QObject {
public:
    // Owned by the tool button it watches, so that it goes with it.
    HoverWatch(TButtonGadget& button, QObject* widget) : QObject(widget), button_(button) {}
    bool eventFilter(QObject*, QEvent* event) override {
        TGadgetWindow* window = button_.GetGadgetWindow();
        // Remove clears the gadget's window before it hides the widget, so a Leave may arrive when
        // there is no window to tell.
        if (!window) return false;
        if (event->type() == QEvent::Enter) window->ButtonHovered(&button_);
        if (event->type() == QEvent::Leave) window->ButtonHovered(nullptr);
        // The filter only listens; false lets the event go on to the button.
        return false;
    }

private:
    // The gadget must outlive the widget: ~TGadget deletes the widget, and the watch goes with it
    // as its child.
    TButtonGadget& button_;
};

void FrameLabel(QLabel* label, TBorderStyle border) {
    switch (border) {
        case TBorderStyle::None:
            label->setFrameStyle(QFrame::NoFrame);
            break;
        case TBorderStyle::Recessed:
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case TBorderStyle::Raised:
            label->setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
    }
}

}  // namespace

// --- gadgets ---

TGadget::TGadget(int id, TBorderStyle border) : id_(id), border_(border) {}

// The window lets go first, so its list and layout no longer hold the gadget when the widget is
// deleted. Remove leaves the widget without a parent, so nobody else would free it.
TGadget::~TGadget() {
    if (window_) window_->Remove(*this);
    delete widget_.data();
}

QWidget* TGadget::GetWidget() {
    if (!widget_) {
        // The widget is stored before ApplyBorder runs, because the overrides reach it through
        // Widget() and do nothing while that is null.
        widget_ = CreateWidget();
        ApplyBorder();
    }
    return widget_.data();
}

// Before the widget exists the style is only remembered; GetWidget applies it later.
void TGadget::SetBorderStyle(TBorderStyle border) {
    border_ = border;
    if (widget_) ApplyBorder();
}

void TGadget::ApplyBorder() {}

QWidget* TSeparatorGadget::CreateWidget() {
    auto* w = new QWidget;
    // Square, so the gap is the same in a horizontal and a vertical bar.
    w->setFixedSize(size_, size_);
    return w;
}

TTextGadget::TTextGadget(int id, TBorderStyle border, TAlign align, int numChars, std::string text)
    : TGadget(id, border), align_(align), numChars_(numChars), text_(std::move(text)) {}

QWidget* TTextGadget::CreateWidget() {
    auto* label = new QLabel(QString::fromStdString(text_));
    const Qt::Alignment h = align_ == TAlign::Left    ? Qt::AlignLeft
                            : align_ == TAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignHCenter;
    label->setAlignment(h | Qt::AlignVCenter);
    FitWidth(label);
    return label;
}

// The gadget's width of characters, widened to its text, whatever the font's letters are like:
// a text is never cut.
void TTextGadget::FitWidth(QLabel* label) const {
    // CreateWidget calls this while the label has no parent, so the label's own font is not yet
    // the bar's. The window is asked for its font instead, if there is one.
    const QFontMetrics fm(GetGadgetWindow() ? GetGadgetWindow()->GadgetFont() : label->font());
    const int textWidth = fm.horizontalAdvance(label->text());
    // With 10 characters of 7 pixels on average, a text 50 pixels wide gives 70 + 6 = 76, and one
    // 90 pixels wide gives 96.
    label->setFixedWidth(std::max(numChars_ * fm.averageCharWidth(), textWidth) + 6);
}

void TTextGadget::ApplyBorder() {
    if (auto* label = qobject_cast<QLabel*>(Widget())) FrameLabel(label, GetBorderStyle());
}

// The text is kept for a widget made later. An existing label is measured again, so it can also
// shrink back to its width in characters.
void TTextGadget::SetText(const std::string& text) {
    text_ = text;
    if (auto* label = qobject_cast<QLabel*>(Widget())) {
        label->setText(QString::fromStdString(text));
        FitWidth(label);
    }
}

TBitmapGadget::TBitmapGadget(uint32 bitmapId, int id, TBorderStyle border)
    : TGadget(id, border), bitmapId_(bitmapId) {}

QWidget* TBitmapGadget::CreateWidget() {
    auto* label = new QLabel;
    label->setPixmap(BitmapPixmap(bitmapId_));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(22);
    return label;
}

// The command serves as the gadget's id too.
TButtonGadget::TButtonGadget(uint32 bitmapId, uint32 command, TType type, bool enabled,
                             TState state)
    : TGadget(static_cast<int>(command)),
      bitmapId_(bitmapId),
      command_(command),
      type_(type),
      enabled_(enabled),
      state_(state) {}

QWidget* TButtonGadget::CreateWidget() {
    auto* button = new QToolButton;
    // A caption takes the place of the bitmap; the two are not shown together.
    if (caption_.empty()) {
        button->setIcon(BitmapIcon(bitmapId_));
        button->setIconSize(QSize(16, 16));
    } else {
        button->setText(QString::fromStdString(caption_));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // the focus stays with the view
    button->setCheckable(type_ != TType::Command);
    button->installEventFilter(new HoverWatch(*this, button));
    QObject::connect(button, &QToolButton::clicked, [this] { Click(); });
    // The button's look is set from the state, never by Qt's own toggling.
    QObject::connect(button, &QToolButton::toggled, [this](bool) { Refresh(); });
    button->setEnabled(enabled_);
    // If this emits toggled, Refresh does nothing yet: GetWidget stores the widget only after this
    // method returns. An indeterminate state shows as not pressed.
    button->setChecked(state_ == TState::Down);
    // The command's hint, as the status bar shows it, doubles as the tooltip.
    const TApplication* app = TApplication::Current();
    // Without a running application the hint comes from the application module; a command with no
    // string gets no tooltip.
    const TModule* module = app ? app->GetModule() : &ApplicationModule();
    if (const std::string* hint = module->FindString(command_))
        button->setToolTip(QString::fromStdString(*hint));
    return button;
}

void TButtonGadget::Refresh() {
    auto* button = qobject_cast<QToolButton*>(Widget());
    if (!button) return;
    button->setEnabled(enabled_);
    if (type_ != TType::Command) {
        // Unblocked, setChecked would emit toggled, and its handler would call Refresh again from
        // within.
        const QSignalBlocker block(button);
        button->setChecked(state_ == TState::Down);
    }
}

// Changes this button alone: no command is sent, and other exclusive buttons stay as they are.
// Click does both.
void TButtonGadget::SetButtonState(TState state) {
    state_ = state;
    Refresh();
}

void TButtonGadget::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Refresh();
}

// Qt flips a checkable button before it emits clicked, and the toggled handler puts the look back
// to state_. For a non-exclusive button that is up, Qt checks it, Refresh unchecks it, then this
// method sets Down and Refresh checks it again.
void TButtonGadget::Click() {
    if (!enabled_) {
        Refresh();
        return;
    }
    if (type_ == TType::Exclusive) {
        // A second click on a pressed exclusive button leaves it down, yet still sends the
        // command.
        state_ = TState::Down;
        if (GetGadgetWindow()) GetGadgetWindow()->ExclusiveButtonPressed(*this);
    } else if (type_ == TType::NonExclusive) {
        state_ = state_ == TState::Down ? TState::Up : TState::Down;
    }
    // The look is settled before the command runs, so a state that the command's handler sets is
    // not overwritten afterwards.
    Refresh();
    if (GetGadgetWindow())
        GetGadgetWindow()->SendCommand(command_);
    else if (TApplication* app = TApplication::Current())
        app->RouteCommand(command_);
}

// --- gadget windows ---

TGadgetWindow::TGadgetWindow(TWindow* parent, TTileDirection direction, int fontPoints)
    : TWindow(parent), direction_(direction), fontPoints_(fontPoints) {}

TGadgetWindow::~TGadgetWindow() {
    // The gadgets live on; without this their destructors would call Remove on a window that is
    // gone.
    for (TGadget* g : gadgets_) g->window_ = nullptr;
}

QWidget* TGadgetWindow::CreateHandle(QWidget* parentWidget) {
    auto* frame = new QFrame(parentWidget);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont font = frame->font();
    font.setPointSize(fontPoints_);
    frame->setFont(font);
    layout_ = new QBoxLayout(direction_ == TTileDirection::Horizontal ? QBoxLayout::LeftToRight
                                                                      : QBoxLayout::TopToBottom,
                             frame);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(1);
    // Leading widgets go in first, because the gadgets' slots are counted from behind them.
    AddLeadingWidgets(layout_);
    for (std::size_t i = 0; i < gadgets_.size(); ++i)
        layout_->insertWidget(FirstGadgetSlot() + static_cast<int>(i), gadgets_[i]->GetWidget());
    // The stretch takes up the spare room, which keeps the gadgets together at the start of the
    // bar.
    if (trailingStretch_) layout_->addStretch(1);
    return frame;
}

// A gadget already in this window stays where it is, whatever placement is asked. Without a
// sibling, Before means the front and After the end; a sibling not found here also means the end.
// With A and B present, inserting C after A gives index 1 and the order A, C, B.
void TGadgetWindow::Insert(TGadget& gadget, TPlacement placement, TGadget* sibling) {
    if (gadget.window_ == this) return;
    if (gadget.window_) gadget.window_->Remove(gadget);
    auto pos = gadgets_.end();
    if (sibling) {
        pos = std::find(gadgets_.begin(), gadgets_.end(), sibling);
        if (pos != gadgets_.end() && placement == TPlacement::After) ++pos;
    } else if (placement == TPlacement::Before) {
        pos = gadgets_.begin();
    }
    // Taken before the insertion, which invalidates the iterator.
    const int index = static_cast<int>(pos - gadgets_.begin());
    gadgets_.insert(pos, &gadget);
    // Must be set before GetWidget, since a text gadget measures itself with its window's font.
    gadget.window_ = this;
    if (layout_) {
        QWidget* w = gadget.GetWidget();
        layout_->insertWidget(FirstGadgetSlot() + index, w);
        w->show();
    }
}

// Gives the gadget back to the caller with its widget intact, ready for another window; null when
// it is not in this one.
TGadget* TGadgetWindow::Remove(TGadget& gadget) {
    const auto it = std::find(gadgets_.begin(), gadgets_.end(), &gadget);
    if (it == gadgets_.end()) return nullptr;
    gadgets_.erase(it);
    gadget.window_ = nullptr;
    if (QWidget* w = gadget.Widget()) {
        if (layout_) layout_->removeWidget(w);
        w->hide();
        w->setParent(nullptr);
    }
    return &gadget;
}

bool TGadgetWindow::Contains(const TGadget& gadget) const {
    return std::find(gadgets_.begin(), gadgets_.end(), &gadget) != gadgets_.end();
}

void TGadgetWindow::SetDirection(TTileDirection direction) {
    direction_ = direction;
    if (layout_)
        layout_->setDirection(direction == TTileDirection::Horizontal ? QBoxLayout::LeftToRight
                                                                      : QBoxLayout::TopToBottom);
}

// Drops the cached sizes and lays out at once instead of waiting for the event loop.
void TGadgetWindow::LayoutSession() {
    if (!layout_) return;
    layout_->invalidate();
    layout_->activate();
}

namespace {

// The windows a gadget window serves when it lies in a frame that is not the main window:
// itself and its parents up to that frame. Empty for the main window's bars.
std::vector<TWindow*> OwnChain(TWindow* bar) {
    std::vector<TWindow*> chain;
    TApplication* app = TApplication::Current();
    TWindow* frame = bar;
    while (frame && !dynamic_cast<TFrameWindow*>(frame)) frame = frame->GetParent();
    // The chain is also empty when no frame lies above the bar; callers then turn to the
    // application.
    if (!frame || (app && frame == app->GetMainWindow())) return chain;
    for (TWindow* w = bar; w; w = w->GetParent()) {
        chain.push_back(w);
        if (w == frame) break;
    }
    return chain;
}

}  // namespace

bool TGadgetWindow::SendCommand(uint32 id) {
    const std::vector<TWindow*> own = OwnChain(this);
    if (!own.empty()) {
        // Asked afresh, because the button's look may be older than the present state of the
        // windows.
        TCommandEnabler ce(id);
        AskCommandEnable(ce);
        if (!ce.GetEnabled()) return false;
        // The bar comes first and its frame last; the first window to take the command ends the
        // search.
        for (TWindow* w : own)
            if (w->EvCommand(id)) return true;
        return false;
    }
    TApplication* app = TApplication::Current();
    return app && app->RouteCommand(id);
}

void TGadgetWindow::AskCommandEnable(TCommandEnabler& ce) {
    const std::vector<TWindow*> own = OwnChain(this);
    if (own.empty()) {
        if (TApplication* app = TApplication::Current()) app->RouteCommandEnable(ce);
        return;
    }
    for (TWindow* w : own)
        if (w->EvCommandEnable(ce) && ce.GetHandled()) return;
    // No window gave a verdict, so the command is enabled exactly when one of them has a handler
    // for it.
    bool handler = false;
    for (TWindow* w : own) handler = handler || w->HandlesCommand(ce.GetId());
    ce.Enable(handler);
}

void TGadgetWindow::CommandEnable() {
    if (!TApplication::Current()) return;
    for (TGadget* g : gadgets_) {
        auto* button = dynamic_cast<TButtonGadget*>(g);
        if (!button) continue;
        TCommandEnabler ce(button->GetCommand());
        AskCommandEnable(ce);
        button->SetEnabled(ce.GetEnabled());
        switch (ce.GetCheck()) {
            case TCommandEnabler::kUnchecked:
                button->SetButtonState(TButtonGadget::TState::Up);
                break;
            case TCommandEnabler::kChecked:
                button->SetButtonState(TButtonGadget::TState::Down);
                break;
            case TCommandEnabler::kIndeterminate:
                button->SetButtonState(TButtonGadget::TState::Indeterminate);
                break;
            // An answer that says nothing about a check mark leaves the state the last click gave.
            default:
                break;
        }
    }
}

QFont TGadgetWindow::GadgetFont() const {
    // Before the handle exists, the default font at the bar's point size stands in.
    QFont font = GetHandle() ? GetHandle()->font() : QFont();
    font.setPointSize(fontPoints_);
    return font;
}

int TGadgetWindow::AverageCharWidth() const {
    return QFontMetrics(GadgetFont()).averageCharWidth();
}

// All exclusive buttons of a window form one group, even with separators between them. The others
// are released through SetButtonState, so they send no commands.
void TGadgetWindow::ExclusiveButtonPressed(TButtonGadget& pressed) {
    for (TGadget* g : gadgets_) {
        auto* button = dynamic_cast<TButtonGadget*>(g);
        if (button && button != &pressed && button->GetType() == TButtonGadget::TType::Exclusive)
            button->SetButtonState(TButtonGadget::TState::Up);
    }
}

void TGadgetWindow::ButtonHovered(TButtonGadget* button) {
    if (!hintOnEntry_) return;
    for (TWindow* w = GetParent(); w; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<TFrameWindow*>(w)) {
            // Only the nearest frame above is told; 0 means that the mouse has left the button.
            frame->SetHintCommand(button ? button->GetCommand() : 0);
            return;
        }
    }
}

TControlBar::TControlBar(TWindow* parent, TTileDirection direction, int fontPoints)
    : TGadgetWindow(parent, direction, fontPoints) {}

TStatusBar::TStatusBar(TWindow* parent, TBorderStyle border, int fontPoints)
    : TGadgetWindow(parent, TTileDirection::Horizontal, fontPoints), border_(border) {
    // The hint label stretches instead and pushes the gadgets to the far end.
    SetTrailingStretch(false);
}

void TStatusBar::AddLeadingWidgets(QBoxLayout* layout) {
    auto* hint = new QLabel(QString::fromStdString(hintText_));
    FrameLabel(hint, border_);
    hint->setMinimumWidth(40);
    // The text's length is left out of the width, so a long hint cannot force the frame wider.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(hint, 1);
    hint_ = hint;
}

void TStatusBar::SetHintText(const std::string& text) {
    // Kept apart from the label, so a hint set before the handle exists appears once the label is
    // made.
    hintText_ = text;
    if (hint_) hint_->setText(QString::fromStdString(text));
}

std::string TStatusBar::GetHintText() const { return hintText_; }

}  // namespace vek
