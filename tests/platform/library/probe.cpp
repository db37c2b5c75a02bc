// A tiny module for the loader's tests: one entry with a text argument that
// writes into the buffer it is given, one without an argument.
#include <cstring>

extern "C" __attribute__((visibility("default"))) void probe_rpt(char* folder) {
    std::memcpy(folder, "XY", 2);
}

extern "C" __attribute__((visibility("default"))) int probe_count() {
    static int calls = 0;
    return ++calls;
}
