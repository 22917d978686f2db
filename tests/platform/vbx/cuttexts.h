// cuttexts.h — what a sheet's view cuts of its headings and cells, and the texts it shows
// crossed by a line, for the tests that look at sheets as the user sees them.
#pragma once
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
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

// Whether a line runs down the whole height of the row (0-based, in view) at x of the view's
// picture: no pixel of it has the cells' background.
inline bool LineDownRow(const QTableView& v, const QImage& image, int row, int x) {
    const QRgb background = v.palette().color(QPalette::Base).rgb();
    const int top = v.rowViewportPosition(row), bottom = top + v.rowHeight(row) - 2;
    if (x < 0 || x >= image.width() || top < 0) return false;
    for (int y = top + 1; y <= bottom; ++y)
        if (!image.valid(x, y) || image.pixel(x, y) == background) return false;
    return true;
}

// The texts of the rows in view that a line crosses, as "row,column: text": a left-aligned text
// running on over the empty cells after it, with a grid line or border drawn down the whole
// height of its row at an edge it passes. What the view paints is looked at, pixel by pixel.
inline std::vector<std::string> CrossedTexts(QTableView& v) {
    std::vector<std::string> crossed;
    v.clearSelection();  // a selected cell is coloured whole
    const QImage image = v.viewport()->grab().toImage();
    const QAbstractItemModel* m = v.model();
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
    auto shown = [&](int r, int c) {
        QString t = m->data(m->index(r, c), Qt::DisplayRole).toString();
        while (t.endsWith(' ')) t.chop(1);
        return t;
    };
    for (int r = 0; r < m->rowCount(); ++r) {
        const int top = v.rowViewportPosition(r), height = v.rowHeight(r);
        if (v.isRowHidden(r) || top < 0 || top + height > image.height() || height < 6) continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString text = shown(r, c);
            const auto align =
                m->data(m->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
            if (text.isEmpty() || (align & (Qt::AlignRight | Qt::AlignHCenter))) continue;
            const QVariant font = m->data(m->index(r, c), Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : v.font());
            const int end = v.columnViewportPosition(c) + margin + fm.horizontalAdvance(text);
            for (int k = c + 1; k < m->columnCount() && shown(r, k).isEmpty(); ++k) {
                const int edge = v.columnViewportPosition(k);
                if (edge >= end) break;
                if (LineDownRow(v, image, r, edge - 1) || LineDownRow(v, image, r, edge)) {
                    crossed.push_back(std::to_string(r + 1) + "," + std::to_string(c + 1) + ": " +
                                      text.toStdString());
                    break;
                }
            }
        }
    }
    return crossed;
}

}  // namespace vek::test
