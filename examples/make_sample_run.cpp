// make_sample_run — writes the sample study into a new run directory, which
// VEK then opens with File Open:
//   make_sample_run <run directory>
#include <cstdio>

#include "examples/samplerun.h"
#include "document/programclasses.h"
#include "platform/db/ptstatus.h"

int main(int argc, char** argv) {
    using namespace vek;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <new run directory>\n", argv[0]);
        return 2;
    }
    PtBase db;
    PtDictionary* dictionary = nullptr;
    PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
    db.Connect();
    int16 st = db.Create(dictionary, argv[1], 1, ProgramClassList());
    if (st == PtOK) st = db.Open(argv[1], 2, dictionary, ProgramClassList());
    if (st == PtOK) {
        db.BeginTransaction();
        st = BuildSampleRun(&db, StandardSampleRun());
        if (st == PtOK)
            st = db.CommitTransaction();
        else
            db.AbortTransaction();
        db.Close();
    }
    PtBase::ReleaseDictionary(dictionary);
    if (st != PtOK) {
        std::fprintf(stderr, "%s: %s %s\n", argv[1], PtStatusText(st),
                     db.LastErrorDetail().c_str());
        return 1;
    }
    std::printf("sample run written to %s\n", argv[1]);
    return 0;
}
