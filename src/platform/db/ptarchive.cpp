/*
 * Carries out the out-of-line part of the field walk: strings, references, lists and the tags that
 * bracket groups. A class's Persist calls Field for its members in a fixed order, and the mode
 * decides what each call does with the value. In a read, ok_ and pos_ are shared by all calls: the
 * first mismatch clears ok_ and later reads then fail too, so the caller needs to test only once,
 * at the end.
 */
#include "platform/db/ptarchive.h"

#include "platform/db/ptref.h"

namespace vek {

// Joins the open groups with dots, except before an index: the groups "flow" and "[2]" with the
// name "rate" give "flow[2].rate".
std::string PtArchive::Path(const char* name) const {
    std::string p;
    for (const auto& part : path_) {
        if (!p.empty() && part[0] != '[') p += '.';
        p += part;
    }
    if (!p.empty() && name[0] != '[') p += '.';
    return p + name;
}

void PtArchive::Describe(const char* name, char tag) {
    *out_ += name;
    *out_ += ':';
    *out_ += tag;
    *out_ += ';';
}

void PtArchive::Capture(const char* name, std::string text, double number, bool isText) {
    members_->push_back({Path(name), std::move(text), number, isText});
}

void PtArchive::PassTag(char tag) {
    if (mode_ == Mode::kWrite) {
        out_->push_back(tag);
    } else if (mode_ == Mode::kRead) {
        if (!ok_ || pos_ >= size_ || in_[pos_] != tag)
            ok_ = false;
        else
            ++pos_;
    }
}

void PtArchive::Begin(const char* name, char tag, std::size_t count) {
    if (mode_ == Mode::kSchema) {
        *out_ += name;
        *out_ += tag;
        // The length of a fixed array becomes part of the schema text, so changing the length
        // changes the schema.
        if (count) *out_ += std::to_string(count);
    }
    PassTag(tag);
    if (mode_ == Mode::kCapture) path_.push_back(name);
}

void PtArchive::End(char tag) {
    if (mode_ == Mode::kCapture) path_.pop_back();
    if (mode_ == Mode::kSchema) {
        *out_ += tag;
        *out_ += ';';
    }
    PassTag(tag);
}

void PtArchive::Field(const char* name, std::string& v) {
    switch (mode_) {
        case Mode::kWrite:
            PutTagged('s', static_cast<std::uint32_t>(v.size()));
            out_->append(v);
            break;
        case Mode::kRead: {
            std::uint32_t n = 0;
            // The length is compared with the bytes left before anything is copied, so a damaged
            // length fails the read instead of running past the buffer.
            if (!GetTagged('s', n) || n > size_ - pos_) {
                ok_ = false;
                v.clear();
                return;
            }
            v.assign(in_ + pos_, n);
            pos_ += n;
            break;
        }
        case Mode::kSchema:
            Describe(name, 's');
            break;
        case Mode::kVisit:
            break;
        case Mode::kCapture:
            Capture(name, v, 0, true);
            break;
    }
}

void PtArchive::Field(const char* name, PtString& v) {
    std::string s = v.str();
    Field(name, s);
    if (mode_ == Mode::kRead) v = PtString(s);
}

void PtArchive::Field(const char* name, PtRefBase& ref) {
    std::int64_t id = ref.GetId();
    switch (mode_) {
        case Mode::kVisit:
            if (visitRef_) visitRef_(ref);
            return;
        case Mode::kRead:
            Scalar(name, 'r', id);
            ref.Bind(base_, ok_ ? id : kNoObject);
            return;
        default:
            Scalar(name, 'r', id);
            return;
    }
}

void PtArchive::Field(const char* name, PtListBase& list) {
    auto& items = list.Items();
    std::uint32_t n = static_cast<std::uint32_t>(items.size());
    switch (mode_) {
        case Mode::kVisit:
            if (visitList_) visitList_(list);
            return;
        case Mode::kSchema:
            Describe(name, 'R');
            return;
        case Mode::kCapture:
            Scalar(name, 'R', n);
            return;
        case Mode::kWrite:
            Scalar(name, 'R', n);
            // The ids follow the count without tags of their own. A list of 3 takes 1 + 4 + 24 =
            // 29 bytes.
            for (const auto& item : items) {
                const std::int64_t id = item.GetId();
                out_->append(reinterpret_cast<const char*>(&id), sizeof id);
            }
            return;
        case Mode::kRead: {
            Scalar(name, 'R', n);
            list.Clear();
            // Dividing the remaining bytes avoids the overflow that multiplying n could bring. The
            // list was cleared before this test, so a failed read leaves it empty.
            if (!ok_ || n > (size_ - pos_) / sizeof(std::int64_t)) {
                ok_ = false;
                return;
            }
            items.resize(n);
            for (auto& item : items) {
                std::int64_t id = 0;
                std::memcpy(&id, in_ + pos_, sizeof id);
                pos_ += sizeof id;
                item.Bind(base_, id);
            }
            return;
        }
    }
}

}  // namespace vek
