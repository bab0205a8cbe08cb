#include "Module.h"

#include "FaxeVersion.h"
#include "Quoting.h"
#include "Translation.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ModuleFileName(const std::string& module)
{
    return "faxkey-" + module + ".so";
}

[[noreturn]] void Refuse(const std::string& fileName, const std::string& why)
{
    throw std::runtime_error(std::string(Tr("the module ")) + fileName + Tr(" could not be loaded: ") + why);
}

// faxkey's own path, asked of the kernel once per run, not taken from argv[0]
// or the PATH.
const std::string& OwnPath()
{
    static const std::string path = [] {
        std::array<char, PATH_MAX> self;
        const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
        if (length <= 0 || std::size_t(length) == self.size())
            return std::string();
        return std::string(self.data(), std::size_t(length));
    }();
    return path;
}

// The module's file in ../lib/faxe/modules from faxkey's folder.
std::string ModulePath(const std::string& fileName)
{
    const std::string& self = OwnPath();
    if (self.empty())
        throw std::runtime_error(std::string(Tr("the module ")) + fileName +
                                 Tr(" could not be found: faxkey's own folder is unknown"));
    return self.substr(0, self.rfind('/') + 1) + "../" FAXKEY_MODULE_DIR "/" + fileName;
}

// Up to `size` bytes of the file `fd` from `offset`; fewer at its end.
std::string ReadAt(int fd, off_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size - got, offset + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

// The ELF header of the running faxkey: a module must be of its kind.
const ElfW(Ehdr) * OwnHeader()
{
    static const std::string header = [] {
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::string();
        std::string bytes = ReadAt(fd, 0, sizeof(ElfW(Ehdr)));
        ::close(fd);
        return bytes;
    }();
    return header.size() == sizeof(ElfW(Ehdr)) ? reinterpret_cast<const ElfW(Ehdr)*>(header.data()) : nullptr;
}

bool Covers(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t count, std::uint64_t each)
{
    return offset <= fileSize && count <= (fileSize - offset) / (each == 0 ? 1 : each);
}

// Why the file at `path` is no module that can be loaded safely, or nothing.
std::string Damage(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info { };
    std::string why;
    const std::string head =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ReadAt(fd, 0, sizeof(ElfW(Ehdr))) : std::string();
    const auto size = std::uint64_t(info.st_size);
    const ElfW(Ehdr)* own = OwnHeader();
    const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(head.data());
    if (!S_ISREG(info.st_mode)) {
        why = Tr("it is not a regular file");
    } else if (head.size() < sizeof(ElfW(Ehdr)) || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) {
        why = Tr("it is not a shared library (cut short or damaged)");
    } else if (!own || header->e_ident[EI_CLASS] != own->e_ident[EI_CLASS] ||
               header->e_ident[EI_DATA] != own->e_ident[EI_DATA] || header->e_machine != own->e_machine ||
               header->e_type != ET_DYN || header->e_phentsize != sizeof(ElfW(Phdr))) {
        why = Tr("it is a library for another kind of machine");
    } else if (!Covers(size, header->e_phoff, header->e_phnum, sizeof(ElfW(Phdr))) ||
               (header->e_shnum != 0 && !Covers(size, header->e_shoff, header->e_shnum, header->e_shentsize))) {
        why = Tr("it is cut short");
    } else {
        // Every part the loader maps must lie inside the file.
        const std::string table = ReadAt(fd, off_t(header->e_phoff), std::size_t(header->e_phnum) * sizeof(ElfW(Phdr)));
        for (std::size_t i = 0; why.empty() && i < header->e_phnum; ++i) {
            ElfW(Phdr) segment;
            std::memcpy(&segment, table.data() + i * sizeof segment, sizeof segment);
            if (segment.p_type == PT_LOAD && !Covers(size, segment.p_offset, segment.p_filesz, 1))
                why = Tr("it is cut short");
        }
    }
    ::close(fd);
    return why;
}

// The loaded module `module`, checked; loaded once per run.
void* ModuleHandle(const std::string& module)
{
    static std::map<std::string, void*> loaded;
    if (const auto found = loaded.find(module); found != loaded.end())
        return found->second;
    const std::string fileName = ModuleFileName(module);
    const std::string path = ModulePath(fileName);
    if (const std::string why = Damage(path); !why.empty())
        Refuse(fileName, why);
    void* const handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        Refuse(fileName, ::dlerror());
    const auto version = reinterpret_cast<ModuleVersionFunction*>(::dlsym(handle, ModuleVersionSymbol));
    if (!version)
        Refuse(fileName, Tr("it is not one of faxkey's modules"));
    // "png 1.2.0": which module it is, of which faxkey.
    if (std::string(version()) != module + " " + FaxeVersion)
        Refuse(fileName, std::string(Tr("it names itself ")) + Quoted(version()) + Tr(", not ") +
                             Quoted(module + " " + FaxeVersion));
    return loaded[module] = handle;
}

} // namespace

void LoadModules(std::initializer_list<const char*> modules)
{
    for (const char* module : modules)
        ModuleHandle(module);
}

void* ModuleFunction(const std::string& module, const char* name)
{
    void* const function = ::dlsym(ModuleHandle(module), name);
    if (!function)
        throw std::runtime_error(std::string(Tr("the module ")) + ModuleFileName(module) + Tr(" lacks ") + name);
    return function;
}
