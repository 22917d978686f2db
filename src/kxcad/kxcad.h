// kxcad.h — the drawing library's lists, utilities and geometry in one include.
#pragma once
#include "kxcad/kxarc.h"
#include "kxcad/kxclip.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxlist.h"
#include "kxcad/kxmat2d.h"
#include "kxcad/kxrecord.h"
#include "kxcad/kxutil.h"
