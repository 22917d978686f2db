/*
 * Finds texts by number in a module's string table and copies them, cut to fit, into a holder's
 * own buffer.
 */
#include "platform/core/module.h"

#include <algorithm>
#include <cstring>

namespace vek {

const std::string* TModule::FindString(uint32 id) const {
    const auto it = strings_.find(id);
    return it == strings_.end() ? nullptr : &it->second;
}

TModule& ApplicationModule() {
    static TModule module("VEK");
    return module;
}

std::string ApplicationText(uint32 id) {
    const std::string* text = ApplicationModule().FindString(id);
    return text ? *text : std::string();
}

FResourceString::FResourceString(const TModule* module, int16 size) : module_(module), size_(size) {
    // Without a module or a positive size no buffer is made, so Load's test of buffer_ also covers
    // a null module_.
    if (module_ && size_ > 0) {
        buffer_ = new char[static_cast<std::size_t>(size_) + 1];
        buffer_[0] = '\0';
    }
}

FResourceString::~FResourceString() { delete[] buffer_; }

const char* FResourceString::Load(uint32 id) {
    if (!buffer_) return "";
    buffer_[0] = '\0';
    if (const std::string* text = module_->FindString(id)) {
        // The terminator has its own extra byte: with size_ 3, "Hello" loads as "Hel".
        const std::size_t n = std::min<std::size_t>(text->size(), static_cast<std::size_t>(size_));
        std::memcpy(buffer_, text->data(), n);
        buffer_[n] = '\0';
    }
    return buffer_;
}

}  // namespace vek
