#include "document/programclasses.h"

#include "calcsnd/classlist.h"
#include "nobject/classlist.h"

namespace vek {

const PtClassList& ProgramClassList() {
    static const PtClassList list = [] {
        PtClassList l;
        AddNobjectClasses(l);
        AddCalcsndClasses(l);
        return l;
    }();
    return list;
}

}  // namespace vek
