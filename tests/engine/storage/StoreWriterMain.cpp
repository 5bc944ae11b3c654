// storage_writer DIR KEY COUNT [abort|add]: writes KEY = 1 .. COUNT to the store
// in DIR, flushing after each value, then exits 0 (or, with "abort", dies at
// once without closing anything). With "add" it adds 1 to KEY COUNT times instead.
// A flush that finds the file locked by another writer is tried again, as the game's
// timer does.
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
    const int count = std::atoi(argv[3]);
    const bool adding = argc == 5 && std::string(argv[4]) == "add";
    for (int i = 1; i <= count; ++i) {
        if (adding) {
            store.add(argv[2], 1);
        } else {
            store.setInt(argv[2], i);
            store.setString(std::string(argv[2]) + "_text", "value " + std::to_string(i));
        }
        for (int tries = 1; !store.flush(); ++tries)
            if (tries == 1000) return 1;
    }
    if (argc == 5 && std::string(argv[4]) == "abort") std::abort();
    return 0;
}
