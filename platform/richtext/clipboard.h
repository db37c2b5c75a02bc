#pragma once
// The clipboard behind cut, copy and paste of the text control. The Qt layer
// installs the system clipboard (install_richtext_clipboard); until then, and
// in tests, an in-memory clipboard stands in.
#include <string>

namespace tessaly::richtext {

struct ClipData {
    std::string text;  // Windows-1252, paragraphs separated by CR LF
    std::string rtf;   // the same selection as rich text; empty when only text is known
    bool operator==(const ClipData&) const = default;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void set(const ClipData& data) = 0;
    virtual ClipData get() const = 0;
};

class MemoryClipboard : public Clipboard {
public:
    void set(const ClipData& data) override { data_ = data; }
    ClipData get() const override { return data_; }

private:
    ClipData data_;
};

// The clipboard in force.
Clipboard& clipboard();
// Installs one (not owned); nullptr puts the in-memory stand-in back.
void set_clipboard(Clipboard* c);

}  // namespace tessaly::richtext
