#include "platform/owl/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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
// still being set up has no place on the screen), the nearest shown window it belongs to, else
// the main window.
QWidget* BoxParent(TWindow* owner) {
    for (TWindow* w = owner; w; w = w->GetParent())
        if (QWidget* handle = w->GetHandle(); handle && handle->isVisible()) return handle;
    if (!owner) return nullptr;
    const TApplication* app = TApplication::Current();
    TWindow* main = app ? app->GetMainWindow() : nullptr;
    QWidget* frame = main ? main->GetHandle() : nullptr;
    return frame && frame->isVisible() ? frame : owner->GetHandle();
}

}  // namespace

int QtMessageBoxHandler::Show(TWindow* owner, const std::string& text, const std::string& caption,
                              unsigned flags) {
    if (!qApp) return HeadlessMessageBoxHandler().Show(owner, text, caption, flags);
    QMessageBox box(Icon(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, BoxParent(owner));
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
