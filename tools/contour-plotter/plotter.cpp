#include "plotter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <unordered_map>

namespace plotter {

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t k = 0;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    return s.substr(k);
}

bool NoData(double v) { return !std::isfinite(v) || v == -10000.0; }

// A grid point on a roadway carries no level of its own: it stands for one above every contour,
// held as infinity while the cells are traced.
constexpr double kRoadwayMarker = 120.0;
constexpr double kAboveEveryLevel = std::numeric_limits<double>::infinity();
double TracedValue(double v) { return v == kRoadwayMarker ? kAboveEveryLevel : v; }

// --- the grid file's records ----------------------------------------------------------

class Records {
public:
    explicit Records(const std::string& file) : in_(file, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<int64_t>(in_.tellg());
            in_.seekg(0);
        }
    }
    bool Open() const { return static_cast<bool>(in_); }
    // The next record's tag and length; false at the end or on a record past the file.
    bool Next(std::string& tag, int64_t& words) {
        if (next_ + 8 > size_) return false;
        in_.clear();
        in_.seekg(next_);
        char t[4];
        int32_t n;
        if (!in_.read(t, 4) || !Int(n) || n < 0) return false;
        tag.assign(t, 4);
        words = n;
        next_ += 8 + 4 * words;
        return next_ <= size_;
    }
    bool Int(int32_t& v) {
        unsigned char b[4];
        if (!in_.read(reinterpret_cast<char*>(b), 4)) return false;
        v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                 uint32_t(b[3]) << 24);
        return true;
    }
    bool Name(std::string& s) {
        char t[4];
        if (!in_.read(t, 4)) return false;
        s.assign(t, 4);
        return true;
    }
    bool Value(double& v) {
        int32_t a;
        if (!Int(a)) return false;
        if (mode_ == 0) {
            v = a;
        } else if (precision_ == 2) {
            int32_t b;
            if (!Int(b)) return false;
            const uint64_t u = uint64_t(uint32_t(a)) | uint64_t(uint32_t(b)) << 32;
            std::memcpy(&v, &u, 8);
        } else {
            float f;
            const uint32_t u = uint32_t(a);
            std::memcpy(&f, &u, 4);
            v = f;
        }
        return true;
    }
    int ValueWords() const { return mode_ != 0 && precision_ == 2 ? 2 : 1; }
    void SetMode(int mode, int32_t precision) {
        mode_ = mode;
        precision_ = precision;
    }

private:
    std::ifstream in_;
    int64_t size_ = 0, next_ = 0;
    int mode_ = 1;
    int32_t precision_ = 1;
};

// --- the lattice of the refined grid ----------------------------------------------------

constexpr int kDepth = 20;  // deepest refinement read
constexpr int64_t kTop = int64_t{1} << kDepth;

struct P {
    int64_t x, y;  // doubled lattice coordinates
    bool operator==(const P& o) const { return x == o.x && y == o.y; }
    bool operator<(const P& o) const { return x != o.x ? x < o.x : y < o.y; }
};
struct PHash {
    std::size_t operator()(const P& p) const { return std::hash<int64_t>()(p.x * 1000003 ^ p.y); }
};
struct EdgeKey {
    P a, b;
    bool operator==(const EdgeKey& o) const { return a == o.a && b == o.b; }
};
struct EdgeHash {
    std::size_t operator()(const EdgeKey& e) const { return PHash()(e.a) * 31 ^ PHash()(e.b); }
};

struct Node {
    int level;
    int64_t ox, oy, spacing;  // lattice units (not doubled)
    int32_t n, m;
};

class Lattice {
public:
    std::unordered_map<P, double, PHash> values;
    std::set<std::tuple<int64_t, int64_t, int64_t>> refined;  // cell corner and size

    bool Has(const P& p, double& v) const {
        const auto it = values.find(p);
        if (it == values.end()) return false;
        v = it->second;
        return true;
    }
};

bool BuildLattice(const Grid& g, Lattice& lat, std::string& error) {
    std::map<std::string, Node> nodes;
    nodes["GRID"] = {0, 0, 0, kTop, g.ni, g.nj};
    for (int32_t i = 0; i < g.ni; ++i)
        for (int32_t j = 0; j < g.nj; ++j)
            lat.values[{2 * i * kTop, 2 * j * kTop}] = g.values[std::size_t(i) * g.nj + j];
    for (const Subgrid& s : g.subgrids) {
        const auto it = nodes.find(s.parent);
        if (it == nodes.end()) {
            error = "subgrid " + s.name + " names an unknown parent " + s.parent;
            return false;
        }
        const Node& parent = it->second;
        // In 64 bits: an index near the top of the 32-bit range must not wrap into a fit.
        if (parent.level + 1 > kDepth || s.n < 3 || s.m < 3 || s.n % 2 == 0 || s.m % 2 == 0 ||
            s.ir < 1 || s.jr < 1 || int64_t{s.ir} - 1 + (s.n - 1) / 2 > int64_t{parent.n} - 1 ||
            int64_t{s.jr} - 1 + (s.m - 1) / 2 > int64_t{parent.m} - 1) {
            error = "subgrid " + s.name + " does not fit its parent";
            return false;
        }
        Node node{parent.level + 1,
                  parent.ox + (int64_t{s.ir} - 1) * parent.spacing,
                  parent.oy + (int64_t{s.jr} - 1) * parent.spacing,
                  parent.spacing / 2,
                  s.n,
                  s.m};
        std::size_t k = 0;
        for (int32_t i = 0; i < s.n; ++i)
            for (int32_t j = 0; j < s.m; ++j) {
                if (i % 2 == 0 && j % 2 == 0) continue;
                lat.values[{2 * (node.ox + i * node.spacing), 2 * (node.oy + j * node.spacing)}] =
                    s.values[k++];
            }
        for (int32_t a = 0; a < (s.n - 1) / 2; ++a)
            for (int32_t b = 0; b < (s.m - 1) / 2; ++b)
                lat.refined.insert(
                    {node.ox + a * parent.spacing, node.oy + b * parent.spacing, parent.spacing});
        nodes[s.name] = node;  // a later subgrid of the same name replaces it as a parent
    }
    return true;
}

struct Segment {
    EdgeKey from, to;
    Vertex a, b;
};

// A leaf cell as the tracing sees it: the fan of triangles from its centre over the points of
// its outline, each point once, in order.
struct Fan {
    P centre;
    double centreValue;
    double low, high;       // the least and the greatest value of the fan
    uint32_t first, count;  // its outline points in Cells::outline
};

// Every leaf cell of the refined grid in the order the lines are traced, kept once so that
// each level is traced by itself and only its own segments are held.
struct Cells {
    std::vector<Fan> fans;
    std::vector<P> outline;
    std::vector<double> values;  // of the outline points
};

class Tracer {
public:
    Tracer(const Grid& g, const Lattice& lat) : g_(g), lat_(lat) {}

    // The boundary points of a leaf cell from a to b (b excluded), split at
    // every point of a finer neighbour that lies on the edge.
    void Edge(const P& a, const P& b, std::vector<P>& out) const {
        const P mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        double v;
        // In doubled coordinates an edge of a cell of size 1 is 2 long and has no lattice midpoint.
        if (std::llabs(b.x - a.x) + std::llabs(b.y - a.y) >= 4 && lat_.Has(mid, v)) {
            Edge(a, mid, out);
            Edge(mid, b, out);
        } else {
            out.push_back(a);
        }
    }

    void Cell(int64_t x, int64_t y, int64_t s, Cells& out) const {
        if (s > 1 && lat_.refined.count({x, y, s})) {
            const int64_t h = s / 2;
            Cell(x, y, h, out);
            Cell(x + h, y, h, out);
            Cell(x, y + h, h, out);
            Cell(x + h, y + h, h, out);
            return;
        }
        const P c[4] = {
            {2 * x, 2 * y}, {2 * (x + s), 2 * y}, {2 * (x + s), 2 * (y + s)}, {2 * x, 2 * (y + s)}};
        std::vector<P> loop;
        for (int k = 0; k < 4; ++k) Edge(c[k], c[(k + 1) % 4], loop);
        std::vector<double> vals;
        double levels = 0;  // the sum of the outline's own levels
        int withLevel = 0;
        for (const P& p : loop) {
            double v;
            if (!lat_.Has(p, v) || NoData(v)) return;  // no contours through no data
            vals.push_back(TracedValue(v));
            if (vals.back() != kAboveEveryLevel) levels += vals.back(), ++withLevel;
        }
        if (withLevel == 0) return;  // all on roadways: above every level
        double centreValue = 0;
        for (const P& corner : c) {
            double v = 0;  // every corner is on the outline, found above
            lat_.Has(corner, v);
            centreValue += v / 4;
        }
        // Beside a roadway the centre, about half as far from it as the outline's other points,
        // is 3 dB above their mean, as the level rises towards a roadway (Crossing).
        if (withLevel < static_cast<int>(loop.size()))
            centreValue = levels / withLevel + 10 * std::log10(2.0);
        Fan fan{{2 * x + s, 2 * y + s},
                centreValue,
                centreValue,
                centreValue,
                static_cast<uint32_t>(out.outline.size()),
                static_cast<uint32_t>(loop.size())};
        for (std::size_t k = 0; k < loop.size(); ++k) {
            fan.low = std::min(fan.low, vals[k]);
            fan.high = std::max(fan.high, vals[k]);
            out.outline.push_back(loop[k]);
            out.values.push_back(vals[k]);
        }
        out.fans.push_back(fan);
    }

private:
    const Grid& g_;
    const Lattice& lat_;
};

Vertex Place(const Grid& g, const P& p) {
    return {g.xr + g.di * (double(p.x) / 2 / kTop), g.yr + g.dj * (double(p.y) / 2 / kTop)};
}

// Where the level crosses the edge from a value va to a value vb on its other side, as a fraction
// of the edge from va's end. Towards a roadway point the level rises as it does towards a line
// source, 3 dB a halving of the distance, from the value at the edge's other end.
double Crossing(double va, double vb, double level) {
    if (vb == kAboveEveryLevel) return 1 - std::pow(10.0, -(level - va) / 10);
    if (va == kAboveEveryLevel) return std::pow(10.0, -(level - vb) / 10);
    return (level - va) / (vb - va);
}

void Triangle(const Grid& g, const P p[3], const double v[3], double level,
              std::vector<Segment>& out) {
    EdgeKey keys[2];
    Vertex at[2];
    int found = 0;
    for (int e = 0; e < 3; ++e) {
        int i = e, j = (e + 1) % 3;
        if ((v[i] >= level) == (v[j] >= level)) continue;
        if (p[j] < p[i]) std::swap(i, j);  // the same crossing from either side
        const double t = Crossing(v[i], v[j], level);
        const Vertex a = Place(g, p[i]), b = Place(g, p[j]);
        if (found < 2) {
            keys[found] = {p[i], p[j]};
            at[found] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
        ++found;
    }
    if (found == 2) out.push_back({keys[0], keys[1], at[0], at[1]});
}

// The segments of one level, cell by cell and triangle by triangle.
void Segments(const Grid& g, const Cells& cells, double level, std::vector<Segment>& out) {
    for (const Fan& fan : cells.fans) {
        // Every value on one side of the level: no triangle of the fan crosses it.
        if (fan.low >= level || fan.high < level) continue;
        for (uint32_t k = 0; k < fan.count; ++k) {
            const uint32_t a = fan.first + k, b = fan.first + (k + 1) % fan.count;
            const P tri[3] = {fan.centre, cells.outline[a], cells.outline[b]};
            const double tv[3] = {fan.centreValue, cells.values[a], cells.values[b]};
            Triangle(g, tri, tv, level, out);
        }
    }
}

// Chains the segments of one level into polylines.
void Join(const std::vector<Segment>& segs, double level, std::vector<Polyline>& lines) {
    std::unordered_map<EdgeKey, std::vector<std::size_t>, EdgeHash> at;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        at[segs[k].from].push_back(k);
        at[segs[k].to].push_back(k);
    }
    std::vector<bool> used(segs.size(), false);
    auto other = [&](const EdgeKey& key, std::size_t self) -> long {
        for (const std::size_t k : at[key])
            if (k != self && !used[k]) return static_cast<long>(k);
        return -1;
    };
    auto walk = [&](std::size_t first, bool fromEnd, std::vector<Vertex>& verts, bool& closed) {
        // Follows the chain from the segment's end (fromEnd) onwards.
        EdgeKey key = fromEnd ? segs[first].to : segs[first].from;
        const EdgeKey start = fromEnd ? segs[first].from : segs[first].to;
        std::size_t cur = first;
        for (;;) {
            const long next = other(key, cur);
            if (next < 0) return;
            used[next] = true;
            const Segment& s = segs[next];
            const bool forward = s.from == key;
            verts.push_back(forward ? s.b : s.a);
            key = forward ? s.to : s.from;
            cur = static_cast<std::size_t>(next);
            if (key == start) {
                closed = true;
                return;
            }
        }
    };
    for (std::size_t k = 0; k < segs.size(); ++k) {
        if (used[k]) continue;
        used[k] = true;
        bool closed = false;
        std::vector<Vertex> forward{segs[k].a, segs[k].b};
        walk(k, true, forward, closed);
        if (closed) {
            forward.pop_back();  // the closing vertex is the first one
            lines.push_back({level, true, forward});
            continue;
        }
        std::vector<Vertex> backward;
        bool unused = false;
        walk(k, false, backward, unused);
        std::vector<Vertex> all(backward.rbegin(), backward.rend());
        all.insert(all.end(), forward.begin(), forward.end());
        lines.push_back({level, false, all});
    }
}

std::string Number(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

}  // namespace

bool ReadConfig(const std::string& file, Config& config, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the configuration " + file;
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Trim(line));
    bool haveOutput = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] == ">8" && k + 1 < lines.size()) {
            config.output = lines[k + 1];
            haveOutput = !config.output.empty();
        } else if (lines[k] == ">13") {
            std::size_t at = k + 3;  // after the lines "1" and "1"
            while (at < lines.size() && lines[at] != "-9999" && lines[at][0] != '>') {
                if (at + 1 < lines.size()) {
                    char* end = nullptr;
                    const double v = std::strtod(lines[at + 1].c_str(), &end);
                    if (end != lines[at + 1].c_str() && std::isfinite(v))
                        config.levels.push_back(v);
                }
                at += 3;
            }
        }
    }
    if (!haveOutput) {
        error = "the configuration names no output file (section >8)";
        return false;
    }
    return true;
}

bool ReadGrid(const std::string& file, Grid& g, std::string& error) {
    Records r(file);
    if (!r.Open()) {
        error = "cannot read the grid file " + file;
        return false;
    }
    std::string tag;
    int64_t words;
    bool ended = false, haveGrid = false;
    while (r.Next(tag, words)) {
        const int c = r.ValueWords();
        if (tag == "DECM" && words >= 2) {
            std::string mode;
            int32_t precision;
            if (r.Name(mode) && r.Int(precision)) r.SetMode(mode == "FLOT" ? 1 : 0, precision);
        } else if (tag == "DIDJ" && words >= 2 * c) {
            r.Value(g.di) && r.Value(g.dj);
        } else if (tag == "XRYR" && words >= 2 * c) {
            r.Value(g.xr) && r.Value(g.yr);
        } else if (tag == "NINJ" && words >= 2) {
            r.Int(g.ni) && r.Int(g.nj);
        } else if (tag == "GRID") {
            if (g.ni < 2 || g.nj < 2 || int64_t(g.ni) * g.nj * c != words) {
                error = "the GRID record does not hold NINJ's values";
                return false;
            }
            g.values.resize(std::size_t(g.ni) * g.nj);
            for (double& v : g.values)
                if (!r.Value(v)) return error = "short GRID record", false;
            haveGrid = true;
        } else if (tag == "SUBG" && words >= 6) {
            Subgrid s;
            if (!r.Name(s.name) || !r.Name(s.parent) || !r.Int(s.ir) || !r.Int(s.jr) ||
                !r.Int(s.n) || !r.Int(s.m) || s.n < 1 || s.m < 1 || s.n > 4097 || s.m > 4097)
                return error = "damaged SUBG record", false;
            const int64_t count = (3 * int64_t(s.n) * s.m - s.n - s.m - 1) / 4;
            if (count * c + 6 != words) return error = "SUBG record of the wrong length", false;
            s.values.resize(static_cast<std::size_t>(count));
            for (double& v : s.values)
                if (!r.Value(v)) return error = "short SUBG record", false;
            g.subgrids.push_back(std::move(s));
        } else if (tag == "ENDF") {
            ended = true;
            break;
        }
    }
    if (!haveGrid) return error = "the grid file holds no grid", false;
    if (!ended) return error = "the grid file has no end record", false;
    if (!(g.di > 0) || !(g.dj > 0)) return error = "the grid has no spacing", false;
    return true;
}

int64_t GridCells(const Grid& g) {
    int64_t cells = int64_t{std::max(g.ni - 1, 0)} * std::max(g.nj - 1, 0);
    for (const Subgrid& s : g.subgrids)
        cells += int64_t{std::max(s.n - 1, 0)} * std::max(s.m - 1, 0);
    return cells;
}

bool ContourEachLevel(const Grid& g, const std::vector<double>& levels, const LevelLines& each,
                      std::string& error) {
    Cells cells;
    {
        Lattice lat;  // only while the cells are found
        if (!BuildLattice(g, lat, error)) return false;
        const Tracer tracer(g, lat);
        for (int32_t i = 0; i + 1 < g.ni; ++i)
            for (int32_t j = 0; j + 1 < g.nj; ++j) tracer.Cell(i * kTop, j * kTop, kTop, cells);
    }
    std::vector<Segment> segs;
    std::vector<Polyline> lines;
    for (const double level : levels) {
        segs.clear();
        lines.clear();
        Segments(g, cells, level, segs);
        Join(segs, level, lines);
        if (!each(lines)) return false;
    }
    return true;
}

bool Contour(const Grid& g, const std::vector<double>& levels, std::vector<Polyline>& lines,
             std::string& error) {
    return ContourEachLevel(
        g, levels,
        [&lines](std::vector<Polyline>& level) {
            lines.insert(lines.end(), level.begin(), level.end());
            return true;
        },
        error);
}

std::string LayerName(double level) {
    char b[64];
    std::snprintf(b, sizeof b, "Contour_%.6g", level);
    return b;
}

DXFWriter::DXFWriter(const std::string& file, double labelHeight, int64_t maxBytes)
    : file_(file), part_(file + ".part"), labelHeight_(labelHeight), maxBytes_(maxBytes) {
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error_ = "cannot write " + part_;
        return;
    }
    Group("  0", "SECTION");
    Group("  2", "ENTITIES");
}

DXFWriter::~DXFWriter() {
    if (!closed_) {
        out_.close();
        std::error_code ec;
        std::filesystem::remove(part_, ec);
    }
}

void DXFWriter::Group(const char* code, const std::string& value) {
    written_ += static_cast<int64_t>(std::strlen(code) + value.size() + 4);
    if (written_ > maxBytes_) {
        tooLarge_ = true;
        return;
    }
    out_ << code << "\r\n" << value << "\r\n";
}

bool DXFWriter::Write(const Polyline& line) {
    if (!error_.empty() || tooLarge_) return false;
    const std::string layer = LayerName(line.level);
    Group("  0", "POLYLINE");
    Group("  8", layer);
    Group(" 66", "1");
    if (line.closed) Group(" 70", "1");
    for (const Vertex& v : line.vertices) {
        Group("  0", "VERTEX");
        Group("  8", layer);
        Group(" 10", Number(v.x));
        Group(" 20", Number(v.y));
        Group(" 30", Number(line.level));
    }
    Group("  0", "SEQEND");
    const Vertex& mid = line.vertices[line.vertices.size() / 2];
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", line.level);
    Group("  0", "TEXT");
    Group("  8", layer);
    Group(" 10", Number(mid.x));
    Group(" 20", Number(mid.y));
    Group(" 40", Number(labelHeight_));
    Group("  1", text);
    Group(" 72", "1");
    Group(" 11", Number(mid.x));
    Group(" 21", Number(mid.y));
    return !tooLarge_;
}

bool DXFWriter::Close(std::string& error) {
    if (error_.empty() && !tooLarge_) {
        Group("  0", "ENDSEC");
        Group("  0", "EOF");
    }
    if (tooLarge_)
        error_ = "the contours pass the bound of " + std::to_string(maxBytes_) + " bytes of output";
    if (error_.empty()) {
        out_.flush();
        if (!out_) error_ = "cannot write " + part_;
    }
    out_.close();
    std::error_code ec;
    if (error_.empty()) {
        std::filesystem::rename(part_, file_, ec);
        if (ec) error_ = "cannot put the contours at " + file_;
    }
    if (!error_.empty()) {
        std::filesystem::remove(part_, ec);
        error = error_;
    }
    closed_ = true;
    return error_.empty();
}

bool WriteDXF(const std::string& file, const std::vector<Polyline>& lines, double labelHeight,
              std::string& error) {
    DXFWriter out(file, labelHeight);
    for (const Polyline& line : lines)
        if (!out.Write(line)) break;
    return out.Close(error);
}

int Run(const std::vector<std::string>& args) {
    // The options "/bat" and "/anylevel" ask for what this plotter always does;
    // the configuration follows "/config" and the grid file comes last.
    std::string config, grid;
    for (std::size_t k = 0; k + 1 < args.size(); ++k)
        if (args[k] == "/config") config = args[k + 1];
    if (args.size() >= 2 && args[args.size() - 2] != "/config") grid = args.back();
    auto fail = [](const std::string& why) {
        std::cerr << "contour-plotter: " << why << '\n';
        return 1;
    };
    if (config.empty() || grid.empty())
        return fail("usage: contour-plotter /bat /anylevel /config CONFIG GRID");
    std::string error;
    Config c;
    if (!ReadConfig(config, c, error)) return fail(error);
    Grid g;
    if (!ReadGrid(grid, g, error)) return fail(error);
    // Checked before anything is traced: the levels and the grid alone tell how much work the
    // drawing is, and a refusal names the bound.
    const int64_t cells = GridCells(g);
    const int64_t levels = static_cast<int64_t>(c.levels.size());
    if (cells > 0 && levels > vek::kMaxContourLevelCells / cells) {
        std::cerr << "contour-plotter: " << levels << " levels over " << cells
                  << " grid cells pass the bound of " << vek::kMaxContourLevelCells
                  << " levels times grid cells\n";
        return vek::kPlotterExitTooManyLevelCells;
    }
    DXFWriter out(c.output, std::min(g.di, g.dj) / 4);
    const bool traced = ContourEachLevel(
        g, c.levels,
        [&out](std::vector<Polyline>& lines) {
            for (const Polyline& line : lines)
                if (!out.Write(line)) return false;
            return true;
        },
        error);
    if (!traced && !error.empty()) return fail(error);  // the grid itself; else the writer
    if (!out.Close(error)) {
        fail(error);
        return out.TooLarge() ? vek::kPlotterExitOutputTooLarge : 1;
    }
    return 0;
}

}  // namespace plotter
