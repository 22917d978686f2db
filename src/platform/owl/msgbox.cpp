#include "platform/owl/msgbox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/owl/application.h"
#include "platform/owl/framewin.h"
#include "platform/owl/window.h"

namespace vek {
namespace {

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonAnswer> Buttons(unsigned type) {
    using B = QMessageBox;
    switch (type) {
        case MB_OKCANCEL:
            return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{B::Yes, IDYES}, {B::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
        default:
            return {{B::Ok, IDOK}};
    }
}

QMessageBox::Icon Icon(unsigned flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The window a box is centred on: its owner's, or, while the owner is not shown yet (a dialog
// still being set up has no place on the screen), the nearest shown window it belongs to; a box
// without an owner goes over the active child window, else the main window.
QWidget* BoxParent(TWindow* owner) {
    for (TWindow* w = owner; w; w = w->GetParent())
        if (QWidget* handle = w->GetHandle(); handle && handle->isVisible()) return handle;
    const TApplication* app = TApplication::Current();
    TWindow* main = app ? app->GetMainWindow() : nullptr;
    if (!owner)
        if (auto* frame = dynamic_cast<TDecoratedMDIFrame*>(main);
            frame && frame->GetClientWindow())
            if (TMDIChild* child = frame->GetClientWindow()->GetActiveMDIChild())
                if (QWidget* active = child->GetHandle(); active && active->isVisible())
                    return active;
    QWidget* frame = main ? main->GetHandle() : nullptr;
    if (frame && frame->isVisible()) return frame;
    return owner ? owner->GetHandle() : nullptr;
}

// Keeps a box centred over a window (a window inside the main window has no place of its own on
// the screen that a dialog would find), whole inside that screen: placed before it is shown and
// again as it takes its final size while it is being shown.
class CentreOver : public QObject {
public:
    CentreOver(QMessageBox& box, const QWidget* owner) : box_(box), over_(WindowOf(owner)) {
        if (!over_) return;
        box_.adjustSize();
        Place();
        box_.installEventFilter(this);
    }
    ~CentreOver() override { box_.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Place();
        return false;
    }

private:
    // The window a control or view lies in: its child window of the main window, else its
    // own window.
    static const QWidget* WindowOf(const QWidget* w) {
        for (const QWidget* p = w; p; p = p->parentWidget())
            if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p)) return p;
        return w;
    }
    void Place() {
        const QRect area = over_->isWindow()
                               ? over_->frameGeometry()
                               : QRect(over_->mapToGlobal(QPoint(0, 0)), over_->size());
        const QSize size = box_.frameGeometry().size().expandedTo(box_.size());
        QRect placed(QPoint(0, 0), size);
        placed.moveCenter(area.center());
        if (const QScreen* screen = QGuiApplication::screenAt(area.center())) {
            const QRect room = screen->availableGeometry();
            placed.moveLeft(std::clamp(placed.left(), room.left(),
                                       std::max(room.left(), room.right() - size.width() + 1)));
            placed.moveTop(std::clamp(placed.top(), room.top(),
                                      std::max(room.top(), room.bottom() - size.height() + 1)));
        }
        if (box_.pos() != placed.topLeft()) box_.move(placed.topLeft());
    }
    QMessageBox& box_;
    const QWidget* over_;
};

}  // namespace

int QtMessageBoxHandler::Show(TWindow* owner, const std::string& text, const std::string& caption,
                              unsigned flags) {
    if (!qApp) return HeadlessMessageBoxHandler().Show(owner, text, caption, flags);
    QWidget* over = BoxParent(owner);
    QMessageBox box(Icon(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, over);
    const std::vector<ButtonAnswer> buttons = Buttons(flags & MB_TYPEMASK);
    QMessageBox::StandardButtons all;
    for (const ButtonAnswer& b : buttons) all |= b.button;
    box.setStandardButtons(all);
    const std::size_t def = (flags & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0].button);
    // Escape answers as the box's Cancel would; a box without one keeps its default.
    for (const ButtonAnswer& b : buttons)
        if (b.answer == IDCANCEL) box.setEscapeButton(b.button);
    if (buttons.size() == 1) box.setEscapeButton(buttons[0].button);
    const CentreOver centred(box, over);
    box.exec();
    // A box closed without a button (its close box) answers as its Escape button.
    QAbstractButton* pressed = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    const QMessageBox::StandardButton clicked = box.standardButton(pressed);
    for (const ButtonAnswer& b : buttons)
        if (b.button == clicked) return b.answer;
    return DefaultAnswer(flags);
}

void InstallQtMessageBoxes() { SetMessageBoxHandler(std::make_unique<QtMessageBoxHandler>()); }

}  // namespace vek
