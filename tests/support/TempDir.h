#pragma once
// A fresh directory for one test: made under $TMPDIR (else /tmp) when the object is made,
// removed with everything in it when the object goes. The one way the tests make a temporary
// directory.

#include <string>
#include <vector>

namespace test {

class TempDir {
  public:
    enum Where {
        OnDisk,
        // Memory-backed (/dev/shm) when there is one, for tests that measure something other
        // than the disk.
        InMemory,
    };
    // `name` starts the directory's name ("settings-test" gives /tmp/settings-test-AbC123/), so
    // what a crashed test leaves behind says whose it is.
    explicit TempDir(const std::string& name = "farkle-test", Where where = OnDisk);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory with a trailing '/'; "" when it could not be made (ok() is false).
    const std::string& path() const { return path_; }
    bool ok() const { return !path_.empty(); }
    // The directory without the trailing '/'.
    std::string pathWithoutSlash() const { return path_.substr(0, path_.size() - (ok() ? 1 : 0)); }
    // path() + `relative`.
    std::string file(const std::string& relative) const { return path_ + relative; }
    // The names directly inside it, sorted.
    std::vector<std::string> entries() const;

  private:
    std::string path_;
};

}  // namespace test
