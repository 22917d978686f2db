/*
 * Checks, formats and transfers the values typed into dialog edit fields. The numeric validators
 * filter characters, read the whole text as a number and compare it with their bounds; Transfer
 * then moves the value between the text and caller memory. A picture is parsed once into a tree of
 * nodes, and a matcher walks that tree over the text, yielding the positions where a match can end
 * and whether more typing could complete it. The unit edits sit on top: showing a value records
 * the stored number and its text, and reading back returns that number while the field is
 * unedited.
 */
#include "dialogs/validtrs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "dialogs/rowtext.h"
#include "platform/core/module.h"
#include "resources/ids.h"

namespace vek {
namespace {

// Serves both as the label control's text length and as the cut applied when its first text is
// taken, so the two agree.
constexpr std::size_t kLabelLength = 50;

// Answers a copy of the table's string, or the fallback when the module has no string with this
// id.
std::string StringOr(uint32 id, const char* fallback) {
    const std::string* text = ApplicationModule().FindString(id);
    return text ? *text : std::string(fallback);
}

// The text read as a number the way the edit shows it: all of it must be the number.
bool ReadNumber(const std::string& text, double& value) {
    // strtod on an empty text stops at the terminator at once, so without this test an empty field
    // would read as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // A partial number is refused: for "1-2" strtod stops at the '-', so end does not reach the
    // terminator.
    return end && *end == '\0';
}

// A whole number, all of the text; one too large for a long is out of every range.
bool ReadInteger(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success; a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && errno != ERANGE;
}

// The range refusal of a number edit: the table's text (or the fallback) with the two bounds.
template <class Bound>
void ReportRangeRefusal(TWindow* owner, uint32 id, const char* fallback, Bound minimum,
                        Bound maximum) {
    // The format's conversions must match Bound: double for %f, int for %d, long for %ld. The
    // table's text replaces the fallback, so it must keep the same two conversions in the same
    // order.
    ReportValidatorRefusal(owner, FormatString(StringOr(id, fallback).c_str(), minimum, maximum));
}

long Clamp(long value, long low, long high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

// The format must consume exactly one double, since Transfer passes it just that; a null format
// becomes "%.2f".
FFloat32RangeValidator::FFloat32RangeValidator(float32 minimum, float32 maximum, int16 editWidth,
                                               const char* format)
    : TFilterValidator("0-9+-."),
      minimum_(minimum),
      maximum_(maximum),
      editWidth_(editWidth),
      format_(format ? format : "%.2f") {}

bool FFloat32RangeValidator::IsValid(const std::string& text) const {
    if (!IsValidInput(text)) return false;
    double v = 0;
    if (!ReadNumber(text, v)) return false;
    // Compared as a float because the bounds are floats. With a minimum of 0.1f, a typed 0.1 held
    // as a double lies just below the bound and would be refused; narrowed first, it equals the
    // bound.
    const float32 f = static_cast<float32>(v);
    return f >= minimum_ && f <= maximum_;
}

void FFloat32RangeValidator::Error(TWindow* owner) {
    ReportRangeRefusal(owner, kStrFloatNotInRange, "Value not in range %f to %f",
                       static_cast<double>(minimum_), static_cast<double>(maximum_));
}

unsigned FFloat32RangeValidator::Transfer(std::string& text, void* data,
                                          TTransferDirection direction) {
    // Answers 0 and touches neither side unless the transfer option is on and there is a buffer.
    // Reading does not check the range: text without a leading number stores 0.
    if (!HasOption(voTransfer) || !data) return 0;
    auto* value = static_cast<float32*>(data);
    if (direction == tdGetData) {
        *value = static_cast<float32>(std::strtod(text.c_str(), nullptr));
    } else {
        // A stored value of any size is written whole.
        const int n = std::snprintf(nullptr, 0, format_.c_str(), static_cast<double>(*value));
        // The first snprintf only measures. The text is sized to n, and the second call gets n + 1
        // so that its terminator lands on the string's own. A failed format, n below 0, leaves the
        // text empty.
        text.assign(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
        if (n > 0)
            std::snprintf(text.data(), text.size() + 1, format_.c_str(),
                          static_cast<double>(*value));
    }
    return sizeof(float32);
}

// The bounds are held as long whatever the derived width, so a typed number is compared before any
// narrowing.
FIntegerRangeValidator::FIntegerRangeValidator(long minimum, long maximum, int16 editWidth)
    : TFilterValidator("0-9+-"), minimum_(minimum), maximum_(maximum), editWidth_(editWidth) {}

bool FIntegerRangeValidator::IsValid(const std::string& text) const {
    if (!IsValidInput(text)) return false;
    long v = 0;
    return ReadInteger(text, v) && v >= minimum_ && v <= maximum_;
}

FInt16RangeValidator::FInt16RangeValidator(int16 minimum, int16 maximum, int16 editWidth)
    : FIntegerRangeValidator(minimum, maximum, editWidth) {}

// The bounds are stored as long, but "%d" takes an int, hence the casts.
void FInt16RangeValidator::Error(TWindow* owner) {
    ReportRangeRefusal(owner, kStrInt16NotInRange, "Value not in range %d to %d",
                       static_cast<int>(minimum_), static_cast<int>(maximum_));
}

// Get: the text read as a long, kept in the value's width (a number beyond it, never valid,
// keeps to its ends); set: the value written as a whole number.
template <class T>
unsigned FIntegerRangeValidator::TransferInteger(std::string& text, void* data,
                                                 TTransferDirection direction) const {
    if (!HasOption(voTransfer) || !data) return 0;
    auto* value = static_cast<T*>(data);
    if (direction == tdGetData) {
        // strtol needs no error check here: on overflow it answers the nearest end of long, which
        // Clamp then brings into T. For int16, 70000 is stored as 32767, where a bare cast would
        // wrap it to 4464.
        const long v = std::strtol(text.c_str(), nullptr, 10);
        *value =
            static_cast<T>(Clamp(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else {
        text = std::to_string(static_cast<long>(*value));
    }
    return sizeof(T);
}

// The template's body is in this source file, so its int16 and int32 instances have to be made
// here.
unsigned FInt16RangeValidator::Transfer(std::string& text, void* data,
                                        TTransferDirection direction) {
    return TransferInteger<int16>(text, data, direction);
}

FInt32RangeValidator::FInt32RangeValidator(int32 minimum, int32 maximum, int16 editWidth)
    : FIntegerRangeValidator(minimum, maximum, editWidth) {}

// The bounds go through as long, matching "%ld" even where long is wider than 32 bits.
void FInt32RangeValidator::Error(TWindow* owner) {
    ReportRangeRefusal(owner, kStrInt32NotInRange, "Value not in range %ld to %ld", minimum_,
                       maximum_);
}

unsigned FInt32RangeValidator::Transfer(std::string& text, void* data,
                                        TTransferDirection direction) {
    return TransferInteger<int32>(text, data, direction);
}

// The picture as a tree: a sequence of items, each a character test, a group of alternative
// sequences (optional or not) or a repetition of one item.
struct FPictureValidator::Node {
    // Literal to Any each test a single character; Group, Repeat and Sequence are structure and
    // hold other nodes in items.
    enum Kind { Literal, Digit, Letter, LetterUpper, AnyUpper, Any, Group, Repeat, Sequence };
    Kind kind = Sequence;
    // Read only when kind is Literal.
    char literal = 0;
    bool optional = false;                     // Group: "[...]"
    int count = -1;                            // Repeat: -1 any number of times
    std::vector<std::unique_ptr<Node>> items;  // Sequence: items; Group: alternatives; Repeat: one
};

namespace {

using PNode = FPictureValidator::Node;

// Recursive descent over the picture: Alternatives calls Sequence, Sequence calls Item, and Item
// calls back for groups and repetitions. They share the position i_ and the flag ok_, which once
// false stays false and makes Parse answer null.
class PictureParser {
public:
    explicit PictureParser(const std::string& p) : p_(p) {}
    std::unique_ptr<PNode> Parse() {
        // The whole picture is read as one non-optional group, so commas work at the top level
        // too: "ab,cd" takes either "ab" or "cd".
        auto root = Alternatives('\0');
        if (!ok_ || i_ != p_.size()) return nullptr;
        return root;
    }

private:
    // Sequences separated by ',' up to the closing character ('\0': the end).
    std::unique_ptr<PNode> Alternatives(char close) {
        auto group = std::make_unique<PNode>();
        group->kind = PNode::Group;
        for (;;) {
            // A sequence may be empty, so "{a,}" takes "a" or nothing, and an empty picture is
            // well formed.
            group->items.push_back(Sequence(close));
            if (i_ < p_.size() && p_[i_] == ',') {
                ++i_;
                continue;
            }
            break;
        }
        if (close) {
            // The closing mark is consumed here, not in Sequence, which merely stops at it.
            // Reaching the end of the picture first means the group was left open.
            if (i_ >= p_.size() || p_[i_] != close)
                ok_ = false;
            else
                ++i_;
        }
        return group;
    }
    std::unique_ptr<PNode> Sequence(char close) {
        auto seq = std::make_unique<PNode>();
        while (ok_ && i_ < p_.size() && p_[i_] != ',' && p_[i_] != close) {
            // The group's own closing mark has already ended the loop, so one met here belongs to
            // no open group, as the ']' in "{a]".
            if (p_[i_] == ']' || p_[i_] == '}') {  // a closing mark without its opening
                ok_ = false;
                break;
            }
            seq->items.push_back(Item());
        }
        return seq;
    }
    std::unique_ptr<PNode> Item() {
        auto node = std::make_unique<PNode>();
        // Reads without a bounds test: callers must make sure that a character is left.
        const char c = p_[i_++];
        static constexpr std::pair<char, PNode::Kind> kMarks[] = {{'#', PNode::Digit},
                                                                  {'?', PNode::Letter},
                                                                  {'&', PNode::LetterUpper},
                                                                  {'!', PNode::AnyUpper},
                                                                  {'@', PNode::Any}};
        for (const auto& [mark, kind] : kMarks)
            if (c == mark) {
                node->kind = kind;
                return node;
            }
        switch (c) {
            // Takes the next character as it is, so ";#" stands for a '#' in the text. A ';'
            // ending the picture makes it ill-formed.
            case ';':
                node->kind = PNode::Literal;
                if (i_ < p_.size())
                    node->literal = p_[i_++];
                else
                    ok_ = false;
                break;
            case '[':
            case '{': {
                auto group = Alternatives(c == '[' ? ']' : '}');
                group->optional = c == '[';
                return group;
            }
            case '*': {
                node->kind = PNode::Repeat;
                // -1 tells "no digits" from a written count: "*12#" goes from -1 to 1 to 12.
                // Digits after '*' are read as the count, so a digit to be repeated is written
                // with ';', as in "*2;5" for "55".
                int count = -1;
                while (i_ < p_.size() && std::isdigit(static_cast<unsigned char>(p_[i_])))
                    count = (count < 0 ? 0 : count * 10) + (p_[i_++] - '0');
                node->count = count;
                // A '*' with nothing after it leaves the node without an item. The picture must
                // fail here, because Match takes items.front() unchecked.
                if (i_ >= p_.size())
                    ok_ = false;
                else
                    node->items.push_back(Item());
                break;
            }
            default:
                node->kind = PNode::Literal;
                node->literal = c;
                break;
        }
        return node;
    }
    // A reference, so the string parsed must outlive the parser.
    const std::string& p_;
    std::size_t i_ = 0;
    bool ok_ = true;
};

// Matching: every way a node can take text from a position. A match that runs out of text
// while the node still wants more marks the text as a prefix that can be completed.
struct Matcher {
    // Held by reference: positions in the results are indexes into this string, and it must stay
    // unchanged while Match runs.
    const std::string& text;
    bool prefix = false;
    std::vector<std::size_t> upperAt{};  // positions taken by an upper-case mark

    static bool Fits(const PNode& n, char c) {
        const auto u = static_cast<unsigned char>(c);
        switch (n.kind) {
            case PNode::Literal:
                return c == n.literal;
            case PNode::Digit:
                return std::isdigit(u) != 0;
            case PNode::Letter:
            case PNode::LetterUpper:
                return std::isalpha(u) != 0;
            case PNode::AnyUpper:
            case PNode::Any:
                return true;
            default:
                return false;
        }
    }
    // Keeps out a set. Different paths often reach the same position, and without this they would
    // multiply from item to item.
    void Add(std::vector<std::size_t>& out, std::size_t p) {
        for (std::size_t q : out)
            if (q == p) return;
        out.push_back(p);
    }
    // Adds to out the positions just after what the node can take starting at pos; adding nothing
    // means no match.
    void Match(const PNode& n, std::size_t pos, std::vector<std::size_t>& out) {
        switch (n.kind) {
            case PNode::Sequence: {
                // Carries the set of reachable positions from item to item. For "[a]b" on "ab",
                // {0} becomes {0, 1} after the optional part; 'b' fails at 0 and fits at 1,
                // leaving {2}.
                std::vector<std::size_t> at{pos};
                for (const auto& item : n.items) {
                    std::vector<std::size_t> next;
                    for (std::size_t p : at) Match(*item, p, next);
                    at.swap(next);
                    if (at.empty()) return;
                }
                for (std::size_t p : at) Add(out, p);
                return;
            }
            case PNode::Group:
                // Skipping the optional part is a match that ends where it began.
                if (n.optional) Add(out, pos);
                for (const auto& alt : n.items) Match(*alt, pos, out);
                return;
            case PNode::Repeat: {
                std::vector<std::size_t> at{pos};
                // Without a count, zero repetitions are allowed, so the start is itself an end.
                // For "*#" on "12" the ends become 0, 1 and 2.
                if (n.count < 0) Add(out, pos);
                for (int k = 0; n.count < 0 || k < n.count; ++k) {
                    std::vector<std::size_t> next;
                    for (std::size_t p : at) Match(*n.items.front(), p, next);
                    // An unbounded repetition stops when it takes nothing more.
                    std::vector<std::size_t> grown;
                    for (std::size_t p : next)
                        if (n.count >= 0 || p > pos) grown.push_back(p);
                    if (grown.empty()) break;
                    if (n.count < 0) {
                        // Ends the loop for items that can match nothing. With "*[a]" on "a", the
                        // second round starts at 1 and yields 1 again, already in out; without
                        // this test it would go round for ever.
                        bool progress = false;
                        for (std::size_t p : grown)
                            if (std::find(out.begin(), out.end(), p) == out.end()) progress = true;
                        for (std::size_t p : grown) Add(out, p);
                        if (!progress) break;
                    }
                    at.swap(grown);
                }
                if (n.count >= 0)
                    for (std::size_t p : at) Add(out, p);
                return;
            }
            default:
                if (pos >= text.size()) {
                    // Reached only by a path that has taken the entire text, so prefix means the
                    // text as a whole can be continued, even if another path already matches it in
                    // full.
                    prefix = true;
                    return;
                }
                if (!Fits(n, text[pos])) return;
                // Only noted here; Complete changes the characters after matching has finished.
                if (n.kind == PNode::LetterUpper || n.kind == PNode::AnyUpper) Add(upperAt, pos);
                Add(out, pos + 1);
                return;
        }
    }
};

}  // namespace

FPictureValidator::FPictureValidator(const std::string& picture, uint32 messageId, bool autoFill)
    : picture_(picture), messageId_(messageId), autoFill_(autoFill) {
    root_ = PictureParser(picture_).Parse();
}

// Defined here because unique_ptr must see the complete Node to delete it, and the header only
// declares that type.
FPictureValidator::~FPictureValidator() = default;

bool FPictureValidator::IsPictureValid() const { return root_ != nullptr; }

// Judges the text as it stands, without completing it. A match must end exactly at the text's
// size: for "##" on "123" the one end is 2, so it is refused.
bool FPictureValidator::IsValid(const std::string& text) const {
    if (text.empty()) return true;
    if (!root_) return false;
    Matcher m{text};
    std::vector<std::size_t> ends;
    m.Match(*root_, 0, ends);
    return std::find(ends.begin(), ends.end(), text.size()) != ends.end();
}

bool FPictureValidator::IsValidInput(const std::string& text) const {
    if (text.empty()) return true;
    if (!root_) return false;
    // Judges the text as AdjustInput would leave it, with the same upper-casing and auto-fill.
    const std::string adjusted = Complete(text);
    Matcher m{adjusted};
    std::vector<std::size_t> ends;
    m.Match(*root_, 0, ends);
    return m.prefix || std::find(ends.begin(), ends.end(), adjusted.size()) != ends.end();
}

std::string FPictureValidator::Complete(const std::string& text) const {
    if (!root_ || text.empty()) return text;
    // Upper-case marks turn the characters they take.
    std::string out = text;
    {
        // The positions in upperAt were tested against the text's size before being noted, so
        // indexing out with them stays in range.
        Matcher m{out};
        std::vector<std::size_t> ends;
        m.Match(*root_, 0, ends);
        for (std::size_t p : m.upperAt)
            out[p] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[p])));
    }
    if (!autoFill_) return out;
    // Auto-fill: while exactly one literal character can follow and the text cannot end here,
    // it is added.
    for (int guard = 0; guard < 256; ++guard) {
        // Each round matches anew, since out has grown. The guard caps one call at 256 added
        // characters.
        Matcher m{out};
        std::vector<std::size_t> ends;
        m.Match(*root_, 0, ends);
        // Stops when the text already fits, which leaves the user free to end there, or when
        // nothing could continue it.
        if (std::find(ends.begin(), ends.end(), out.size()) != ends.end() || !m.prefix) break;
        char next = 0;
        int choices = 0;
        // Finds what may follow by trying the printable ASCII characters one at a time. For
        // "##/##" and "12" only '/' works, giving "12/"; in the next round a second digit fits and
        // the search stops.
        for (int c = 32; c < 127; ++c) {
            std::string t = out + static_cast<char>(c);
            Matcher mt{t};
            std::vector<std::size_t> e;
            mt.Match(*root_, 0, e);
            if (mt.prefix || std::find(e.begin(), e.end(), t.size()) != e.end()) {
                next = static_cast<char>(c);
                if (++choices > 1) break;
            }
        }
        // A sole candidate that is a letter or digit is left for the user to type; punctuation and
        // spaces are filled in.
        if (choices != 1 || std::isalnum(static_cast<unsigned char>(next))) break;
        out += next;
    }
    return out;
}

void FPictureValidator::Error(TWindow* owner) {
    std::string text = StringOr(messageId_, "%s");
    // Substituted by hand rather than through a formatter, so a '%' in the picture stays plain
    // text. Just the first "%s" is replaced.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, picture_);
    ReportValidatorRefusal(owner, text);
}

unsigned FPictureValidator::Transfer(std::string& text, void* data, TTransferDirection direction) {
    if (!HasOption(voTransfer) || !data) return 0;
    // The caller's buffer must be a live std::string, not a character array. The result is the
    // size of that object, not the length of the text.
    auto* value = static_cast<std::string*>(data);
    if (direction == tdGetData)
        *value = text;
    else
        text = *value;
    return sizeof(std::string);
}

FEditConverter::FEditConverter(TDialog* parent, int editId, unsigned textLength, int labelId,
                               TValidator* validator)
    : TEdit(parent, editId, textLength), label_(parent, labelId, kLabelLength) {
    if (validator) {
        validator->SetOption(TValidator::voTransfer);
        // Ownership passes to the edit here, so the caller must hand over a validator made with
        // new and not delete it. Null leaves the edit without one from here.
        SetValidator(std::unique_ptr<TValidator>(validator));
    }
}

bool FEditConverter::CanClose() {
    double shown = 0;
    if (ShownUnedited(shown)) return true;
    return TEdit::CanClose();
}

// Call this after the text has been written: it records the text as it then stands. Clearing the
// modified flag makes a later IsModified mean an edit since this moment.
void FEditConverter::KeepShown(double value) {
    shown_ = true;
    shownValue_ = value;
    shownText_ = GetText();
    ClearModify();
}

bool FEditConverter::ShownUnedited(double& value) const {
    // The text is compared as well as the flag, so a text replaced without raising the flag still
    // counts as edited. On false, value is left untouched.
    if (!shown_ || IsModified() || GetText() != shownText_) return false;
    value = shownValue_;
    return true;
}

void FEditConverter::ShowUnit(const char* unit) {
    // Taken once, so that a later change of units replaces only the unit.
    if (!labelTaken_) {
        labelText_ = label_.GetText().substr(0, kLabelLength);
        labelTaken_ = true;
    }
    // A null unit counts as empty, since a std::string cannot be built from null. With the first
    // text "Height", "ft" gives "Height (ft):" and a later "m" gives "Height (m):".
    const std::string u = unit ? unit : "";
    // A label that is only the unit's place shows the unit alone.
    label_.SetText(labelText_.empty() ? u : labelText_ + " (" + u + "):");
}

// Set data shows the value in the units and the unit in the label; get data stores what was
// typed, and an unedited field gives back the stored value it showed, not its rounded text.
template <class V, class Converter>
unsigned FEditConverter::TransferConverted(Converter& value, int16 units,
                                           TTransferDirection direction) {
    // Also gives v a defined value on the way back, should Transfer store nothing in it.
    V v = static_cast<V>(value.Shown(units));
    if (direction == tdSetData) {
        const unsigned result = Transfer(&v, direction);
        // Must follow Transfer, which writes the text being remembered. It keeps the converter's
        // stored value, not v, which is in the displayed units.
        KeepShown(value.Value());
        ShowUnit(value.UnitLabel(units));
        return result;
    }
    double shown = 0;
    if (ShownUnedited(shown)) {
        // Puts the stored value back without conversion, so units plays no part: a stored 1.234
        // displayed as "1.23" stays 1.234. The size answered is the one the numeric validators
        // report for a completed transfer.
        value.SetValue(static_cast<V>(shown));
        return sizeof(V);
    }
    const unsigned result = Transfer(&v, direction);
    // What was typed is in the displayed units, so it goes in through Set with those units rather
    // than SetValue.
    value.Set(units, v);
    return result;
}

unsigned FFloat32EditConverter::TransferValue(Float32Converter& value, int16 units,
                                              TTransferDirection direction) {
    // The type given here must be the one the edit's validator transfers, because the validator
    // writes through an untyped pointer to a local of this type.
    return TransferConverted<float32>(value, units, direction);
}

unsigned FInt16EditConverter::TransferValue(Int16Converter& value, int16 units,
                                            TTransferDirection direction) {
    // Needs a validator that transfers an int16; a wider one would write past the local value.
    return TransferConverted<int16>(value, units, direction);
}

}  // namespace vek
