/*
 * Turns two named calls on one host channel into opening configured addresses. The question
 * whether a call is provided and the call itself use the same lookup, so both agree.
 */
#include "DesktopLinks.h"

#include <cstring>

#include "gfx/AddressOpener.h"

const std::string& DesktopLinks::addressFor(bv::HostChannel channel, const char* name) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    if (channel != bv::HostChannel::ServerHelper) return none;
    if (std::strcmp(name, "openPlayStore") == 0) return moreGames_;
    if (std::strcmp(name, "openFeedBackDialog") == 0) return feedback_;
    return none;
}

void DesktopLinks::callVoid(bv::HostChannel channel, const char* name, const char*,
                            const bv::HostArgs&) {
    const std::string& address = addressFor(channel, name);
    if (!address.empty()) gfx::openAddress(address);
}

bool DesktopLinks::provides(bv::HostChannel channel, const char* name) {
    return !addressFor(channel, name).empty();
}
