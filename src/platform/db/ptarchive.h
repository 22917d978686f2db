// ptarchive.h — one walk over a class's stored fields that serves every use:
// writing them, reading them back, describing the schema, visiting references
// and capturing member values for queries and sorting. A class names each of
// its fields once, in Persist, and nowhere else.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/types.h"
#include "platform/db/ptstring.h"

namespace vek {

class PtBase;
class PtRefBase;
class PtListBase;

class PtArchive;
template <class T>
concept PtPersistable = requires(T& t, PtArchive& ar) {
    t.Persist(ar);
};

class PtArchive {
public:
    enum class Mode { kWrite, kRead, kSchema, kVisit, kCapture };

    // Member values captured for queries and sorting, in declaration order.
    struct Member {
        std::string name;
        std::string text;   // strings as they are, numbers in decimal
        double number = 0;  // numbers; 0 for strings
        bool isText = false;
    };

    static PtArchive Writer(std::string& out) { return PtArchive(Mode::kWrite, &out, nullptr, 0); }
    static PtArchive Reader(const void* data, std::size_t size, PtBase* base) {
        PtArchive ar(Mode::kRead, nullptr, static_cast<const char*>(data), size);
        ar.base_ = base;
        return ar;
    }
    static PtArchive Schema(std::string& out) { return PtArchive(Mode::kSchema, &out, nullptr, 0); }
    static PtArchive Visitor(std::function<void(PtRefBase&)> refs,
                             std::function<void(PtListBase&)> lists) {
        PtArchive ar(Mode::kVisit, nullptr, nullptr, 0);
        ar.visitRef_ = std::move(refs);
        ar.visitList_ = std::move(lists);
        return ar;
    }
    static PtArchive Capture(std::vector<Member>& out) {
        PtArchive ar(Mode::kCapture, nullptr, nullptr, 0);
        ar.members_ = &out;
        return ar;
    }

    Mode mode() const { return mode_; }
    bool ok() const { return ok_; }
    // Reading: true when every byte was used and every tag matched.
    bool complete() const { return ok_ && pos_ == size_; }
    PtBase* base() const { return base_; }

    void Field(const char* name, bool& v) { Scalar(name, 'b', v); }
    void Field(const char* name, char& v) { Scalar(name, 'c', v); }
    void Field(const char* name, std::int8_t& v) { Scalar(name, 'y', v); }
    void Field(const char* name, std::uint8_t& v) { Scalar(name, 'Y', v); }
    void Field(const char* name, std::int16_t& v) { Scalar(name, 'h', v); }
    void Field(const char* name, std::uint16_t& v) { Scalar(name, 'H', v); }
    void Field(const char* name, std::int32_t& v) { Scalar(name, 'i', v); }
    void Field(const char* name, std::uint32_t& v) { Scalar(name, 'I', v); }
    void Field(const char* name, std::int64_t& v) { Scalar(name, 'l', v); }
    void Field(const char* name, std::uint64_t& v) { Scalar(name, 'L', v); }
    void Field(const char* name, float& v) { Scalar(name, 'f', v); }
    void Field(const char* name, double& v) { Scalar(name, 'd', v); }
    void Field(const char* name, PtString& v);
    void Field(const char* name, std::string& v);
    void Field(const char* name, PtRefBase& ref);
    void Field(const char* name, PtListBase& list);

    template <std::size_t N>
    void Field(const char* name, char (&text)[N]) {
        std::string s;
        if (mode_ != Mode::kRead) s.assign(text, strnlen(text, N));
        Field(name, s);
        if (mode_ == Mode::kRead) {
            const std::size_t n = std::min(s.size(), N - 1);
            std::memcpy(text, s.data(), n);
            text[n] = '\0';
        }
    }

    template <class T, std::size_t N>
    requires(!std::is_same_v<T, char>) void Field(const char* name, T (&items)[N]) {
        Begin(name, '[', N);
        for (std::size_t i = 0; i < N; ++i) Item(i, items[i]);
        End(']');
    }

    template <class T>
    void Field(const char* name, std::vector<T>& items) {
        std::uint32_t n = static_cast<std::uint32_t>(items.size());
        Scalar(name, '#', n);
        if (mode_ == Mode::kRead) {
            if (!ok_ || n > size_ - pos_) {
                ok_ = false;
                n = 0;
            }  // each item takes at least a byte
            items.resize(n);
        }
        Begin(name, '<', 0);
        for (std::size_t i = 0; i < items.size() && ok_; ++i) Item(i, items[i]);
        End('>');
    }

    // A nested value with fields of its own (a converter, a flow record ...).
    template <PtPersistable T>
    void Field(const char* name, T& value) {
        Begin(name, '{', 0);
        value.Persist(*this);
        End('}');
    }

    // Enumerations are stored as their underlying integer.
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& value) {
        auto raw = static_cast<std::underlying_type_t<E>>(value);
        Field(name, raw);
        if (mode_ == Mode::kRead) value = static_cast<E>(raw);
    }

private:
    // Item i of an array or list; only a schema and a capture name it.
    template <class T>
    void Item(std::size_t i, T& item) {
        if (mode_ == Mode::kSchema || mode_ == Mode::kCapture) {
            const std::string name = ItemName(i);
            Field(name.c_str(), item);
        } else {
            Field("", item);
        }
    }

    // "[i]", built without the string concatenation that g++ 12 wrongly warns about.
    static std::string ItemName(std::size_t i) {
        std::string name(1, '[');
        name += std::to_string(i);
        name += ']';
        return name;
    }

    PtArchive(Mode mode, std::string* out, const char* in, std::size_t size)
        : mode_(mode), out_(out), in_(in), size_(size) {}

    template <class T>
    void Scalar(const char* name, char tag, T& v) {
        switch (mode_) {
            case Mode::kWrite:
                PutTagged(tag, v);
                break;
            case Mode::kRead:
                GetTagged(tag, v);
                break;
            case Mode::kSchema:
                Describe(name, tag);
                break;
            case Mode::kVisit:
                break;
            case Mode::kCapture:
                if constexpr (std::is_floating_point_v<T>)
                    Capture(name, std::to_string(v), static_cast<double>(v), false);
                else
                    Capture(name, std::to_string(static_cast<long long>(v)), static_cast<double>(v),
                            false);
                break;
        }
    }

    // A value's bytes behind its tag. The read fails, and the value is zero, where the next byte
    // is another tag or the bytes run out.
    template <class T>
    void PutTagged(char tag, const T& v) {
        out_->push_back(tag);
        out_->append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <class T>
    bool GetTagged(char tag, T& v) {
        if (!ok_ || pos_ + 1 + sizeof v > size_ || in_[pos_] != tag) {
            ok_ = false;
            v = T{};
            return false;
        }
        std::memcpy(&v, in_ + pos_ + 1, sizeof v);
        pos_ += 1 + sizeof v;
        return true;
    }

    void Describe(const char* name, char tag);
    void Capture(const char* name, std::string text, double number, bool isText);
    // In a write the tag is written; in a read it is read, and the read fails where the next
    // byte is another.
    void PassTag(char tag);
    void Begin(const char* name, char tag, std::size_t count);
    void End(char tag);
    std::string Path(const char* name) const;

    Mode mode_;
    std::string* out_;
    const char* in_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    PtBase* base_ = nullptr;
    std::function<void(PtRefBase&)> visitRef_;
    std::function<void(PtListBase&)> visitList_;
    std::vector<Member>* members_ = nullptr;
    std::vector<std::string> path_;  // names of the groups being walked, kept by a capture
};

}  // namespace vek
