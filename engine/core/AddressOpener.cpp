/*
 * Passes a non-empty address to the process-wide opener and returns its answer; without an opener
 * it logs the address and returns false.
 */
#include "gfx/AddressOpener.h"

#include "gfx/Log.h"

namespace gfx {

namespace {
AddressOpener& installed() {
    static AddressOpener opener;
    return opener;
}
}  // namespace

bool openAddress(const std::string& address) {
    if (address.empty()) return false;
    if (installed()) return installed()(address);
    log("open %s (no opener here)", address.c_str());
    return false;
}

void setAddressOpener(AddressOpener opener) {
    installed() = std::move(opener);
}

}  // namespace gfx
