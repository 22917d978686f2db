// kelvcmd.h — "Import Kelvora-2.0 Input Files" on an open run, once the user has
// chosen the file and whether to take its shielding factors: the question to
// apply a dialog's changes first, the import, and what the run notes after it.
#pragma once
#include <string>

#include "import/kelvmer.h"
#include "platform/core/types.h"

namespace vek {

class FZORDocument;

// 1 when the run received the file's objects (the run is then changed and its
// results invalid); 0 otherwise, with the run as it was. entities: what adds
// the screen entities of each new object to the drawing data that shows it.
int16 ImportKelvoraFile(TWindow* window, FZORDocument& document, const std::string& fileName,
                        bool importShielding, const FKelvoraInput::EntityMaker& entities = {});

}  // namespace vek
