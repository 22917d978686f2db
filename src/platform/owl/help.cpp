#include "platform/owl/help.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <map>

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

}  // namespace

void SetHelpIndexContext(uint32 context) { IndexContext() = context; }

std::filesystem::path HelpDirectory() {
    if (const char* dir = std::getenv("VEK_HELP_DIR"); dir && *dir) return dir;
    // An installed program finds its pages beside it; a built one in the source tree.
    if (QCoreApplication::instance()) {
        const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
        for (const std::filesystem::path& dir :
             {exe / "help", exe / ".." / "share" / "vek" / "help"})
            if (std::filesystem::exists(dir / "vek" / "contents.html")) return dir;
    }
    return VEK_DEFAULT_HELP_DIR;
}

bool WinHelp(TWindow* owner, const std::string& helpFile, uint32 command, uint32 data) {
    const std::string key = HelpKey(helpFile);
    const std::filesystem::path dir = HelpDirectory() / key;
    QPointer<QTextBrowser>& viewer = Viewers()[key];
    if (command == HELP_QUIT) {
        delete viewer.data();
        return true;
    }
    if (!std::filesystem::exists(dir / "contents.html")) return false;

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

    if (!viewer) {
        // The viewer stands on its own, so that help stays open beside any dialog.
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setOpenExternalLinks(false);
        viewer->resize(640, 520);
        (void)owner;
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString((dir / page).string()));
    if (!fragment.empty()) url.setFragment(QString::fromStdString(fragment));
    viewer->setSource(url);
    viewer->setWindowTitle(viewer->documentTitle().isEmpty() ? QString("VEK Help")
                                                             : viewer->documentTitle());
    viewer->show();
    viewer->raise();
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

}  // namespace vek
