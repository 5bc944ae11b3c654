// The games file's reader and the replay check: any text is read or refused with an error, and
// every game read writes back to text that reads as the same games; replaying any of them
// answers, true or with an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "match/GameRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<GameRecord> games;
    std::string error;
    if (!parseGameRecords(text, &games, &error)) FUZZ_CHECK(!error.empty());
    for (const GameRecord& game : games) {
        std::string why;
        if (!checkGameRecord(game, &why)) FUZZ_CHECK(!why.empty());
    }
    std::vector<GameRecord> again;
    FUZZ_CHECK(parseGameRecords(formatGameRecords(games), &again, &error));
    FUZZ_CHECK(again.size() == games.size());
    FUZZ_CHECK(formatGameRecords(again) == formatGameRecords(games));
    return 0;
}
