#include "Module.h"

#include <array>
#include <climits>
#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The module's file in ../lib/faxe/modules from faxkey's folder. Where faxkey
// lies is asked of the kernel, not taken from argv[0] or the PATH.
std::string ModulePath(const std::string& fileName)
{
    std::array<char, PATH_MAX> self;
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || std::size_t(length) == self.size())
        throw std::runtime_error("the module " + fileName + " could not be found: faxkey's own folder is unknown");
    std::string path(self.data(), std::size_t(length));
    path.erase(path.rfind('/') + 1);
    return path + "../" FAXKEY_MODULE_DIR "/" + fileName;
}

} // namespace

void* ModuleFunction(const std::string& module, const char* name)
{
    const std::string fileName = "faxkey-" + module + ".so";
    // A module already loaded is found again by its path, without a file
    // being opened; it stays loaded until faxkey ends.
    void* const handle = ::dlopen(ModulePath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error("the module " + fileName + " could not be loaded: " + ::dlerror());
    void* const function = ::dlsym(handle, name);
    if (!function)
        throw std::runtime_error("the module " + fileName + " lacks " + name);
    return function;
}
