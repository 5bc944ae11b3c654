/*
 * Runs a shell command to its end, reading standard output through a pipe and standard error
 * through a temporary file, since popen carries only one stream.
 */
#include "ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace test {

ProgramRun runProgram(const std::string& command) {
    char errName[] = "/tmp/program-err-XXXXXX";
    close(mkstemp(errName));
    ProgramRun r{-1, "", ""};
    FILE* p = popen((command + " 2>" + errName).c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // The pipe is read to its end first, so a program with much output cannot stall on a full
    // pipe.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    FILE* e = fopen(errName, "r");
    while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
    fclose(e);
    remove(errName);
    return r;
}

}  // namespace test
