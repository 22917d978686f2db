#include "platform/owl/printer.h"

#include <QPrinterInfo>

namespace vek {
namespace {

std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    return source;
}

// Commas separate the parts, so none may stand inside one.
std::string Part(const QString& text) {
    std::string s = text.toStdString();
    for (char& c : s)
        if (c == ',') c = ' ';
    return s;
}

}  // namespace

std::string GetDefaultPrinterDevice() {
    if (Source()) return Source()();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return {};
    return Part(info.printerName()) + "," + Part(info.makeAndModel()) + "," + Part(info.location());
}

void SetDefaultPrinterSource(std::function<std::string()> source) { Source() = std::move(source); }

void SplitPrinterDevice(const std::string& text, std::string& device, std::string& driver,
                        std::string& port) {
    std::string* parts[] = {&device, &driver, &port};
    for (std::string* p : parts) p->clear();
    std::size_t part = 0;
    for (char c : text) {
        if (c == ',') {
            if (++part == 3) break;
            continue;
        }
        *parts[part] += c;
    }
}

TPrinter::TPrinter() {
    SplitPrinterDevice(GetDefaultPrinterDevice(), device_, driver_, port_);
    error_ = device_.empty() ? 1 : 0;
}

}  // namespace vek
