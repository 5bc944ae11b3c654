#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct GeneratedFile {
    std::string path;   // relative to the asset root
    std::string bytes;  // file content
};

// The file at `path` among `files`, or nullptr.
const GeneratedFile* findFile(const std::vector<GeneratedFile>& files, const std::string& path);

// Every file of the manifest plus the bitmap fonts' page pictures, sorted by path.
// Work is spread over `threads` threads (0: one per core); the result does not
// depend on the number of threads. An empty `bytes` marks a file that could not
// be made (a missing system font), reported in `errors`.
std::vector<GeneratedFile> generateAll(int threads, std::vector<std::string>* errors);

// Writes the files under `dir`, creating folders; a file whose content is already
// the same is left untouched. False (with a message) on any failure.
bool writeFiles(const std::string& dir, const std::vector<GeneratedFile>& files,
                std::string* error);

// A review sheet: every picture with its name and size on a neutral checkered
// background, plus sample lines set in the two bitmap fonts.
std::string contactSheetPng(const std::vector<GeneratedFile>& files);

}  // namespace assetgen
