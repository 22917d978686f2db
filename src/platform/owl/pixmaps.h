// pixmaps.h — the bitmap resources as pictures and icons.
#pragma once
#include <QIcon>
#include <QPixmap>

#include "platform/core/types.h"

namespace vek {

// The bitmap of that number, each pixel scale × scale; a null pixmap when there is none.
QPixmap BitmapPixmap(uint32 id, int scale = 1);
QIcon BitmapIcon(uint32 id);

}  // namespace vek
