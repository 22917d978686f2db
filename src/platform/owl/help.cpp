#include "platform/owl/help.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/process.h"
#include "platform/owl/window.h"

#ifndef VEK_DEFAULT_HELP_DIR
#define VEK_DEFAULT_HELP_DIR "docs/help"
#endif

namespace vek {
namespace {

uint32& IndexContext() {
    static uint32 context = 0;
    return context;
}

// Made parts of pages, by help file and page name.
std::map<std::pair<std::string, std::string>, std::function<std::string()>>& Inserts() {
    static std::map<std::pair<std::string, std::string>, std::function<std::string()>> inserts;
    return inserts;
}

// A viewer that fills in the made parts of the pages it loads.
class FHelpBrowser : public QTextBrowser {
public:
    FHelpBrowser(QWidget* parent, std::string key) : QTextBrowser(parent), key_(std::move(key)) {}

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource) return resource;
        const auto it = Inserts().find({key_, name.fileName().toStdString()});
        if (it == Inserts().end() || !it->second) return resource;
        QString html = resource.typeId() == QMetaType::QByteArray
                           ? QString::fromUtf8(resource.toByteArray())
                           : resource.toString();
        html.replace("<!--generated-->", QString::fromStdString(it->second()));
        return html;
    }

protected:
    // The page is read with the keys (Page Down, Ctrl+End ...) and put away with Esc.
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::ControlModifier) == Qt::NoModifier;
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        // The browser's own text control takes Home and End for a cursor nobody sees.
        if (plain && (event->key() == Qt::Key_End || event->key() == Qt::Key_Home)) {
            verticalScrollBar()->triggerAction(event->key() == Qt::Key_End
                                                   ? QAbstractSlider::SliderToMaximum
                                                   : QAbstractSlider::SliderToMinimum);
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }

private:
    std::string key_;
};

std::map<std::string, QPointer<QTextBrowser>>& Viewers() {
    static std::map<std::string, QPointer<QTextBrowser>> viewers;
    return viewers;
}

// "vek.hlp" -> "vek": the directory of that file's pages.
std::string HelpKey(const std::string& helpFile) {
    std::string key = std::filesystem::path(helpFile).stem().string();
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return key;
}

std::map<std::string, QPointer<QTextBrowser>>& Popups() {
    static std::map<std::string, QPointer<QTextBrowser>> popups;
    return popups;
}

// Closes a pop-up at the next mouse press or key press anywhere, and lets that event through,
// so the click that picks the first point also puts the hint away.
class FPopupCloser : public QObject {
public:
    explicit FPopupCloser(QTextBrowser* popup) : QObject(popup), popup_(popup) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
                if (popup_) popup_->close();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QTextBrowser* popup_;
};

bool ShowPopup(const std::string& key, const std::filesystem::path& file) {
    QPointer<QTextBrowser>& popup = Popups()[key];
    delete popup.data();
    popup = new QTextBrowser;
    popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->setFocusPolicy(Qt::NoFocus);
    popup->setOpenLinks(false);
    popup->setStyleSheet("QTextBrowser { background: #ffffe1; border: 1px solid #808080; }");
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // As wide as a short paragraph, as high as its text (at most half a screen).
    constexpr int kWidth = 360;
    popup->document()->setTextWidth(kWidth - 12);
    const int height = static_cast<int>(popup->document()->size().height()) + 16;
    QPoint at = QCursor::pos() + QPoint(16, 16);
    int maxHeight = 400;
    if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        maxHeight = area.height() / 2;
        at.setX(std::min(at.x(), area.right() - kWidth));
        at.setY(std::min(at.y(), area.bottom() - std::min(height, maxHeight)));
    }
    popup->resize(kWidth, std::min(height, maxHeight));
    popup->move(at);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new FPopupCloser(popup));
    popup->show();
    return true;
}

}  // namespace

void SetHelpIndexContext(uint32 context) { IndexContext() = context; }

void SetHelpPageInsert(const std::string& helpFile, const std::string& page,
                       std::function<std::string()> maker) {
    if (maker)
        Inserts()[{HelpKey(helpFile), page}] = std::move(maker);
    else
        Inserts().erase({HelpKey(helpFile), page});
}

std::filesystem::path HelpDirectory() {
    if (const char* dir = std::getenv("VEK_HELP_DIR"); dir && *dir) return dir;
    // An installed program finds its pages with its data; a built one in the source tree.
    const std::filesystem::path own = ProgramDataPath("help");
    std::error_code error;
    if (std::filesystem::exists(own / "vek" / "contents.html", error)) return own;
    return VEK_DEFAULT_HELP_DIR;
}

bool WinHelp(TWindow* owner, const std::string& helpFile, uint32 command, uint32 data) {
    const std::string key = HelpKey(helpFile);
    const std::filesystem::path dir = HelpDirectory() / key;
    QPointer<QTextBrowser>& viewer = Viewers()[key];
    if (command == HELP_QUIT) {
        delete viewer.data();
        delete Popups()[key].data();
        return true;
    }
    if (!std::filesystem::exists(dir / "contents.html")) return false;
    if (command == HELP_CONTEXTPOPUP) {
        // Only a page of its own: an entry on a long page is no hint.
        const std::filesystem::path own = dir / (std::to_string(data) + ".html");
        return std::filesystem::exists(own) && ShowPopup(key, own);
    }

    std::string page = "contents.html";
    std::string fragment;
    switch (command) {
        case HELP_CONTENTS:
            break;
        case HELP_HELPONHELP:
            page = "helponhelp.html";
            break;
        case HELP_CONTEXT: {
            // A context has its own page, or an entry on the page of the menu items.
            const std::string own = std::to_string(data) + ".html";
            const std::string items = std::to_string(IndexContext()) + ".html";
            if (std::filesystem::exists(dir / own)) {
                page = own;
            } else if (IndexContext() != 0 && std::filesystem::exists(dir / items)) {
                page = items;
                fragment = "c" + std::to_string(data);
            }
            break;
        }
        default:
            return false;
    }
    if (!std::filesystem::exists(dir / page)) return false;

    // The viewer stands on its own beside the program's windows. While a modal dialog runs,
    // every other window waits for it, so the viewer opened from there becomes a window of
    // that dialog: it takes clicks and closes while the dialog is open.
    (void)owner;
    QWidget* modal = QApplication::activeModalWidget();
    if (!viewer) {
        viewer = new FHelpBrowser(modal, key);
        viewer->setWindowFlags(Qt::Window);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setOpenExternalLinks(false);
        viewer->resize(640, 520);
    } else if (viewer->parentWidget() != modal) {
        const QRect place = viewer->geometry();
        viewer->setParent(modal, Qt::Window);
        viewer->setGeometry(place);
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString((dir / page).string()));
    if (!fragment.empty()) url.setFragment(QString::fromStdString(fragment));
    viewer->setSource(url);
    viewer->setWindowTitle(viewer->documentTitle().isEmpty() ? QString("VEK Help")
                                                             : viewer->documentTitle());
    viewer->show();
    viewer->raise();
    // The keys go to the page the user asked for.
    viewer->activateWindow();
    viewer->setFocus(Qt::OtherFocusReason);
    return true;
}

std::string CurrentHelpPage(const std::string& helpFile) {
    const auto it = Viewers().find(HelpKey(helpFile));
    if (it == Viewers().end() || !it->second) return {};
    const QUrl url = it->second->source();
    std::string page = url.fileName().toStdString();
    if (url.hasFragment()) page += "#" + url.fragment().toStdString();
    return page;
}

std::string CurrentHelpPopup(const std::string& helpFile) {
    const auto it = Popups().find(HelpKey(helpFile));
    if (it == Popups().end() || !it->second || !it->second->isVisible()) return {};
    return it->second->source().fileName().toStdString();
}

}  // namespace vek
