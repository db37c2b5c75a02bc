// What a shipped help page says of itself, for the tests that tie pages to
// the windows that open them.
#pragma once

#include <set>
#include <sstream>
#include <string>

namespace tessaly::test {

// The windows a page says it explains: the link topics, blank-separated, of
// its <meta name="help-windows" content="...">; none when it has no such tag.
inline std::set<std::string> help_windows_of(const std::string& page_text) {
    const std::string tag = "<meta name=\"help-windows\" content=\"";
    std::set<std::string> out;
    const size_t at = page_text.find(tag);
    if (at == std::string::npos) return out;
    const size_t from = at + tag.size();
    std::istringstream named(page_text.substr(from, page_text.find('"', from) - from));
    for (std::string w; named >> w;) out.insert(w);
    return out;
}

}  // namespace tessaly::test
