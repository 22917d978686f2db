// placement.h — where windows go: a new child in the client area, the children of a
// cascade or a tile, and the main window on its screen. Every window is kept whole inside
// the room it lives in, at a size that shows what it holds.
#pragma once
#include <QRect>
#include <QSize>
#include <vector>

namespace vek {

// A child that brings no size of its own takes this part of the client area.
QSize DefaultChildSize(const QSize& area);

// The index-th place of a cascade down and to the right in steps of step pixels, for a
// window of the wanted size clipped to the area. The cascade starts again at the top left
// where the next step would push the window past the area's right or bottom edge.
QRect PlaceInArea(const QSize& area, const QSize& wanted, int index, int step);

// A cascade of windows, in the order given (the last ends on top). A window whose size can
// change gets the size the cascade leaves (never less than two thirds of the area); a window
// of a fixed size keeps its size.
struct TCascadeWindow {
    QSize size;
    bool fixedSize = false;
};
std::vector<QRect> CascadeInArea(const QSize& area, const std::vector<TCascadeWindow>& windows,
                                 int step);

// n windows tiled in a grid that fills the area: side by side (vertical) or one above the
// other (horizontal) up to three, then in rows and columns, so none gets a sliver.
std::vector<QRect> TileInArea(const QSize& area, int n, bool horizontal);

// The main window's rectangle: where it was (when that is known) moved and clipped onto
// the screen's available rectangle; else the whole available rectangle.
QRect FitFrameToScreen(const QRect& wanted, const QRect& available);

}  // namespace vek
