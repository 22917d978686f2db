// make_sample_run — writes the sample study (an object of every kind) into a
// new run directory, which VEK then opens with File Open or on its command
// line; with --with-errors the study has an input error for the input check:
//   make_sample_run [--with-errors] <run directory>
#include <cstdio>
#include <string>

#include "document/programclasses.h"
#include "examples/samplerun.h"
#include "platform/db/ptstatus.h"

int main(int argc, char** argv) {
    using namespace vek;
    const bool withErrors = argc == 3 && std::string(argv[1]) == "--with-errors";
    if (argc != 2 && !withErrors) {
        std::fprintf(stderr, "usage: %s [--with-errors] <new run directory>\n", argv[0]);
        return 2;
    }
    const char* directory = argv[argc - 1];
    PtBase db;
    PtDictionary* dictionary = nullptr;
    PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
    db.Connect();
    int16 st = db.Create(dictionary, directory, 1, ProgramClassList());
    if (st == PtOK) st = db.Open(directory, 2, dictionary, ProgramClassList());
    if (st == PtOK) {
        db.BeginTransaction();
        st = BuildSampleRun(&db, withErrors ? SampleRunWithErrors() : SampleRunOfEveryKind());
        if (st == PtOK)
            st = db.CommitTransaction();
        else
            db.AbortTransaction();
        db.Close();
    }
    PtBase::ReleaseDictionary(dictionary);
    if (st != PtOK) {
        std::fprintf(stderr, "%s: %s %s\n", directory, PtStatusText(st),
                     db.LastErrorDetail().c_str());
        return 1;
    }
    std::printf("sample run written to %s\n", directory);
    return 0;
}
