// The entity store: data areas, entity and block records, list updates, tables with their
// index slots, the built-in linetypes, the drawing header and shape files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kxcad/kxalloc.h"
#include "kxcad/kxentity.h"
#include "kxcad/kxutil.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// Every test gets a scratch KXLINK, so messages and memory errors stay out of the build tree.
class KxStore : public ::testing::Test {
protected:
    // The message file has to exist before a test runs, because the library looks up each code
    // there and writes nothing for a code it does not find. Only TABLEFULL and BADSHAPE are
    // defined, the two codes that tests in this suite search for.
    void SetUp() override {
        std::filesystem::create_directories(link_.path() / "MSG");
        std::ofstream(link_.path() / "MSG" / "KXMSG.DAT")
            << "TABLEFULL the table is full\nBADSHAPE a shape record is out of place\n";
        ::setenv("KXLINK", link_.path().c_str(), 1);
        // Created only after KXLINK is set, so that a memory error during creation already lands
        // in the scratch directory.
        area_ = KX_CREATE_DATA_AREA();
        ASSERT_NE(area_, nullptr);
    }
    // The area is purged while KXLINK still points at the scratch directory. TearDown also runs
    // when the assertion in SetUp has failed, and then area_ is null and there is nothing to
    // purge.
    void TearDown() override {
        if (area_ != nullptr) {
            EXPECT_EQ(KX_PURGE_DATA_AREA(area_), 0);
        }
        kxalloc::FailAllocation(0);
        ::unsetenv("KXLINK");
    }
    // A missing error file gives an empty string, so a search for a code simply fails to find it.
    std::string Messages() {
        std::ifstream in(link_.path() / "MSG" / "KXERR.DAT");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDir link_;
    KX_DATA_AREA* area_ = nullptr;
};

// The caller owns the returned entity until a list takes it. The line record belongs to the entity
// from KX_SET_ENTITY on, so KX_PURGE_ENTITY frees both.
KX_ENTITY* Line(double x1, double y1, double x2, double y2) {
    KX_ENTITY* e = KX_CREATE_ENTITY();
    auto* l = KX_CREATE_LINE_ENT();
    KX_SET_LINE_ENT(x1, y1, 0, x2, y2, 0, l);
    KX_SET_ENTITY(KX_LINE, "", "WALLS", "BYLAYER", 0, 0, 256, 0, 0, 0, 1, nullptr, nullptr, l, e);
    return e;
}

// Tests that compare with these defaults, or count on layer "0" as the name of a fresh record,
// depend on them staying as they are.
TEST_F(KxStore, NewRecordsCarryTheirDefaults) {
    KX_ENTITY* e = KX_CREATE_ENTITY();
    EXPECT_EQ(e->type, 0);
    EXPECT_STREQ(e->layer, "0");
    EXPECT_STREQ(e->linetype, "BYLAYER");
    EXPECT_EQ(e->colour, 256);
    EXPECT_EQ(e->extrusion.z, 1);
    // The box starts inside out, with its minimum far above its maximum. Any ordinary point merged
    // in by minimum and maximum then replaces both bounds.
    EXPECT_EQ(e->extents.xmin, 1.7e200);
    EXPECT_EQ(e->extents.zmax, -1.7e200);
    EXPECT_EQ(e->handle, nullptr);
    EXPECT_EQ(e->data, nullptr);
    KX_PURGE_ENTITY(e);

    auto* text = KX_CREATE_TEXT_ENT();
    EXPECT_EQ(text->widthFactor, 1);
    EXPECT_STREQ(text->style, "STANDARD");
    auto* insert = KX_CREATE_INSERT_ENT();
    EXPECT_EQ(insert->xScale, 1);
    EXPECT_EQ(insert->zScale, 1);
    EXPECT_EQ(insert->columns, 1);
    EXPECT_EQ(insert->rows, 1);
    auto* attrib = KX_CREATE_ATTRIB_ENT();
    EXPECT_EQ(attrib->widthFactor, 1);
    // Unlike a text, an attribute starts without a style name, so code that reads the style must
    // allow for null.
    EXPECT_EQ(attrib->style, nullptr);
    for (auto [type, data] :
         {std::pair<int16, void*>{KX_TEXT, text}, {KX_INSERT, insert}, {KX_ATTRIB, attrib}}) {
        // The type tells KX_PURGE_ENTITY_DATA what the untyped data pointer refers to. The holder
        // lives on the stack, so only its data may be released; KX_PURGE_ENTITY is for entities
        // from KX_CREATE_ENTITY.
        KX_ENTITY holder{};
        holder.type = type;
        holder.data = data;
        KX_PURGE_ENTITY_DATA(&holder);
        EXPECT_EQ(holder.data, nullptr);
    }

    KX_HEADER* h = KX_CREATE_HEADER();
    // The header's empty box uses 1e20, not the 1.7e200 of the entity extents, so one test for
    // "still empty" does not fit both.
    EXPECT_EQ(h->EXTMIN.x, 1e20);
    EXPECT_EQ(h->EXTMAX.z, -1e20);
    EXPECT_EQ(h->LIMMAX.x, 12);
    EXPECT_EQ(h->LIMMAX.y, 9);
    EXPECT_EQ(h->CECOLOR, 256);
    EXPECT_STREQ(h->CLAYER, "0");
    EXPECT_STREQ(h->CELTYPE, "BYLAYER");
    EXPECT_STREQ(h->TEXTSTYLE, "STANDARD");
    EXPECT_STREQ(h->DIMSTYLE, "*UNNAMED");
    EXPECT_STREQ(h->MENU, "acad");
    EXPECT_EQ(h->MAXACTVP, 16);
    EXPECT_EQ(h->ACADVER, nullptr);
    EXPECT_EQ(h->DIMALTF, 25.4);
    EXPECT_EQ(h->PUCSXDIR.x, 1);
    EXPECT_EQ(h->SHADEDIF, 70);
    EXPECT_EQ(KX_PURGE_HEADER(h), 0);
}

TEST_F(KxStore, NewDataAreaHasOneLayerOneViewportAndFifteenLinetypes) {
    const KX_DATA_AREA* s = area_;
    EXPECT_EQ(s->screen, nullptr);  // the drawing library makes it when the area is drawn
    EXPECT_EQ(s->readMin.x, 0);
    EXPECT_EQ(s->readMax.z, 1);
    EXPECT_EQ(s->layerCount, 1);
    EXPECT_EQ(s->vportCount, 1);
    // Each table is kept twice, as a slot array with a count and as a linked list. For linetypes
    // both must show 15 here.
    EXPECT_EQ(s->ltypeCount, 15);
    EXPECT_STREQ(s->layerSlots[0]->name, "0");
    EXPECT_EQ(s->layerSlots[0]->colour, 7);
    EXPECT_STREQ(s->layerSlots[0]->linetype, "CONTINUOUS");
    EXPECT_STREQ(s->vportSlots[0]->name, "*ACTIVE");
    EXPECT_EQ(s->vportSlots[0]->status, 1);
    EXPECT_EQ(s->vportSlots[0]->aspect, 1.387409);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->entities), 0);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->blocks), 0);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->ltypes), 15);

    EXPECT_STREQ(s->ltypeSlots[0]->name, "CONTINUOUS");
    EXPECT_STREQ(s->ltypeSlots[1]->name, "BORDER");
    EXPECT_STREQ(s->ltypeSlots[14]->name, "PHANTOM2");
    const KX_LTYPE_TBL* hidden2 = s->ltypeSlots[12];
    EXPECT_STREQ(hidden2->name, "HIDDEN2");
    EXPECT_STREQ(hidden2->description, "Hidden 2");
    EXPECT_EQ(hidden2->dashCount, 2);
    // The pattern length adds the dash lengths without their signs. A negative length is a gap, so
    // 0.125 and -0.0625 give 0.1875 and not 0.0625.
    EXPECT_EQ(hidden2->patternLength, 0.1875);  // 0.125 + 0.0625
    std::vector<double> dashes;
    // Each list item points at a single double, and the list order is the drawing order of the
    // pattern.
    for (LL_LIST_ITEM* i = hidden2->dashes->head; i != nullptr; i = i->next)
        dashes.push_back(*static_cast<double*>(i->data));
    EXPECT_EQ(dashes, (std::vector<double>{0.125, -0.0625}));
    // A dot is a dash of length zero: it counts as a dash but adds nothing, so the length is 0 +
    // 0.25.
    EXPECT_EQ(s->ltypeSlots[9]->patternLength, 0.25);  // DOT: 0 and -0.25
}

TEST_F(KxStore, EntityListUpdates) {
    KX_ENTITY* first = Line(0, 0, 1, 1);
    // An add returns the new number of entities, and the list owns the record from then on.
    EXPECT_EQ(KX_UPDATE_ENTITY_LIST(area_, KX_ADD, 0, first), 1);
    for (int i = 0; i < 3; ++i) KX_UPDATE_ENTITY_LIST(area_, KX_ADD, 0, Line(i, 0, i, 1));
    KX_ENTITY* fifth = Line(5, 5, 6, 6);
    EXPECT_EQ(KX_UPDATE_ENTITY_LIST(area_, KX_ADD, 0, fifth), 5);
    EXPECT_EQ(area_->entities->tail->dataType, KX_LINE);

    KX_ENTITY* stranger = Line(9, 9, 9, 9);
    // For a delete the number is only handed back: 42 returns although the list has five entities
    // and this one is not among them. The result therefore does not tell whether anything was
    // deleted, and a record that was not found stays with the caller, who purges it below.
    EXPECT_EQ(KX_UPDATE_ENTITY_LIST(area_, KX_DELETE, 42, stranger), 42);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->entities), 5);
    KX_PURGE_ENTITY(stranger);

    // The entity is found by the record passed in and not by the number, since 7 is beyond the
    // five items. The pointer is dead after this call.
    EXPECT_EQ(KX_UPDATE_ENTITY_LIST(area_, KX_DELETE, 7, first), 7);  // found and freed
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->entities), 4);
    EXPECT_EQ(area_->entities->head->data != first, true);
    // The entity is already in the list, so a call that added it again would leave two items
    // owning one record.
    EXPECT_EQ(KX_UPDATE_ENTITY_LIST(area_, 5, 0, fifth), 0);  // another uflag
    EXPECT_EQ(KX_UPDATE_ENTITY_LIST(nullptr, KX_ADD, 0, fifth), 0);
}

TEST_F(KxStore, BlockListUpdates) {
    // Returns a named block that the list takes over when it is added.
    auto block = [](const char* name) {
        KX_BLOCK_ENT* b = KX_CREATE_BLOCK_ENT();
        KX_SET_BLOCK_ENT("", name, "", "0", 0, nullptr, nullptr, b);
        return b;
    };
    EXPECT_EQ(KX_UPDATE_BLOCK_LIST(area_, KX_ADD, 0, block("A")), 1);
    EXPECT_EQ(KX_UPDATE_BLOCK_LIST(area_, KX_ADD, 0, block("B")), 2);
    // Blocks are addressed by position from zero. With A and B in the list, 2 equals the count and
    // is the first position out of range.
    EXPECT_EQ(KX_UPDATE_BLOCK_LIST(area_, KX_DELETE, 2, nullptr), -1);
    // A successful delete returns the position it was given, here that of B.
    EXPECT_EQ(KX_UPDATE_BLOCK_LIST(area_, KX_DELETE, 1, nullptr), 1);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->blocks), 1);
    EXPECT_STREQ(static_cast<KX_BLOCK_ENT*>(area_->blocks->head->data)->name, "A");
    EXPECT_EQ(KX_UPDATE_BLOCK_LIST(area_, KX_ADD, 0, block("C")), 2);
    // The list is A, C before the call. Modifying position 0 frees A and appends D, which leaves
    // C, D, so positions noted earlier are no longer valid after a modify.
    EXPECT_EQ(KX_UPDATE_BLOCK_LIST(area_, KX_MODIFY, 0, block("D")), 0);  // moves to the end
    EXPECT_STREQ(static_cast<KX_BLOCK_ENT*>(area_->blocks->head->data)->name, "C");
    EXPECT_STREQ(static_cast<KX_BLOCK_ENT*>(area_->blocks->tail->data)->name, "D");
}

TEST_F(KxStore, SettersCopyReplaceAndFreeStrings) {
    KX_ENTITY* e = KX_CREATE_ENTITY();
    KX_SET_ENTITY(KX_LINE, "", "A", "DASHED", 1, 2, 3, 4, 0, 0, 1, nullptr, nullptr,
                  KX_CREATE_LINE_ENT(), e);
    EXPECT_EQ(e->handle, nullptr);
    // A writable buffer, changed after the call, shows that the entity holds its own copy and not
    // the caller's pointer.
    char handle[] = "1F";
    // The entity changes from line to text. The old data has to be released under the old type
    // before the new type is stored, or it would be freed as the wrong kind of record.
    KX_SET_ENTITY(KX_TEXT, handle, "B", "", 1, 2, 3, 4, 0, 0, 1, nullptr, nullptr,
                  KX_CREATE_TEXT_ENT(), e);  // the line data is freed as a line first
    handle[0] = 'X';
    EXPECT_STREQ(e->handle, "1F");
    EXPECT_STREQ(e->layer, "B");
    // An empty string clears the field: "DASHED" from the first call is freed and the pointer
    // becomes null.
    EXPECT_EQ(e->linetype, nullptr);
    EXPECT_STREQ(static_cast<KX_TEXT_ENT*>(e->data)->style, "STANDARD");
    KX_PURGE_ENTITY(e);

    // An insert with two attributes is freed whole.
    KX_ENTITY* insert = KX_CREATE_ENTITY();
    auto* data = KX_CREATE_INSERT_ENT();
    LL_LIST_HDR* atts = LL_CREATE_LIST();
    for (const char* tag : {"ROOM", "NUMBER"}) {
        KX_ENTITY* a = KX_CREATE_ENTITY();
        auto* ad = KX_CREATE_ATTRIB_ENT();
        // Tag and value are stored as copies because the purge frees them with the attribute,
        // which a string literal would not survive.
        kxstr::Store(&ad->tag, tag);
        kxstr::Store(&ad->value, "12");
        KX_SET_ENTITY(KX_ATTRIB, "", "0", "", 0, 0, 256, 0, 0, 0, 1, nullptr, nullptr, ad, a);
        LL_ADD_LIST_ITEM(atts, LL_TAIL, a, KX_ATTRIB);
    }
    const KX_PNT_3D at{1, 2, 0};
    // The insert takes over the attribute list here, so the test must not purge the list itself.
    KX_SET_INSERT_ENT(1, 1, 1, "DOOR", &at, 1, 1, 1, 0, 0, 0, atts, data);
    KX_SET_ENTITY(KX_INSERT, "", "0", "", 0, 0, 256, 0, 0, 0, 1, nullptr, nullptr, data, insert);
    // One call has to release the entity, the insert record, the list and both attribute entities
    // with their strings.
    EXPECT_EQ(KX_PURGE_ENTITY(insert), 0);  // the leak check sees anything left behind
}

TEST_F(KxStore, BlockTakesOverAGivenEntityListOnlyWhenItHadOne) {
    KX_BLOCK_ENT* b = KX_CREATE_BLOCK_ENT();
    LL_LIST_HDR* first = LL_CREATE_LIST();
    LL_ADD_LIST_ITEM(first, LL_TAIL, Line(0, 0, 1, 0), KX_LINE);
    // The block has no list yet, so this one is ignored and would leak if the test did not store
    // it in the next step.
    KX_SET_BLOCK_ENT("", "B", "", "0", 0, nullptr, first, b);
    EXPECT_EQ(b->entities, nullptr);  // not taken over: callers store it themselves
    b->entities = first;
    LL_LIST_HDR* second = LL_CREATE_LIST();
    LL_ADD_LIST_ITEM(second, LL_TAIL, Line(0, 0, 2, 0), KX_LINE);
    // Now the block has a list: its old items are freed and the items of the second list move in.
    // The header of the second list remains the caller's.
    KX_SET_BLOCK_ENT("", "B", "", "0", 0, nullptr, second, b);  // frees the first list
    ASSERT_NE(b->entities, nullptr);
    EXPECT_EQ(LL_GET_LIST_COUNT(b->entities), 1);
    // The header still points at items the block now owns. It must be emptied before the purge, or
    // the block's line would be freed here and again with the block.
    LL_INIT_LIST_HDR(second);  // its items are the block's now
    LL_PURGE_LIST(second);
    KX_PURGE_BLOCK(b);
}

TEST_F(KxStore, LayerSlotsAreReusedAndBounded) {
    for (int i = 1; i <= 4; ++i) {
        KX_LAYER_TBL* l = KX_CREATE_LAYER_TBL();
        // Slot 0 already holds the built-in layer "0", so the first layer added goes to slot 1 and
        // i is also the slot number returned.
        KX_SET_LAYER_TBL(("L" + std::to_string(i)).c_str(), 0, static_cast<int16>(i), "", l);
        EXPECT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_ADD, 0, l), i);
    }
    // A delete leaves a hole and moves no other slot, so layer numbers held elsewhere stay valid.
    // The list shrinks to 4 records while the slot count stays at 5.
    EXPECT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_DELETE, 3, nullptr), 3);
    EXPECT_EQ(area_->layerSlots[3], nullptr);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->layers), 4);
    // The hole at slot 3 is filled before the table grows. The new record still goes to the end of
    // the list, so list order and slot order differ from here on.
    EXPECT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_ADD, 0, KX_CREATE_LAYER_TBL()), 3);
    EXPECT_EQ(area_->layers->tail->data, area_->layerSlots[3]);
    EXPECT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_DELETE, 5, nullptr), -1);  // = the count

    KX_LAYER_TBL* zero = KX_CREATE_LAYER_TBL();
    // A modify puts the new record in the same slot but at the end of the list, and frees the old
    // one. The list count therefore stays at 5.
    EXPECT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_MODIFY, 0, zero), 0);
    EXPECT_EQ(area_->layerSlots[0], zero);
    EXPECT_EQ(area_->layers->tail->data, zero);
    EXPECT_EQ(LL_GET_LIST_COUNT(area_->layers), 5);

    // Two layers of one name: modifying one slot frees that slot's record, never the other's.
    KX_UPDATE_LAYER_TABLE(area_, KX_ADD, 0, KX_CREATE_LAYER_TBL());  // slot 5, also named "0"
    KX_UPDATE_LAYER_TABLE(area_, KX_MODIFY, 5, KX_CREATE_LAYER_TBL());
    EXPECT_EQ(area_->layerSlots[0], zero);
    EXPECT_STREQ(area_->layerSlots[0]->name, "0");

    // Past the 256 slots an add is refused and the record stays the caller's.
    while (area_->layerCount < 256) KX_UPDATE_LAYER_TABLE(area_, KX_ADD, 0, KX_CREATE_LAYER_TBL());
    KX_LAYER_TBL* extra = KX_CREATE_LAYER_TBL();
    // A refused add must not touch the count or take the record, which is why the test purges it
    // by its type afterwards.
    EXPECT_EQ(KX_UPDATE_LAYER_TABLE(area_, KX_ADD, 0, extra), -1);
    EXPECT_EQ(area_->layerCount, 256);
    KX_PURGE_TABLE_RECORD(KX_LAYER_TYPE, extra);
    // The refusal is also reported, and the code can be found only because SetUp has defined it in
    // the message file.
    EXPECT_NE(Messages().find("TABLEFULL"), std::string::npos);
}

TEST_F(KxStore, ViewportAndLinetypeArraysAreBounded) {
    while (area_->vportCount < 16)
        EXPECT_GE(KX_UPDATE_VPORT_TABLE(area_, KX_ADD, 0, KX_CREATE_VPORT_TBL()), 1);
    KX_VPORT_TBL* seventeenth = KX_CREATE_VPORT_TBL();
    EXPECT_EQ(KX_UPDATE_VPORT_TABLE(area_, KX_ADD, 0, seventeenth), -1);
    EXPECT_EQ(area_->vportCount, 16);
    KX_PURGE_TABLE_RECORD(KX_VPORT_TYPE, seventeenth);
    // For viewports an index beyond the last slot gives 0, where the layer table answers -1.
    EXPECT_EQ(KX_UPDATE_VPORT_TABLE(area_, KX_DELETE, 16, nullptr), 0);

    int16 count = area_->ltypeCount;
    while (count < 48) {
        const int16 r = KX_UPDATE_LTYPE_TABLE(area_, KX_ADD, 0, KX_CREATE_LTYPE_TBL());
        // A linetype add returns the new count and not the slot. With the 15 built-in types in
        // slots 0 to 14, the first add returns 16.
        EXPECT_EQ(r, count + 1);
        count = r;
    }
    KX_LTYPE_TBL* extra = KX_CREATE_LTYPE_TBL();
    EXPECT_EQ(KX_UPDATE_LTYPE_TABLE(area_, KX_ADD, 0, extra), -1);
    KX_PURGE_TABLE_RECORD(KX_LTYPE_TYPE, extra);
}

TEST_F(KxStore, PurgeTablesFreesMixedRecords) {
    LL_LIST_HDR* list = LL_CREATE_LIST();
    LL_ADD_LIST_ITEM(list, LL_TAIL, KX_CREATE_LAYER_TBL(), KX_LAYER_TYPE);
    LL_ADD_LIST_ITEM(list, LL_TAIL, KX_CREATE_LAYER_TBL(), KX_LAYER_TYPE);
    LL_ADD_LIST_ITEM(list, LL_TAIL, KX_CREATE_LTYPE_TBL(), KX_LTYPE_TYPE);
    // Each item carries its own type, so one list may mix layers and linetypes. The list header
    // goes too, and the list must not be used afterwards.
    EXPECT_EQ(KX_PURGE_TABLES(list), 0);
}

// Shape files: 71-byte little-endian records, kind 0 a header with number and name.
class KxShapes : public KxStore {
protected:
    // Appends one record. Bytes 0 and 1 hold the kind, low byte first. A header then has its
    // number in bytes 2 and 3, its name from byte 4 and three two-byte values from byte 65; other
    // kinds have their data from byte 2, at most 69 bytes.
    void Record(std::string& file, int kind, int number, const char* name,
                std::vector<unsigned char> data = {}) {
        unsigned char r[71] = {};
        r[0] = static_cast<unsigned char>(kind);
        r[1] = static_cast<unsigned char>(kind >> 8);
        if (kind == 0) {
            r[2] = static_cast<unsigned char>(number);
            r[3] = static_cast<unsigned char>(number >> 8);
            // At most bytes 4 to 63 are filled, so byte 64 stays zero and ends even a name of 60
            // characters.
            std::strncpy(reinterpret_cast<char*>(r + 4), name, 60);
            r[65] = 9;  // the first of the three header values
        } else {
            if (!data.empty()) std::memcpy(r + 2, data.data(), data.size());
        }
        // The size is given because records contain zero bytes, at which a plain string append
        // would stop.
        file.append(reinterpret_cast<char*>(r), sizeof(r));
    }
    // The shapes go first, while KXLINK is still set; the base class then purges the area and
    // clears the variable.
    void TearDown() override {
        KX_PURGE_SHAPE_TABLES(shapes, names);
        KxStore::TearDown();
    }
    std::string Write(const std::string& bytes) {
        const std::string path = (link_.path() / "shapes.shp").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it. Binary mode keeps line-end bytes in the records unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Null marks an unused slot, both for the checks in the tests and for the purge in TearDown.
    LL_LIST_HDR* shapes[KX_MAX_SHAPES] = {};
    char* names[KX_MAX_SHAPES] = {};
};

TEST_F(KxShapes, LoadsDefinitionsAndNames) {
    std::string file;
    Record(file, 0, 65, "ABC");
    Record(file, 1, 0, nullptr, {1, 2, 3, 4});
    Record(file, 12, 0, nullptr);
    Record(file, 7, 0, nullptr);  // skipped
    Record(file, 0, 66, "abc");
    Record(file, 4, 0, nullptr, {5});
    file += "partial";  // a trailing partial record is ignored
    EXPECT_EQ(KX_GET_SHAPE_TABLE(Write(file).c_str(), shapes, names, 1), 0);
    ASSERT_NE(shapes[65], nullptr);
    // The header itself is the first item, followed by kinds 1 and 12. Kind 7 leaves no item.
    EXPECT_EQ(LL_GET_LIST_COUNT(shapes[65]), 3);
    const auto* hdr = static_cast<KX_SHAPE_HDR*>(shapes[65]->head->data);
    EXPECT_EQ(hdr->number, 65);
    EXPECT_EQ(hdr->values[0], 9);
    EXPECT_EQ(shapes[65]->head->next->dataType, 1);
    EXPECT_EQ(static_cast<unsigned char*>(shapes[65]->head->next->data)[3], 4);
    EXPECT_EQ(shapes[65]->tail->data, nullptr);  // kind 12 carries no data
    EXPECT_STREQ(names[65], "ABC");
    EXPECT_EQ(names[66], nullptr);  // a lower-case name is not kept
    EXPECT_EQ(LL_GET_LIST_COUNT(shapes[66]), 2);
    EXPECT_EQ(KX_GET_SHAPE_TABLE((link_.path() / "none.shp").c_str(), shapes, names, 1), 1);
}

TEST_F(KxShapes, OutOfPlaceRecordsAreRefused) {
    std::string file;
    Record(file, 2, 0, nullptr, {1, 2});  // before any header
    Record(file, 0, 300, "FAR");          // beyond the 260 slots
    // This record follows a refused header and must be dropped with it, not attached to some other
    // shape.
    Record(file, 2, 0, nullptr, {1, 2});
    // Stored as the bytes FF FF, which read as a signed 16-bit number give -1, an index before the
    // start of the array.
    Record(file, 0, -1, "NEG");
    Record(file, 0, 3, "OK");
    Record(file, 2, 0, nullptr, {7, 8});
    // Refused records are reported but do not make the load fail: it still returns 0, and shape 3
    // arrives with its header and one definition.
    EXPECT_EQ(KX_GET_SHAPE_TABLE(Write(file).c_str(), shapes, names, 1), 0);
    EXPECT_EQ(LL_GET_LIST_COUNT(shapes[3]), 2);
    EXPECT_NE(Messages().find("BADSHAPE"), std::string::npos);
}

}  // namespace
}  // namespace vek
