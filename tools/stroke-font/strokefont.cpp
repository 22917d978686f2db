// strokefont — writes the drawing library's stroke font "txt.dsc" from the Hershey vector
// glyphs of the hershey-fonts-data package.
//
//     strokefont <hershey-fonts directory> <output file>
//
// The font is a shape file of 71-byte little-endian records: a header record (kind 0) per
// shape, then its drawing records. Every stroke of a glyph becomes "pen up" (kind 5, 0), one
// displacement (kind 8, dx dy) to the stroke's start, "pen down" (kind 5, 1) and one
// displacement per further vertex; the glyph ends with the pen up on its advance point on the
// base line, and the pen down again.
//
// Glyphs: character codes 32 to 126 are the Roman simplex glyphs of rowmans.jhf in order;
// 256 (%%d, degree) is its glyph 718, the small raised ring; 257 (%%p, plus/minus) is the
// first symbol of mathlow.jhf; 258 (%%c, diameter) is the simplex "O" crossed by a stroke
// from below its left to above its right. Font units are Hershey units: the capital height is
// 21 above the base line (Hershey y 9), which shape 0 gives as the font's character height,
// with 7 below it and mode 0 (horizontal only).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kBaseLine = 9;  // Hershey y of the base line, y growing downwards
constexpr int kAbove = 21;
constexpr int kBelow = 7;

struct Glyph {
    int number = 0;
    int left = 0, right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;  // Hershey coordinates
};

// A .jhf file: per glyph a five-digit number, a three-digit pair count, the left and right
// bounds and the vertex pairs, each coordinate a character offset from 'R'; " R" lifts the
// pen. A glyph may continue on the next line.
bool ReadJhf(const std::string& path, std::vector<Glyph>& glyphs) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line, record;
    auto parse = [&glyphs](const std::string& r) {
        if (r.size() < 10) return false;
        Glyph g;
        g.number = std::atoi(r.substr(0, 5).c_str());
        const int pairs = std::atoi(r.substr(5, 3).c_str());
        if (pairs < 1 || r.size() < 8 + 2 * static_cast<std::size_t>(pairs)) return false;
        g.left = r[8] - 'R';
        g.right = r[9] - 'R';
        g.strokes.emplace_back();
        for (int i = 1; i < pairs; ++i) {
            const char a = r[8 + 2 * i], b = r[9 + 2 * i];
            if (a == ' ' && b == 'R') {
                g.strokes.emplace_back();
                continue;
            }
            g.strokes.back().push_back({a - 'R', b - 'R'});
        }
        glyphs.push_back(std::move(g));
        return true;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        record += line;
        if (record.size() < 8) continue;
        const int pairs = std::atoi(record.substr(5, 3).c_str());
        if (record.size() < 8 + 2 * static_cast<std::size_t>(pairs)) continue;
        if (!parse(record)) return false;
        record.clear();
    }
    return record.empty();
}

class Writer {
public:
    void Header(int number, const char* name, int v0, int v1, int v2) {
        unsigned char r[71] = {};
        Word(r, 0, 0);
        Word(r, 2, number);
        std::strncpy(reinterpret_cast<char*>(r + 4), name, 60);
        Word(r, 65, v0);
        Word(r, 67, v1);
        Word(r, 69, v2);
        Put(r);
    }
    void Pen(bool down) {
        unsigned char r[71] = {};
        Word(r, 0, 5);
        r[2] = down ? 1 : 0;
        Put(r);
    }
    // One displacement, split into steps a signed byte can hold.
    void Move(int dx, int dy) {
        do {
            const int sx = dx > 127 ? 127 : dx < -127 ? -127 : dx;
            const int sy = dy > 127 ? 127 : dy < -127 ? -127 : dy;
            unsigned char r[71] = {};
            Word(r, 0, 8);
            r[2] = static_cast<unsigned char>(static_cast<std::int8_t>(sx));
            r[3] = static_cast<unsigned char>(static_cast<std::int8_t>(sy));
            Put(r);
            dx -= sx;
            dy -= sy;
        } while (dx != 0 || dy != 0);
    }
    const std::string& Bytes() const { return out_; }

private:
    static void Word(unsigned char* r, int offset, int v) {
        r[offset] = static_cast<unsigned char>(v & 0xff);
        r[offset + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
    }
    void Put(const unsigned char* r) { out_.append(reinterpret_cast<const char*>(r), 71); }
    std::string out_;
};

// A glyph as one shape: the pen starts and ends on the base line, at the glyph's left bound
// and its advance.
void WriteGlyph(Writer& w, int code, const Glyph& g) {
    w.Header(code, "", 0, 0, 0);
    int x = 0, y = 0;  // font units, y up, relative to the left bound on the base line
    for (const auto& stroke : g.strokes) {
        if (stroke.empty()) continue;
        bool first = true;
        for (const auto& [hx, hy] : stroke) {
            const int fx = hx - g.left, fy = kBaseLine - hy;
            if (first) {
                w.Pen(false);
                w.Move(fx - x, fy - y);
                w.Pen(true);
                if (stroke.size() == 1) w.Move(0, 0);  // a lone vertex is a dot
                first = false;
            } else {
                w.Move(fx - x, fy - y);
            }
            x = fx, y = fy;
        }
    }
    w.Pen(false);
    w.Move(g.right - g.left - x, -y);
    w.Pen(true);
}

const Glyph* ByNumber(const std::vector<Glyph>& glyphs, int number) {
    for (const Glyph& g : glyphs)
        if (g.number == number) return &g;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: strokefont <hershey-fonts directory> <output file>\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<Glyph> roman, math;
    if (!ReadJhf(dir + "/rowmans.jhf", roman) || roman.size() < 95) {
        std::cerr << "strokefont: cannot read " << dir << "/rowmans.jhf\n";
        return 1;
    }
    if (!ReadJhf(dir + "/mathlow.jhf", math) || math.size() < 2) {
        std::cerr << "strokefont: cannot read " << dir << "/mathlow.jhf\n";
        return 1;
    }
    const Glyph* degree = ByNumber(roman, 718);
    if (degree == nullptr) {
        std::cerr << "strokefont: rowmans.jhf has no degree ring (glyph 718)\n";
        return 1;
    }

    Writer w;
    w.Header(0, "TXT", kAbove, kBelow, 0);
    for (int code = 32; code <= 126; ++code) WriteGlyph(w, code, roman[code - 32]);
    WriteGlyph(w, 256, *degree);
    WriteGlyph(w, 257, math[1]);
    Glyph diameter = roman['O' - 32];
    int top = 0, bottom = 0, left = 0, right = 0;
    bool any = false;
    for (const auto& s : diameter.strokes)
        for (const auto& [x, y] : s) {
            if (!any || x < left) left = x;
            if (!any || x > right) right = x;
            if (!any || y < top) top = y;
            if (!any || y > bottom) bottom = y;
            any = true;
        }
    diameter.strokes.push_back({{left - 2, bottom + 2}, {right + 2, top - 2}});
    WriteGlyph(w, 258, diameter);

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(w.Bytes().data(), static_cast<std::streamsize>(w.Bytes().size()));
    if (!out) {
        std::cerr << "strokefont: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
