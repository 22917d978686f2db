/*
 * Cuts a line in two passes: the first builds the text without quotes and, beside it, a flag for
 * each character that stood inside quotes; the second ends tokens at separators whose flag is
 * clear.
 */
#include "import/kelvfile.h"

namespace vek {

namespace {
const std::string kNoToken;
}  // namespace

void FKelvFile::Tokenize(const std::string& line) {
    tokens_.clear();
    current_ = 0;
    // The line with its quotes taken out; quoted characters never split a token.
    std::string& text = text_;
    text.clear();
    std::vector<bool> quoted;
    text.reserve(line.size());
    quoted.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        if (!IsQuote(line[i])) {
            text += line[i];
            quoted.push_back(false);
            ++i;
            continue;
        }
        const std::size_t close = line.find_first_of(quotes_, i + 1);
        if (close == std::string::npos) {
            ++i;  // an unmatched quote is dropped alone
            continue;
        }
        // With the default sets, a quoted "A B  " gives the one token "A B"; quotes around blanks
        // alone add nothing.
        std::size_t end = close;
        while (end > i + 1 && IsSeparator(line[end - 1])) --end;
        for (std::size_t j = i + 1; j < end; ++j) {
            text += line[j];
            quoted.push_back(true);
        }
        i = close + 1;
    }
    bool inToken = false;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (!quoted[p] && IsSeparator(text[p])) {
            inToken = false;
            continue;
        }
        if (!inToken) {
            // p counts in the text without quotes, so a token whose opening quote is the line's
            // first character still gets column 0.
            tokens_.push_back({std::string(), p});
            inToken = true;
        }
        tokens_.back().text += text[p];
    }
}

const std::string& FKelvFile::TokenAt(int16 n) const {
    return n >= 0 && n < Count() ? tokens_[static_cast<std::size_t>(n)].text : kNoToken;
}

}  // namespace vek
