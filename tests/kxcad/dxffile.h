// dxffile.h — small DXF files written by hand for the reader's tests.
#pragma once
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "kxcad/kxdxf.h"
#include "support/tempdir.h"

namespace vek::test {

// Groups as "code\nvalue\n" lines; a section wraps its groups in 0 SECTION / 2 name / 0 ENDSEC.
struct Dxf {
    // Grows with each call and is not checked for order, so a test can also build a file with
    // sections missing or left open.
    std::string text;
    Dxf& g(int code, const std::string& value) {
        text += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    Dxf& Section(const char* name) { return g(0, "SECTION").g(2, name); }
    Dxf& End() { return g(0, "ENDSEC"); }
    Dxf& Eof() { return g(0, "EOF"); }
    Dxf& Line(double x1, double y1, double x2, double y2, const char* layer = "0") {
        return g(0, "LINE").g(8, layer).g(10, Num(x1)).g(20, Num(y1)).g(11, Num(x2)).g(21, Num(y2));
    }
    // std::to_string writes six decimals, so 0.1 becomes 0.100000 and anything below half a
    // millionth becomes zero.
    static std::string Num(double v) {
        std::string s = std::to_string(v);
        return s;
    }
};

// A scratch KXLINK with a message file, and the DXF written into it.
class DxfScratch {
public:
    // The directory must exist before the message file is written, as std::ofstream creates none.
    // KXLINK is set for the whole process, so two of these objects must not live at once.
    DxfScratch() {
        std::filesystem::create_directories(dir_.path() / "MSG");
        std::ofstream(dir_.path() / "MSG" / "KXMSG.DAT")
            << "NOFILE cannot open\nABEND table read aborted\nUNKGROUP unexpected group\n"
               "UNKTABLE unknown table\nNOENTITIES no entities\nUNKENTITY entity section "
               "ended\n";
        ::setenv("KXLINK", dir_.path().c_str(), 1);
    }
    ~DxfScratch() {
        if (stream_ != nullptr) std::fclose(stream_);
        ::unsetenv("KXLINK");
    }
    // The temporary ofstream closes at the end of its statement, so the contents are on file
    // before the reader opens it. The stream stays owned here: callers must not close it, and a
    // further Open makes the earlier pointer invalid.
    std::FILE* Open(const std::string& contents, const char* name = "t.dxf") {
        const std::string path = (dir_.path() / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        if (stream_ != nullptr) std::fclose(stream_);
        stream_ = KX_DXF_OPEN(path.c_str(), 0);
        return stream_;
    }
    // Gives an empty string if the file does not exist.
    std::string Messages() const {
        std::ifstream in(dir_.path() / "MSG" / "KXERR.DAT");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The added blank keeps a code from matching a longer one that starts with it.
    int Count(const std::string& code) const {
        const std::string m = Messages();
        int n = 0;
        for (std::size_t p = m.find(code + " "); p != std::string::npos;
             p = m.find(code + " ", p + 1))
            ++n;
        return n;
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::FILE* stream_ = nullptr;
};

}  // namespace vek::test
