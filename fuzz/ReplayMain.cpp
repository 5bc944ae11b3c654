// Runs a fuzz target's entry point once on every file of the given corpus directories, so a
// normal build replays the corpora as a regression test. Fails when it finds no input.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::string dir = argv[i];
        DIR* d = opendir(dir.c_str());
        if (!d) {
            std::fprintf(stderr, "replay: cannot read %s\n", dir.c_str());
            return 1;
        }
        std::vector<std::string> names;
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(dir + "/" + e->d_name);
        closedir(d);
        for (const std::string& name : names) {
            std::ifstream in(name, std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            std::string bytes = content.str();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    std::printf("replay: %d inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
