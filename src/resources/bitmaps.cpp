// bitmaps.cpp — the tool-bar and status-bar pictures, the icons and the About
// box's pictures, drawn in palette letters ('.' is transparent).
#include <map>

#include "resources/resource.h"

namespace vek {
namespace {

// Keeps a fixed set of small pictures as text, one string for a row and one letter for a pixel,
// and finds them by number. MakeBitmaps fills the table once, inside the first FindBitmapResource
// call; after that it is only read, so a pointer from one lookup stays good through later ones.
// The pictures carry letters, not colours: BitmapPaletteColor gives a letter its colour, or
// returns false for a pixel that is to stay unpainted. The two public functions don't call each
// other, so a new letter in a picture also needs a case in BitmapPaletteColor.
std::map<uint32, BitmapResource> MakeBitmaps() {
    std::map<uint32, BitmapResource> b;
    // Assigning through operator[] means that a number used twice keeps only the later picture,
    // without any warning, so check that a new number is free. The order of the calls is otherwise
    // of no account, since the map sorts by number. The rows are stored as written, with no check
    // of their count, their length or their letters.
    auto add = [&b](uint32 id, std::vector<std::string> rows) { b[id] = {id, std::move(rows)}; };

    // clang-format off
    // The print preview's page buttons.
    add(24500, {
        "................",
        "................",
        "................",
        "........k.......",
        ".......kk.......",
        "......kbk.......",
        ".....kbbkkkkkk..",
        "....kbbbbbbbbk..",
        "...kbbbbbbbbbk..",
        "....kbbbbbbbbk..",
        ".....kbbkkkkkk..",
        "......kbk.......",
        ".......kk.......",
        "........k.......",
        "................",
        "................",
    });
    // This is the exact mirror image of 24500: a pixel in column c there is in column 15 - c here,
    // counting from 0. The tip shows it, in column 3 there and in column 12 here. Change the two
    // arrows together, or the pair will look uneven side by side.
    add(24501, {
        "................",
        "................",
        "................",
        ".......k........",
        ".......kk.......",
        ".......kbk......",
        "..kkkkkkbbk.....",
        "..kbbbbbbbbk....",
        "..kbbbbbbbbbk...",
        "..kbbbbbbbbk....",
        "..kkkkkkbbk.....",
        ".......kbk......",
        ".......kk.......",
        ".......k........",
        "................",
        "................",
    });
    // The first text bar covers columns 6 to 8 only, because the folded corner's lower edge takes
    // columns 10 to 13 of the same row. The bars below it run from column 6 to 11, and the last
    // stops at 9 to look like the end of a paragraph.
    add(24502, {
        "................",
        "....kkkkkkk.....",
        "....kwwwwwkk....",
        "....kwwwwwkwk...",
        "....kwkkkwkkkk..",
        "....kwwwwwwwwk..",
        "....kwkkkkkkwk..",
        "....kwwwwwwwwk..",
        "....kwkkkkkkwk..",
        "....kwwwwwwwwk..",
        "....kwkkkkkkwk..",
        "....kwwwwwwwwk..",
        "....kwkkkkwwwk..",
        "....kwwwwwwwwk..",
        "....kkkkkkkkkk..",
        "................",
    });
    // Two copies of one page, each seven pixels wide, in columns 0 to 6 and 8 to 14. The
    // transparent column 7 is all that keeps the two black outlines from merging, so the pages
    // can't be made wider without losing the gap.
    add(24503, {
        "................",
        "................",
        "kkkkkkk.kkkkkkk.",
        "kwwwwwk.kwwwwwk.",
        "kwkkkwk.kwkkkwk.",
        "kwwwwwk.kwwwwwk.",
        "kwkkkwk.kwkkkwk.",
        "kwwwwwk.kwwwwwk.",
        "kwkkkwk.kwkkkwk.",
        "kwwwwwk.kwwwwwk.",
        "kwkkwwk.kwkkwwk.",
        "kwwwwwk.kwwwwwk.",
        "kkkkkkk.kkkkkkk.",
        "................",
        "................",
        "................",
    });
    // The page is filled with 'w' and not left as '.', so that it stays white whatever the colour
    // of the button under it. Only the pixels outside the outline are transparent.
    add(24331, {
        "................",
        "...kkkkkkkk.....",
        "...kwwwwwwkk....",
        "...kwwwwwwkwk...",
        "...kwwwwwwkkkk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
    });
    // The only picture that uses 'o'. The back leaf is 'y' and the front leaf 'o', which keeps
    // them apart where they overlap. The front leaf's left edge steps from column 3 to 2 to 1 as
    // it goes down, and this slant makes the folder look open.
    add(24332, {
        "................",
        "................",
        "................",
        ".kkkkk..........",
        "kyyyyyk.........",
        "kyyyyyykkkkkkk..",
        "kyyyyyyyyyyyyk..",
        "kyykkkkkkkkkkkkk",
        "kyykoooooooooook",
        "kykoooooooooook.",
        "kykooooooooook..",
        "kkoooooooooook..",
        "kkooooooooook...",
        "kkkkkkkkkkkkk...",
        "................",
        "................",
    });
    add(24333, {
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBBkkkkkkkkBBk.",
        ".kBBBBBBBBBBBBk.",
        ".kBBkkkkkkkkBBk.",
        ".kBBkaakkaakBBk.",
        ".kBBkaakkaakBBk.",
        ".kBBkaakkaakBBk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
    });
    // The drawing is symmetric about column 7 and not about the middle of the 16 columns, because
    // both blades meet in a single pixel there. An edit on one side at column 7 - d needs its twin
    // at column 7 + d.
    add(24322, {
        "................",
        "....k.....k.....",
        "....k.....k.....",
        "....kk...kk.....",
        ".....k...k......",
        ".....kk.kk......",
        "......kkk.......",
        ".......k........",
        "......kkk.......",
        "....rrk.krr.....",
        "...r..r.r..r....",
        "...r..r.r..r....",
        "...r..r.r..r....",
        "....rr...rr.....",
        "................",
        "................",
    });
    // The front page begins in column 6, where the back page's right edge is, so the two share
    // that black line from row 4 to row 9. The front page hides nothing of the back one's text
    // bars.
    add(24323, {
        "................",
        ".kkkkkk.........",
        ".kwwwwk.........",
        ".kwkkwk.........",
        ".kwwwwkkkkkk....",
        ".kwkkkkwwwwk....",
        ".kwwwwkwkkwk....",
        ".kwkkkkwwwwk....",
        ".kwwwwkwkkkk....",
        ".kkkkkkwwwwk....",
        "......kwkkkk....",
        "......kwwwwk....",
        "......kkkkkk....",
        "................",
        "................",
        "................",
    });
    // The white page is drawn over the lower right of the brown board and reaches one row below
    // it, which makes it look like a separate sheet in front.
    add(24324, {
        "................",
        ".....kkkk.......",
        ".nnnkaaaaknnn...",
        ".nnnkkkkkknnn...",
        ".nnnnnnnnnnnn...",
        ".nnnnnnkkkkkkkk.",
        ".nnnnnnkwwwwwwk.",
        ".nnnnnnkwkkkkwk.",
        ".nnnnnnkwwwwwwk.",
        ".nnnnnnkwkkkkwk.",
        ".nnnnnnkwwwwwwk.",
        ".nnnnnnkwkkkkwk.",
        ".nnnnnnkwwwwwwk.",
        ".......kkkkkkkk.",
        "................",
        "................",
    });
    add(24321, {
        "................",
        "................",
        "....k...........",
        "...kk...........",
        "..kbkkkkkkk.....",
        ".kbbbbbbbbbkk...",
        "..kbkkkkkkkbbk..",
        "...kk......kbbk.",
        "....k.......kbk.",
        "............kbk.",
        "............kbk.",
        "...........kbk..",
        ".........kkbk...",
        "........kbbk....",
        "........kkk.....",
        "................",
    });
    // Creation tools; the status bar's kind indicators use the same pictures.
    add(181, {
        "................",
        "................",
        "................",
        "................",
        "AAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAA",
        "yyyyAAAyyyyAAAyy",
        "AAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAA",
        "................",
        "................",
        "................",
        "................",
        "................",
    });
    // The rings go red, white, red around a black centre, and the disc is centred on column 7 so
    // that the one-pixel post stands right under it.
    add(180, {
        "................",
        ".....kkkkk......",
        "....krrrrrk.....",
        "...krrwwwrrk....",
        "..krrwrrrwrrk...",
        "..krwrrkrrwrk...",
        "..krwrkkkrwrk...",
        "..krwrrkrrwrk...",
        "..krrwrrrwrrk...",
        "...krrwwwrrk....",
        "....krrrrrk.....",
        ".....kkkkk......",
        ".......k........",
        ".......k........",
        ".....kkkkk......",
        "................",
    });
    // The upright joints are in columns 0, 4, 8, 12 and 15 in one course and in 0, 3, 7, 11 and 15
    // in the next. The shift of one column is what makes the rows read as bricks and not as a
    // grid.
    add(179, {
        "................",
        "................",
        "................",
        "kkkkkkkkkkkkkkkk",
        "knnnknnnknnnknnk",
        "kkkkkkkkkkkkkkkk",
        "knnknnnknnnknnnk",
        "kkkkkkkkkkkkkkkk",
        "knnnknnnknnnknnk",
        "kkkkkkkkkkkkkkkk",
        "knnknnnknnnknnnk",
        "kkkkkkkkkkkkkkkk",
        "................",
        "................",
        "................",
        "................",
    });
    // The houses repeat every six columns, from 0, 6 and 12, and each is five wide. The third
    // would need column 16, so it loses its right wall at the picture's edge, and the row of
    // houses seems to go on.
    add(178, {
        "................",
        "................",
        "................",
        "..k.....k.....k.",
        ".krk...krk...krk",
        "krrrk.krrrk.krrr",
        "kaaak.kaaak.kaaa",
        "kaaak.kaaak.kaaa",
        "kabak.kabak.kaba",
        "kabak.kabak.kaba",
        "kkkkk.kkkkk.kkkk",
        "................",
        "................",
        "................",
        "................",
        "................",
    });
    add(177, {
        "................",
        "................",
        "................",
        "................",
        "................",
        ".....nnn........",
        "...nn...n.......",
        "..n......n...nn.",
        ".n........nnn..n",
        "n...............",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    });
    // 'G' and 'g' alternate along a row, and the next row is shifted by one pixel, so the inside
    // is a checkerboard that looks like foliage. When adding a row, start it on the other letter,
    // or stripes will show.
    add(176, {
        "................",
        "................",
        "...GGGGGGGG.....",
        "..GgGgGgGgGG....",
        ".GgGgGgGgGgGG...",
        ".GGgGgGgGgGgGG..",
        ".GgGgGgGgGgGgGG.",
        ".GGgGgGgGgGgGgG.",
        ".GgGgGgGgGgGgGG.",
        "..GGgGgGgGgGgG..",
        "...GGgGgGgGgG...",
        "....GGGGGGGG....",
        "................",
        "................",
        "................",
        "................",
    });
    add(175, {
        "................",
        ".......G........",
        "......GgG.......",
        ".....GgggG......",
        "....GgggggG.....",
        ".....GgggG......",
        "....GgggggG.....",
        "...GgggggggG....",
        "....GgggggG.....",
        "...GgggggggG....",
        "..GgggggggggG...",
        "...GGGGGGGGG....",
        ".......n........",
        ".......n........",
        "......nnn.......",
        "................",
    });
    // The only picture in 'm'. The pixel in the middle of the inner ring is '.', so the button
    // shows through there as it does between the rings.
    add(237, {
        "................",
        "................",
        "....mmmmmmm.....",
        "..mm.......mm...",
        ".m...mmmmm...m..",
        ".m..m.....m..m..",
        "m..m..mmm..m..m.",
        "m..m..m.m..m..m.",
        "m..m..mmm..m..m.",
        ".m..m.....m..m..",
        ".m...mmmmm...m..",
        "..mm.......mm...",
        "....mmmmmmm.....",
        "................",
        "................",
        "................",
    });
    // Black walls in columns 0, 1, 14 and 15 and a floor in row 12 form a trough around the strip
    // of road. 301 repeats the same trough, so a change to its outline belongs in both.
    add(302, {
        "................",
        "kk............kk",
        "kk............kk",
        "kk............kk",
        "kk.AAAAAAAAAA.kk",
        "kk.AAAAAAAAAA.kk",
        "kk.AyyyAAyyyA.kk",
        "kk.AAAAAAAAAA.kk",
        "kk.AAAAAAAAAA.kk",
        "kk............kk",
        "kk............kk",
        "kk............kk",
        "kkkkkkkkkkkkkkkk",
        "................",
        "................",
        "................",
    });
    // The trough is that of 302. The sign inside is a smaller form of the one in 180, with a 2 by
    // 2 red centre, and its post ends directly on the floor.
    add(301, {
        "................",
        "kk............kk",
        "kk............kk",
        "kk....rrrr....kk",
        "kk...rwwwwr...kk",
        "kk...rwrrwr...kk",
        "kk...rwrrwr...kk",
        "kk...rwwwwr...kk",
        "kk....rrrr....kk",
        "kk.....k......kk",
        "kk.....k......kk",
        "kk...kkkkk....kk",
        "kkkkkkkkkkkkkkkk",
        "................",
        "................",
        "................",
    });
    // Unlike 301 and 302, the walls are blue, and the brown floor is two rows thick, in rows 12
    // and 13. The space between the walls is left transparent.
    add(303, {
        "................",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "bb............bb",
        "nnnnnnnnnnnnnnnn",
        "nnnnnnnnnnnnnnnn",
        "................",
        "................",
    });
    // The glass is the same as in 55. Four black pixels in column 6, in rows 3, 4, 6 and 7
    // counting from 0, turn the bar of 55 into a plus sign.
    add(54, {
        "................",
        "....kkkk........",
        "..kkwwwwkk......",
        "..kwwwkwwwk.....",
        ".kwwwwkwwwwk....",
        ".kwwkkkkkwwk....",
        ".kwwwwkwwwwk....",
        "..kwwwkwwwk.....",
        "..kkwwwwkkk.....",
        "....kkkk.kkk....",
        "..........kkk...",
        "...........kkk..",
        "............kkk.",
        ".............kk.",
        "................",
        "................",
    });
    // Taking those four pixels out of 54 gives this picture; the lens, the handle and the bar in
    // row 5 must stay alike in both, so that the buttons differ by the sign alone.
    add(55, {
        "................",
        "....kkkk........",
        "..kkwwwwkk......",
        "..kwwwwwwwk.....",
        ".kwwwwwwwwwk....",
        ".kwwkkkkkwwk....",
        ".kwwwwwwwwwk....",
        "..kwwwwwwwk.....",
        "..kkwwwwkkk.....",
        "....kkkk.kkk....",
        "..........kkk...",
        "...........kkk..",
        "............kkk.",
        ".............kk.",
        "................",
        "................",
    });
    add(215, {
        "................",
        "................",
        "..rrrr....rrrr..",
        "..rrrr....rrrr..",
        "..rrrr....rrrr..",
        "..rrrr....rrrr..",
        "..rrrr....rrrr..",
        "..rrrr....rrrr..",
        "..rrrrr..rrrrr..",
        "...rrrrrrrrrr...",
        "....rrrrrrrr....",
        "......rrrr......",
        "................",
        "..aaaa....aaaa..",
        "................",
        "................",
    });
    // The arrow's stem in column 12 runs down to the right end of the blue base line, so it seems
    // to measure a height from that line.
    add(269, {
        "................",
        "................",
        "..kkkkkkkk......",
        "........kk......",
        ".......kk.......",
        "......kk........",
        ".....kk.........",
        "....kk..........",
        "...kk...........",
        "..kkkkkkkk..b...",
        "...........bbb..",
        "..........bbbbb.",
        "............b...",
        "............b...",
        "..bbbbbbbbbbb...",
        "................",
    });
    add(24381, {
        "................",
        ".....bbbbbb.....",
        "....bb....bb....",
        "....bb....bb....",
        "..........bb....",
        ".........bb.....",
        "........bb......",
        ".......bb.......",
        ".......bb.......",
        ".......bb.......",
        "................",
        ".......bb.......",
        ".......bb.......",
        "................",
        "................",
        "................",
    });
    // The main window's icon and the icon of a view's window.
    add(1008, {
        "......b.........",
        "...b...b........",
        ".b...b...b......",
        "...b...b........",
        "......b.........",
        "AAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAA",
        "yyyyAAAyyyyAAAyy",
        "AAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAA",
        "gggggggggggggggg",
        "gggggggggggggggg",
        "..kk..kk..kk..kk",
        "..kk..kk..kk..kk",
        "nnnnnnnnnnnnnnnn",
        "nnnnnnnnnnnnnnnn",
    });
    // The two diagonal bands, grey and brown, fall to the right inside a white sheet, with one red
    // pixel on either side of them.
    add(1002, {
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        ".kwAAAwwwwwwwwk.",
        ".kwwwAAAwwwrwwk.",
        ".kwwwwwAAAwwwwk.",
        ".kwwnnwwwAAAwwk.",
        ".kwwwwnnwwwAAAk.",
        ".kwwwwwwnnwwwwk.",
        ".kwwrwwwwwnnwwk.",
        ".kwwwwwwwwwwnnk.",
        ".kwwwwwwwwwwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
    });
    // The About box: a road under sound waves, waves, a small badge and a seal.
    add(1204, {
        "..............b....b....b.......",
        "...........b....b....b....b.....",
        "........b....b....b....b....b...",
        ".....b....b....b....b....b....b.",
        "................................",
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        "yyyyyAAAAyyyyyAAAAyyyyyAAAAyyyyy",
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        "gggggggggggggggggggggggggggggggg",
        "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
        "knnnknnnknnnknnnknnnknnnknnnknnk",
        "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    });
    // The nested blue curves bulge to the right, towards the black block in columns 11 to 13, with
    // two transparent columns left between them in the middle rows.
    add(1203, {
        "................",
        "..b.............",
        "...b............",
        "..b..b..........",
        ".b....b.........",
        "b..b...b........",
        "b...b...b.......",
        "b...b...b..kkk..",
        "b...b...b..kkk..",
        "b..b...b...kkk..",
        ".b....b.........",
        "..b..b..........",
        "...b............",
        "..b.............",
        "................",
        "................",
    });
    // This picture is 17 pixels wide and 7 high, and 1204 is 32 by 14, so code that draws from
    // this table has to take the size from the rows and can't count on 16 by 16. The blue letters
    // are five rows high inside a one-pixel black frame.
    add(1201, {
        "kkkkkkkkkkkkkkkkk",
        "kwbwbwbbbwbwwbwwk",
        "kwbwbwbwwwbwbwwwk",
        "kwbwbwbbwwbbwwwwk",
        "kwwbwwbwwwbwbwwwk",
        "kwwbwwbbbwbwwbwwk",
        "kkkkkkkkkkkkkkkkk",
    });
    add(1200, {
        "......kkkk......",
        "....kkyyyykk....",
        "...kyyyyyyyyk...",
        "..kyyyyyyyyyyk..",
        ".kyyByyyyyyByyk.",
        ".kyyByyyyyyByyk.",
        "kyyyyByyyyByyyyk",
        "kyyyyByyyyByyyyk",
        "kyyyyyByyyByyyyk",
        "kyyyyyByyByyyyyk",
        ".kyyyyyBByyyyyk.",
        ".kyyyyyBByyyyyk.",
        "..kyyyyyyyyyyk..",
        "...kyyyyyyyyk...",
        "....kkyyyykk....",
        "......kkkk......",
    });
    // The faces of the traffic buttons: vehicles on a road (Copy All), a car (Traffic).
    add(1068, {
        "................",
        "..kkkkkkk.......",
        "..krrrrrk.......",
        "..krrrrrkkkk....",
        "..krrrrrkbbk....",
        "..kkkkkkkkkkk...",
        "...kk....kk.....",
        "................",
        "......kkkkkkk...",
        ".....kbbbbbbbk..",
        "....kbbwbbbwbbk.",
        "....kkkkkkkkkkk.",
        ".....kk.....kk..",
        "................",
        "AAAAAAAAAAAAAAAA",
        "AAyyAAAyyAAAyyAA",
    });
    // The road is the same two rows as in 1068 but one row higher, in rows 13 and 14 instead of 14
    // and 15, with an empty row below.
    add(1066, {
        "................",
        "................",
        "................",
        "................",
        ".....kkkkkk.....",
        "....kbbbbbbk....",
        "...kbwwbbwwbk...",
        "..kbbbbbbbbbbk..",
        "..kyybbbbbbyyk..",
        "..kkkkkkkkkkkk..",
        "...kkk....kkk...",
        "...kkk....kkk...",
        "................",
        "AAAAAAAAAAAAAAAA",
        "AAyyAAAyyAAAyyAA",
        "................",
    });
    // clang-format on
    return b;
}

}  // namespace

// The local static is built by whichever call comes first, and C++ makes other threads wait until
// that is done. Nothing is constructed at program start, so there is no dependence on the order in
// which other globals are set up.
const BitmapResource* FindBitmapResource(uint32 id) {
    static const std::map<uint32, BitmapResource> bitmaps = MakeBitmaps();
    const auto it = bitmaps.find(id);
    // A number that isn't in the table gives null, so the caller has to test the result before
    // using it. The pointer leads into the map itself: the caller doesn't own it and must not
    // delete it.
    return it == bitmaps.end() ? nullptr : &it->second;
}

// The result packs red in the high byte, then green, then blue: 'y' is 0xFFE000, that is red 255,
// green 224, blue 0. A Windows COLORREF has red in the low byte, so it needs red and blue
// exchanged. Letters are case-sensitive.
bool BitmapPaletteColor(char letter, uint32& rgb) {
    switch (letter) {
        // Black is a painted colour whose value is 0, so only the return value tells it from a
        // transparent pixel.
        case 'k':
            rgb = 0x000000;
            return true;
        case 'w':
            rgb = 0xFFFFFF;
            return true;
        case 'a':
            rgb = 0xC0C0C0;
            return true;
        // For 'a', 'g' and 'b' the capital is a darker shade of the same colour; here 0x80 a
        // channel against 0xC0.
        case 'A':
            rgb = 0x808080;
            return true;
        case 'r':
            rgb = 0xC00000;
            return true;
        case 'g':
            rgb = 0x20A020;
            return true;
        case 'G':
            rgb = 0x006000;
            return true;
        case 'b':
            rgb = 0x2050D0;
            return true;
        case 'B':
            rgb = 0x000080;
            return true;
        case 'y':
            rgb = 0xFFE000;
            return true;
        case 'o':
            rgb = 0xF0A030;
            return true;
        case 'n':
            rgb = 0x805020;
            return true;
        case 'm':
            rgb = 0xC000C0;
            return true;
        // Both '.' and a letter without a case end here, so a mistyped letter shows as a hole in
        // the picture. rgb is left as it was, and the caller must not use it after false.
        default:
            return false;
    }
}

}  // namespace vek
