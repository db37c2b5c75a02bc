/*
 * Holds the process-wide clipboard pointer; the in-memory fallback is built on first use and keeps
 * its contents between installs.
 */
#include "platform/richtext/clipboard.h"

namespace tessaly::richtext {

namespace {
MemoryClipboard& stand_in() {
    static MemoryClipboard c;
    return c;
}
Clipboard* installed = nullptr;
}  // namespace

Clipboard& clipboard() { return installed ? *installed : stand_in(); }
void set_clipboard(Clipboard* c) { installed = c; }

}  // namespace tessaly::richtext
