/*
 * Runs a shell command, reading standard output through a pipe and standard error afterwards from
 * a temporary file, so the program cannot stall on an unread error pipe.
 */
#include "ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>

#include "TempDir.h"

namespace test {

ProgramRun runProgram(const std::string& command, Streams streams) {
    TempDir dir("program-run");
    const std::string errName = dir.file("stderr");
    ProgramRun r{-1, "", ""};
    const std::string errTo = streams == Streams::Together ? "&1" : "'" + errName + "'";
    FILE* p = popen((command + " 2>" + errTo).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With Streams::Together no such file was made, so the open fails and `err` stays empty.
    if (FILE* e = fopen(errName.c_str(), "r")) {
        while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
        fclose(e);
    }
    return r;
}

}  // namespace test
