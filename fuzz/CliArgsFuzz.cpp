// farkle-cli's argument handling: the input is the argument list, words separated by NUL
// bytes. Whatever parses is then answered by the rules, as the program would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "FuzzCheck.h"
#include "rules/FarkleAI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Starting with one empty word makes empty input a single empty argument. The bytes a, NUL,
    // NUL, b give "a", "" and "b". Reading stops once a 65th word is opened.
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size && words.size() <= 64; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back(static_cast<char>(data[i]));
    }
    CliRequest request;
    std::string error;
    if (!parseCliArgs(words, &request, &error)) {
        // A refusal must explain itself in a message of exactly one line.
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(request.faces.size() <= 6 && request.dice.size() <= 6);
    for (int face : request.faces) FUZZ_CHECK(face >= 1 && face <= 6);
    // The rules are shared by all of FarkleAI, so they are set for each accepted input before
    // anything is scored; otherwise those of an earlier input would still apply.
    FarkleAI::setRules(request.threePairs, request.straight, request.doubling);
    if (request.command == "score" || request.command == "candidates") {
        int counts[7];
        bool straight = false, threePairs = false;
        FUZZ_CHECK(FarkleAI::getFarkleScore(counts, request.faces, straight, threePairs) >= 0);
        std::vector<std::vector<int>> list;
        std::vector<int> faces = request.faces;
        enumerateScoring(&faces, &list);
    } else if (request.command == "decide") {
        FarkleAI ai;
        std::vector<int> hold;
        ai.evaluateNextMove(request.dice, &hold, request.base, request.prevFarkles,
                            request.deficit);
        // The move cannot hold more dice than were rolled.
        FUZZ_CHECK(hold.size() <= request.dice.size());
    }
    return 0;
}
