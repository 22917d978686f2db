// clipboard.h — the system clipboard's text.
#pragma once
#include <string>

namespace vek {

void SetClipboardText(const std::string& text);
// The clipboard's text, or "" when it holds none.
std::string GetClipboardText();

}  // namespace vek
