// dxfimpcmd.h — File | Import | "Import DXF File": the user picks a DXF drawing and whether it
// is only a background; the run receives its lines, arcs, circles and polylines as DXF
// polylines to convert later (or, as background, the picture on "DXF W"), replacing the DXF
// data of an earlier import, and the plan view shows the whole drawing.
#pragma once
#include <string>

#include "nobject/commands.h"

namespace vek {

class FObjectView;
class FZORDocument;

// The import into the run of the view, once the transaction guard holds; background is the
// state of the dialog's check box afterwards, report what the import did and left out of the
// drawing, to be told. 1 when a file was imported.
int16 ImportDXFFile(FObjectView* view, FZORDocument& document, bool& background,
                    std::string& report);

// The command on the run: the guard's questions, the import, and the view's display after it.
void CmImportDXF(TWindow* parent, FZORDocument& document);

// Command 51, enabled while no long operation runs; Input | Find DXF Path (218) and the
// conversions of DXF segments (219 to 225), enabled while the run holds DXF polylines.
void RegisterDXFImportCommand(FCommandRegistry& registry);

}  // namespace vek
