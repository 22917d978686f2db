// gridfile.h — the grid file of a contour calculation (".grd"): binary
// records of a four-character tag, a 32-bit length in 4-byte words and a
// payload, little-endian. gridofstream writes it record by record; GridReader
// walks its records and VEKGridReader reads back the contour kind and the zone
// outline that the header texts carry.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace vek {

// Contour kinds, shared by the calculators, the grid file's kind text and the
// contour-set file extensions.
constexpr int16 kContourNone = -1;
constexpr int16 kContourSoundLevel = 0;
constexpr int16 kContourNoiseReduction = 1;
constexpr int16 kContourLevelDifference = 2;

// Grid values that are no level: no value, and a point on a roadway.
constexpr float kGridNoValue = -10000.0f;
constexpr float kGridOnRoadway = 120.0f;

// "VEK=SoundLevel" ... for the kinds 0 to 2; null for another kind.
const char* ContourKindText(int16 kind);

// The header text of a zone outline: "ZONE=" n, then "(x,y)" per point with
// two decimals.
std::string ZoneText(const std::vector<double>& x, const std::vector<double>& y);

class gridofstream : public std::ofstream {
public:
    explicit gridofstream(const std::string& fileName);

    void SetValueMode(int16 mode, int16 precision, double scale) {
        valueMode_ = mode;
        precision_ = precision;
        scale_ = scale;
    }

    void WriteTitle();
    void WriteCase(const std::string& text);
    void WriteText(const std::string& text);
    void WriteDecimalMode();
    void WriteMetric();
    void WriteSpacing(double di, double dj);
    void WriteCounts(int32 ni, int32 nj);
    void WriteReference(double ir, double jr);
    void WriteOrigin(double xr, double yr);
    // Tag and length; the ni x nj values follow through WriteValue.
    void WriteGridHeader(int32 ni, int32 nj);
    // Tag, length and fixed part; the values of the points with an odd index follow.
    void WriteSubgridHeader(const char* name, const char* parent, int32 ir, int32 jr, int32 n,
                            int32 m);
    void WriteValue(double value);
    void WriteEnd();  // and flushes

    // Words one value takes in the current form.
    int32 ValueWords() const { return valueMode_ != 0 && precision_ == 2 ? 2 : 1; }

private:
    void Tag(const char* tag, int64_t words);
    void Int(int32 value);
    void Chars(const char* text, std::size_t n);
    void String(const std::string& text);

    int16 valueMode_ = 0;  // 0 "INTG", else "FLOT"
    int16 precision_ = 0;
    double scale_ = 1.0;
};

// Points of a subgrid with at least one odd index: (3nm - n - m - 1) / 4.
int32 SubgridOddPoints(int32 n, int32 m);

class GridReader {
public:
    class ibfstream : public std::ifstream {
    public:
        explicit ibfstream(const std::string& fileName)
            : std::ifstream(fileName, std::ios::in | std::ios::binary) {}
        bool ReadInt32(int32& value);
    };

    explicit GridReader(const std::string& fileName);
    virtual ~GridReader() = default;

    // Moves to the next record and reads its tag and length; false at the end
    // of the file or on a short record.
    bool ReadRecordHeader();
    // The next "TEXT" string, or empty at "ENDF", at the end or on a damaged record.
    void NextText(std::string& text);

    const char* Tag() const { return tag_; }
    int32 Length() const { return length_; }
    bool IsOpen() const { return stream_.is_open(); }
    // The payload's next int32 (after ReadRecordHeader); false past the record or the file.
    bool ReadInt(int32& value);

protected:
    int64_t start_ = 0;
    int64_t next_ = 0;
    ibfstream stream_;
    char tag_[5] = {};
    int32 length_ = 0;
    int64_t fileSize_ = 0;
};

// The cells of the file's top grid and of all its subgrids (what one contour level costs to
// trace); 0 when the file cannot be read.
int64_t GridCellCount(const std::string& fileName);

class VEKGridReader : public GridReader {
public:
    using GridReader::GridReader;

    // Fills the kind and the zone from the header texts.
    void ReadHeaderText();

    int16 Kind() const { return kind_; }
    int16 ZoneCount() const { return static_cast<int16>(zoneX_.size()); }
    const std::vector<float>& ZoneX() const { return zoneX_; }
    const std::vector<float>& ZoneY() const { return zoneY_; }
    // Points of the zone text whose coordinates are not finite or lie beyond a float's range;
    // any of them leaves no zone.
    long UnusableZonePoints() const { return unusableZonePoints_; }

private:
    int16 kind_ = kContourNone;
    long unusableZonePoints_ = 0;
    std::vector<float> zoneX_, zoneY_;
};

}  // namespace vek
