// pdfwords.h — the words a PDF file shows, each with its page and box, as the system's PDF
// text tool (pdftotext of poppler-utils, which the set-up installs) reads them: what a printed
// page says to a reader, for the tests that print.
#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

namespace vek::test {

struct PdfWord {
    int page = 0;                                     // from 1
    double left = 0, top = 0, right = 0, bottom = 0;  // points from the page's top left
    std::string text;
};

// The words of the file in reading order, page by page; empty when the tool is missing or the
// file cannot be read (error then says why).
inline std::vector<PdfWord> PdfWords(const std::string& path, std::string* error = nullptr) {
    QProcess tool;
    tool.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    std::vector<PdfWord> words;
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        if (error)
            *error = "pdftotext: " + tool.errorString().toStdString() + " " +
                     tool.readAllStandardError().toStdString();
        return words;
    }
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(
        R"re(<page\b|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (auto it = tag.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        text.replace("&apos;", "'").replace("&#39;", "'").replace("&amp;", "&");
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), text.toStdString()});
    }
    return words;
}

}  // namespace vek::test
