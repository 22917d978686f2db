/*
 * Encodes grid data as tagged binary records and decodes such records again. When writing, the
 * record's word count goes out before its payload, so it is worked out beforehand. The value mode,
 * precision and scale held in the stream settle both that count and the form of the values, so
 * they must not change between a header and the values that follow it. When reading,
 * ReadRecordHeader hops from record to record by the stored lengths, NextText picks the text
 * records out of that walk, and ReadHeaderText parses the kind and the zone outline from them.
 */
#include "contour/gridfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vek {

// ReadHeaderText matches these strings by their "VEK" start and the name after '=', so the two
// must change together.
const char* ContourKindText(int16 kind) {
    switch (kind) {
        case kContourSoundLevel:
            return "VEK=SoundLevel";
        case kContourNoiseReduction:
            return "VEK=NoiseReduction";
        case kContourLevelDifference:
            return "VEK=LevelDifference";
        default:
            return nullptr;
    }
}

std::string ZoneText(const std::vector<double>& x, const std::vector<double>& y) {
    // Coordinates without a partner in the other vector are dropped.
    const std::size_t n = std::min(x.size(), y.size());
    std::string text = "ZONE=" + std::to_string(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Sized for the numbers at hand: a coordinate of any size keeps all its digits.
        const int len = std::snprintf(nullptr, 0, "(%.2f,%.2f)", x[i], y[i]);
        if (len <= 0) continue;
        // The extra byte is for the terminator that snprintf writes; the resize below takes it off
        // again so that it does not reach the file.
        std::string point(static_cast<std::size_t>(len) + 1, '\0');
        std::snprintf(point.data(), point.size(), "(%.2f,%.2f)", x[i], y[i]);
        point.resize(static_cast<std::size_t>(len));
        text += point;
    }
    return text;
}

// Counts all n x m points less the (n + 1)(m + 1) / 4 whose indexes are both even, which holds for
// odd n and m. For 5 x 5 that is (75 - 5 - 5 - 1) / 4 = 16, or 25 less the 9 even points.
int32 SubgridOddPoints(int32 n, int32 m) { return (3 * n * m - n - m - 1) / 4; }

// --- writer ---------------------------------------------------------------------------

gridofstream::gridofstream(const std::string& fileName)
    : std::ofstream(fileName, std::ios::out | std::ios::trunc | std::ios::binary) {}

void gridofstream::Int(int32 value) {
    // Shifting an unsigned copy fixes the byte order whatever the host's own order is.
    const uint32 u = static_cast<uint32>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16),
                                static_cast<unsigned char>(u >> 24)};
    write(reinterpret_cast<const char*>(b), 4);
}

void gridofstream::Chars(const char* text, std::size_t n) { write(text, static_cast<long>(n)); }

void gridofstream::Tag(const char* tag, int64_t words) {
    Chars(tag, 4);
    // A grid too large for the format's 32-bit length cannot be written truly;
    // the length is held at the largest one rather than wrapped.
    Int(static_cast<int32>(std::min<int64_t>(words, INT32_MAX)));
}

void gridofstream::String(const std::string& text) {
    // The count is the length without padding, so a reader can tell the text from the blanks that
    // fill its last word. 14 characters get 2 blanks, 16 get none.
    Int(static_cast<int32>(text.size()));
    Chars(text.data(), text.size());
    static const char blanks[4] = {' ', ' ', ' ', ' '};
    Chars(blanks, (4 - text.size() % 4) % 4);
}

// One word for the count plus the text rounded up to whole words, in step with the padding in
// String: 14 characters give 13 / 4 + 2 = 5 words, and an empty text only its count.
static int64_t StringWords(const std::string& text) {
    return text.empty() ? 1 : (static_cast<int64_t>(text.size()) - 1) / 4 + 2;
}

void gridofstream::WriteTitle() {
    // Four words: the eight characters fill two, the integers one each.
    Tag("TITL", 4);
    Chars("GridVers", 8);
    Int(1);
    Int(0);
}

void gridofstream::WriteCase(const std::string& text) {
    Tag("CASE", StringWords(text));
    String(text);
}

void gridofstream::WriteText(const std::string& text) {
    Tag("TEXT", StringWords(text));
    String(text);
}

void gridofstream::WriteDecimalMode() {
    Tag("DECM", 2);
    Chars(valueMode_ != 0 ? "FLOT" : "INTG", 4);
    Int(precision_);
}

void gridofstream::WriteMetric() {
    Tag("MTRC", StringWords("DNL"));
    String("DNL");
}

void gridofstream::WriteSpacing(double di, double dj) {
    Tag("DIDJ", 2 * ValueWords());
    WriteValue(di);
    WriteValue(dj);
}

void gridofstream::WriteCounts(int32 ni, int32 nj) {
    Tag("NINJ", 2);
    Int(ni);
    Int(nj);
}

void gridofstream::WriteReference(double ir, double jr) {
    Tag("IRJR", 2 * ValueWords());
    WriteValue(ir);
    WriteValue(jr);
}

void gridofstream::WriteOrigin(double xr, double yr) {
    Tag("XRYR", 2 * ValueWords());
    WriteValue(xr);
    WriteValue(yr);
}

void gridofstream::WriteGridHeader(int32 ni, int32 nj) {
    // Widened before multiplying, so that a large grid does not overflow 32 bits before Tag can
    // limit the length.
    Tag("GRID", static_cast<int64_t>(ni) * nj * ValueWords());
}

void gridofstream::WriteSubgridHeader(const char* name, const char* parent, int32 ir, int32 jr,
                                      int32 n, int32 m) {
    // The 6 are the fixed words written below: two names of four characters and four integers. A 5
    // x 5 subgrid of one-word values has 16 + 6 = 22.
    Tag("SUBG", static_cast<int64_t>(SubgridOddPoints(n, m)) * ValueWords() + 6);
    Chars(name, 4);
    Chars(parent, 4);
    Int(ir);
    Int(jr);
    Int(n);
    Int(m);
}

void gridofstream::WriteValue(double value) {
    if (valueMode_ == 0) {
        // Integer mode cuts toward zero instead of rounding: with a scale of 100, 65.239 is stored
        // as 6523. A result outside 32 bits is held at the nearest limit and a non-finite one
        // becomes 0, since converting either directly would be undefined.
        const double scaled = std::trunc(value * scale_);
        Int(std::isfinite(scaled)
                ? static_cast<int32>(std::clamp(scaled, -2147483648.0, 2147483647.0))
                : 0);
    } else if (precision_ == 2) {
        // A double goes out as two words, the low one first, which matches the 2 that ValueWords
        // adds to the record length.
        uint64_t u;
        std::memcpy(&u, &value, 8);
        Int(static_cast<int32>(static_cast<uint32>(u)));
        Int(static_cast<int32>(static_cast<uint32>(u >> 32)));
    } else {
        const float f = static_cast<float>(value);
        uint32 u;
        std::memcpy(&u, &f, 4);
        Int(static_cast<int32>(u));
    }
}

void gridofstream::WriteEnd() {
    Tag("ENDF", 0);
    // Pushes out the buffered bytes, so that a failed write shows in the stream's state before the
    // file is closed.
    flush();
}

// --- reader ---------------------------------------------------------------------------

bool GridReader::ibfstream::ReadInt32(int32& value) {
    unsigned char b[4];
    if (!read(reinterpret_cast<char*>(b), 4)) return false;
    value = static_cast<int32>(static_cast<uint32>(b[0]) | static_cast<uint32>(b[1]) << 8 |
                               static_cast<uint32>(b[2]) << 16 | static_cast<uint32>(b[3]) << 24);
    return true;
}

GridReader::GridReader(const std::string& fileName) : stream_(fileName) {
    if (stream_.is_open()) {
        stream_.seekg(0, std::ios::end);
        fileSize_ = static_cast<int64_t>(stream_.tellg());
        stream_.seekg(0, std::ios::beg);
        // With a size of 0, as for a file that did not open, ReadRecordHeader finds no record.
        if (fileSize_ < 0) fileSize_ = 0;
    }
}

bool GridReader::ReadRecordHeader() {
    if (!stream_.is_open() || next_ + 8 > fileSize_) return false;
    // An earlier read may have hit the end of the file; its error flags would make the read below
    // fail.
    stream_.clear();
    stream_.seekg(next_);
    start_ = next_;
    int32 length = 0;
    // A negative length would move next_ backwards; refusing it means each record advances by at
    // least 8 bytes, so loops over the records end.
    if (!stream_.read(tag_, 4) || !stream_.ReadInt32(length) || length < 0) return false;
    tag_[4] = '\0';
    length_ = length;
    // Lengths are full 32-bit values: a grid of more than 32767 words is passed correctly.
    next_ = start_ + 8 + 4 * static_cast<int64_t>(length);
    return true;
}

bool GridReader::ReadInt(int32& value) {
    // Keeps a short record from yielding the next record's tag as a number.
    if (static_cast<int64_t>(stream_.tellg()) + 4 > next_) return false;
    return stream_.ReadInt32(value);
}

int64_t GridCellCount(const std::string& fileName) {
    GridReader reader(fileName);
    int64_t cells = 0;
    auto add = [&cells](int32 n, int32 m) {
        // n x m points enclose (n - 1)(m - 1) cells, so a 5 x 5 subgrid adds 16, on top of the
        // parent's cells it covers. Fewer than two points either way enclose none.
        if (n > 1 && m > 1) cells += int64_t{n - 1} * (m - 1);
    };
    while (reader.ReadRecordHeader()) {
        const std::string tag = reader.Tag();
        int32 n = 0, m = 0, skip = 0;
        if (tag == "ENDF") break;
        if (tag == "NINJ" && reader.ReadInt(n) && reader.ReadInt(m)) add(n, m);
        // SUBG: its name, its parent's name, ir and jr, then n and m.
        if (tag == "SUBG" && reader.ReadInt(skip) && reader.ReadInt(skip) && reader.ReadInt(skip) &&
            reader.ReadInt(skip) && reader.ReadInt(n) && reader.ReadInt(m))
            add(n, m);
    }
    return cells;
}

void GridReader::NextText(std::string& text) {
    text.clear();
    while (ReadRecordHeader()) {
        if (std::strcmp(tag_, "ENDF") == 0) return;
        if (std::strcmp(tag_, "TEXT") != 0) continue;
        int32 n = 0;
        // A count beyond the record (or the file) is a damaged record.
        if (!stream_.ReadInt32(n) || n <= 0 || static_cast<int64_t>(n) + 4 > 4 * int64_t{length_} ||
            next_ > fileSize_)
            return;
        text.resize(static_cast<std::size_t>(n));
        if (!stream_.read(text.data(), n)) text.clear();
        return;
    }
}

// Works through the texts from the reader's current position until NextText returns an empty one,
// so the kind and the zone may come in either order. Only the first text of each sort counts, and
// an unknown kind name leaves kind_ as it was.
void VEKGridReader::ReadHeaderText() {
    bool kindRead = false, zoneRead = false;
    std::string s;
    for (;;) {
        NextText(s);
        if (s.empty()) return;
        if (!kindRead && s.rfind("VEK", 0) == 0) {
            kindRead = true;
            const std::size_t eq = s.find('=');
            if (eq == std::string::npos) return;
            const std::string name = s.substr(eq + 1);
            if (name == "SoundLevel")
                kind_ = kContourSoundLevel;
            else if (name == "NoiseReduction")
                kind_ = kContourNoiseReduction;
            else if (name == "LevelDifference")
                kind_ = kContourLevelDifference;
        } else if (!zoneRead && s.rfind("ZONE", 0) == 0) {
            zoneRead = true;
            const std::size_t eq = s.find('=');
            if (eq == std::string::npos) return;
            // Fewer than three points enclose no area, and the upper limit keeps the count within
            // the int16 that ZoneCount returns.
            const long count = std::strtol(s.c_str() + eq + 1, nullptr, 10);
            // Every point takes at least five characters: a larger count is a lie.
            if (count < 3 || count > static_cast<long>(s.size() / 5) || count > INT16_MAX) return;
            std::vector<float> xs, ys;
            std::size_t at = eq + 1;
            long unusable = 0;
            // A coordinate a float cannot hold ("nan", "inf", 1e39) makes no outline.
            auto coordinate = [&unusable](const char* text) {
                const double v = std::strtod(text, nullptr);
                if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
                    return static_cast<float>(v);
                ++unusable;
                return 0.0f;
            };
            for (long k = 0; k < count; ++k) {
                const std::size_t open = s.find('(', at);
                if (open == std::string::npos) break;
                const std::size_t comma = s.find(',', open);
                if (comma == std::string::npos) break;
                const long before = unusable;
                const float x = coordinate(s.c_str() + open + 1);
                const float y = coordinate(s.c_str() + comma + 1);
                // A point with both coordinates unusable has added 2 here; it is brought back to
                // 1.
                if (unusable > before) unusable = before + 1;  // counted by points
                xs.push_back(x);
                ys.push_back(y);
                at = comma + 1;
            }
            unusableZonePoints_ = unusable;
            // The outline is taken whole or not at all: a text that breaks off early or holds an
            // unusable point leaves the stored zone untouched.
            if (static_cast<long>(xs.size()) == count && unusable == 0) {
                zoneX_ = std::move(xs);
                zoneY_ = std::move(ys);
            }
        }
    }
}

}  // namespace vek
