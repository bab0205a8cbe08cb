// Built into every module (Module.h): faxkey loads a module only when it
// names itself as the module faxkey asked for, of faxkey's own version, so
// that a module of another build, another module under its name or another
// program's library is refused instead of being called.

#include "FaxeVersion.h"

#include <string>

extern "C" [[gnu::visibility("default")]] const char* FaxkeyModuleVersion()
{
    static const std::string stamp = std::string(FAXKEY_MODULE_NAME " ") + FaxeVersion;
    return stamp.c_str();
}
