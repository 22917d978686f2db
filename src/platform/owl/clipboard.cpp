/*
 * Copies plain text to and from the system clipboard, converting between UTF-8 and QString;
 * without a clipboard, reading gives an empty string.
 */
#include "platform/owl/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vek {

void SetClipboardText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

std::string GetClipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text().toStdString() : std::string();
}

}  // namespace vek
