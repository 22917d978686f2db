// filewrite.h — the end of every file a writer makes: the stream is flushed and closed, and a
// write that did not reach the disk (a full disk, a lost device) is named in the system's own
// words, so that a cut file is never taken for a whole one.
#pragma once
#include <fstream>
#include <string>

namespace vek {

// Flushes and closes the stream; empty when all of it was written, else the cause of the
// failure ("No space left on device").
std::string CloseWrittenFile(std::ofstream& out);

// The cause of a failed write as the system names it; the stream's state when it names none.
std::string WriteErrorName(int error);

}  // namespace vek
