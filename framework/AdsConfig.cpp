/*
 * Settles which advertising key the program runs with: a candidate is picked by source, checked
 * for form, and replaced by the development key when it is missing or malformed.
 */
#include "framework/AdsConfig.h"

#include <cstdlib>

#include "gfx/Log.h"

#ifndef FARKLE_BUILD_ADS_KEY
#define FARKLE_BUILD_ADS_KEY ""
#endif

namespace bv {

const char* const kDevelopmentAdsKey = "0123456789abcdef0123456789abcdef";

const char* builtInAdsApplicationKey() {
    return FARKLE_BUILD_ADS_KEY;
}

bool isValidAdsApplicationKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key) {
        // Uppercase digits fail too: a key with "AB" in it is refused, and nothing here lowercases
        // it.
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

std::string readAdsApplicationKey() {
    const char* fromEnvironment = std::getenv("FARKLE_ADS_KEY");
    std::string key;
    const char* origin;
    // A variable set to an empty string counts as unset, so the build's value still gets its turn.
    if (fromEnvironment && *fromEnvironment) {
        key = fromEnvironment;
        origin = "environment";
    } else {
        key = builtInAdsApplicationKey();
        origin = "build";
    }
    // No setting at all is an ordinary case and falls back without a warning.
    if (key.empty()) return kDevelopmentAdsKey;
    if (!isValidAdsApplicationKey(key)) {
        // The value itself is not logged.
        gfx::warn(
            "ads: the %s FARKLE_ADS_KEY is not 32 lowercase hexadecimal characters; "
            "using the development key",
            origin);
        return kDevelopmentAdsKey;
    }
    return key;
}

const std::string& adsApplicationKey() {
    static const std::string key = readAdsApplicationKey();
    return key;
}

}  // namespace bv
