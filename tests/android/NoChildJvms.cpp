// The renderer programs start no child JVMs: the harness's child modes all fail here.
#include <string>

#include "JvmSupport.h"

namespace jvmtest {
int runChildMode(const std::string&) {
    return 4;
}
}  // namespace jvmtest
