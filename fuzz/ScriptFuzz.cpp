// The headless script parser: every line is a command within its bounds, a blank or comment
// line, or an error with a message. Nothing is run, so no file is written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/headless/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        gfx::ScriptCommand c;
        std::string error;
        if (gfx::parseScriptLine(text.substr(pos, eol - pos), &c, &error)) {
            if (c.kind == gfx::ScriptCommand::Wait)
                FUZZ_CHECK(c.numbers[0] >= 0 && c.numbers[0] <= 3600);
            if (c.kind == gfx::ScriptCommand::Drag)
                FUZZ_CHECK(c.numbers[4] >= 0 && c.numbers[4] <= 3600);
            if (c.kind >= gfx::ScriptCommand::Text) FUZZ_CHECK(!c.text.empty());
        } else {
            FUZZ_CHECK(!error.empty());
        }
        pos = eol + 1;
    }
    return 0;
}
