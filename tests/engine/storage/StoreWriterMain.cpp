// storage_writer DIR KEY COUNT [abort]: writes KEY = 1 .. COUNT to the store
// in DIR, flushing after each value, then exits 0 (or, with "abort", dies at
// once without closing anything).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/Log.h"
#include "gfx/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: storage_writer DIR KEY COUNT [abort]\n");
        return 2;
    }
    gfx::setLogQuiet(true);
    gfx::SettingsStore store(argv[1]);
    int count = std::atoi(argv[3]);
    for (int i = 1; i <= count; ++i) {
        store.setInt(argv[2], i);
        store.setString(std::string(argv[2]) + "_text", "value " + std::to_string(i));
        if (!store.flush()) return 1;
    }
    if (argc == 5 && std::string(argv[4]) == "abort") std::abort();
    return 0;
}
