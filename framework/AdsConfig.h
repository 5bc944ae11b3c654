#pragma once

#include <string>

namespace bv {

// The advertising network's application key: 32 lowercase hexadecimal
// characters. Taken from the FARKLE_ADS_KEY environment variable, else from
// the build's FARKLE_ADS_KEY setting, else the development key. A value that
// is not a valid key is logged and replaced by the development key.
extern const char* const kDevelopmentAdsKey;

// The build's FARKLE_ADS_KEY setting, "" when the build sets none.
const char* builtInAdsApplicationKey();

bool isValidAdsApplicationKey(const std::string& key);

// Reads the setting now.
std::string readAdsApplicationKey();

// The key read at the first call (during launch), the same afterwards.
const std::string& adsApplicationKey();

}  // namespace bv
