// cuttexts.h — what a sheet's view cuts of its headings and cells, for the tests that look at
// sheets as the user sees them.
#pragma once
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <string>
#include <vector>

namespace vek::test {

// The texts a sheet's view cuts, as "row,column: text" (row 0: a heading): each measured with
// the font it is shown in against the room its column gives it, a left-aligned text with the
// empty cells it runs on over.
inline std::vector<std::string> CutTexts(const QTableView& v) {
    std::vector<std::string> cut;
    const QAbstractItemModel* m = v.model();
    const QStyle* style = v.style();
    const QHeaderView* header = v.horizontalHeader();
    if (header->isVisible()) {
        const int pad = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString text = m->headerData(c, Qt::Horizontal).toString();
            const QVariant font = m->headerData(c, Qt::Horizontal, Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
            if (!text.isEmpty() && header->sectionSize(c) > 0 &&
                fm.horizontalAdvance(text) + pad > header->sectionSize(c))
                cut.push_back("0," + std::to_string(c + 1) + ": " + text.toStdString());
        }
    }
    const int pad = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1);
    auto shown = [&](int r, int c) {
        QString t = m->data(m->index(r, c), Qt::DisplayRole).toString();
        while (t.endsWith(' ')) t.chop(1);
        return t;
    };
    for (int r = 0; r < m->rowCount(); ++r) {
        if (v.isRowHidden(r)) continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString text = shown(r, c);
            if (text.isEmpty() || v.columnWidth(c) == 0) continue;
            const QVariant font = m->data(m->index(r, c), Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : v.font());
            int room = v.columnWidth(c);
            const auto align =
                m->data(m->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
            if (!(align & (Qt::AlignRight | Qt::AlignHCenter)))
                for (int k = c + 1; k < m->columnCount() && shown(r, k).isEmpty() &&
                                    !m->data(m->index(r, k), Qt::CheckStateRole).isValid();
                     ++k)
                    room += v.columnWidth(k);
            if (fm.horizontalAdvance(text) + pad > room)
                cut.push_back(std::to_string(r + 1) + "," + std::to_string(c + 1) + ": " +
                              text.toStdString());
        }
    }
    return cut;
}

}  // namespace vek::test
