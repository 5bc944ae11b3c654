/*
 * Helpers for a command-line program, from reading its arguments to its exit status. The parsers
 * return false and fill the caller's error string, which usageError can then print for an exit
 * status of 2. Messages pass through oneLine, since they may quote raw arguments. With SIGPIPE
 * ignored, a failed write shows up in finishOutput, which belongs after the last print.
 */
#include "ToolArgs.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string oneLine(std::string message) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative,
    // count as below 0x20 and turn into '?'.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return message;
}

bool takeFlag(std::vector<std::string>* words, const std::string& flag) {
    const size_t before = words->size();
    words->erase(std::remove(words->begin(), words->end(), flag), words->end());
    return words->size() != before;
}

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

int usageError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: %s (try --help)\n", program, oneLine(message).c_str());
    return 2;
}

int finishOutput(const char* program, int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Saved before fprintf, which may change errno.
        const int err = errno;
        std::fprintf(stderr, "%s: cannot write the output: %s\n", program,
                     std::strerror(err ? err : EIO));
        return 1;
    }
    return status;
}

bool parseRangedNumber(const std::string& option, const std::string& text, long low, long high,
                       long* out, std::string* error) {
    // strtol would also take leading white space and a plus sign.
    const bool plain = !text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long n = plain ? std::strtol(text.c_str(), &end, 10) : 0;
    // The end check refuses "12x", which stops at 'x', and a lone "-", where nothing is converted
    // and end stays at the start.
    if (!plain || *end != '\0' || errno == ERANGE) {
        *error = oneLine("not a number for " + option + ": '" + text + "'");
        return false;
    }
    if (n < low || n > high) {
        *error = oneLine(option + " must be " + std::to_string(low) + " to " +
                         std::to_string(high) + ": " + text);
        return false;
    }
    *out = n;
    return true;
}

bool takeRangedNumber(const std::vector<std::string>& words, size_t* i, long low, long high,
                      long* out, std::string* error) {
    const std::string& option = words[*i];
    if (*i + 1 >= words.size() || words[*i + 1].empty()) {
        *error = oneLine("missing value for " + option);
        return false;
    }
    // The option reference is already bound to the name, so errors still name it after the step.
    ++*i;
    return parseRangedNumber(option, words[*i], low, high, out, error);
}
