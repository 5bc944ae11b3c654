#pragma once
// Opening an address (a web page, a mail address) outside the program, in the desktop's
// standard opener.
//
// Contract: openAddress hands `address` to the installed opener and returns whether it took
// it. The desktop driver installs the system's opener; elsewhere (headless runs, tests, the
// embedded host) the default opener only logs the address, so that a script never starts a
// browser. Main thread only.

#include <functional>
#include <string>

namespace gfx {

using AddressOpener = std::function<bool(const std::string& address)>;

bool openAddress(const std::string& address);
// Installs `opener`; an empty one restores the default.
void setAddressOpener(AddressOpener opener);

}  // namespace gfx
