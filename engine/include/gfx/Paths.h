#pragma once

#include <string>

namespace gfx {

// Where the program may write and where it finds its content.
class Paths {
  public:
    // Names the application (runApplication does it from the Application it runs): the
    // writable directory defaults to $XDG_DATA_HOME/<appName>/ (or ~/.local/share/<appName>/)
    // unless the environment variable `homeVariable` ("" for none) names one. Until then:
    // "gfx" and no variable. A relative XDG_DATA_HOME is ignored; with HOME unset or empty
    // "~" is the home directory of the password database.
    static void configure(const std::string& appName, const std::string& homeVariable);

    // The writable directory with a trailing '/', created on first use.
    static std::string writableDir();
    // Overrides the writable directory (the --data-dir option); a trailing '/' is added.
    static void setWritableDir(const std::string& dir);

    // Asset directories, searched in the order added.
    static void addAssetDir(const std::string& dir);
    static void clearAssetDirs();
    // Full path of the first asset directory holding `relative`; an absolute path
    // that exists is returned as is; "" when nothing is found.
    static std::string resolveAsset(const std::string& relative);

    static bool readFile(const std::string& path, std::string* out);
    // Writes a temporary file in the same directory, syncs it, renames it over
    // `path` and syncs the directory: readers see the old content or the new one.
    // Temporaries of `path` that a killed writer left (older than a minute) are removed.
    static bool writeFileAtomically(const std::string& path, const std::string& content);
    // Removes the temporaries of `path` ("<path>.tmp-XXXXXX") older than a minute: a writer
    // killed before its rename left them; a younger one may be another copy at work.
    static void removeStaleTemporaries(const std::string& path);
    // Whether a file may be written at `path` by replacing it: true when nothing is there or a
    // regular file, or a symbolic link to one; `target` is then the file to replace (the
    // link's resolved target, so the link stays). False for anything else (a device, a FIFO,
    // a directory), which must be left alone.
    static bool replaceableTarget(const std::string& path, std::string* target);

    // `dir` with a trailing '/' ("" becomes "/"), ready for a file name to be appended.
    static std::string directory(std::string dir);

    // Creates `dir` and its missing parents; true when it exists afterwards.
    static bool makeDirs(const std::string& dir);
    static bool fileExists(const std::string& path);
};

}  // namespace gfx
