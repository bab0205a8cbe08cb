/*
 * Turns a scanned picture file into one ScanReading per page, decoding through a module loaded at
 * run time. ReadPicturePages holds the whole file in memory, asks the module for the page count,
 * decodes and reads page after page, and finally hands the readings together to
 * ChooseTurnsByPlausibility. Its own refusals are std::runtime_error with a German text naming the
 * file, page or module.
 */
#include "PictureImport.h"

#include "FaxStore.h"
#include "InputFile.h"
#include "image/ImageDecoding.h"

#include <array>
#include <climits>
#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// As faxkey: the file whole in memory, the page sizes checked in their
// headers before any page is decoded.
constexpr std::size_t MaxPictureBytes = std::size_t(256) << 20;
constexpr std::size_t MaxPagePixels = 64'000'000;

std::string Bytes(const std::string& path)
{
    InputFile input(path);
    ByteSource source = input.Source();
    std::string bytes;
    for (;;) {
        const std::size_t have = bytes.size();
        // Tested before growing, so the new size stays above `have` and the read length is at
        // least 1; a read of length 0 would look like the end. The buffer starts at 65536 bytes
        // and doubles: 65536 held grows to 131072.
        if (have >= MaxPictureBytes)
            throw std::runtime_error(path + ": Das Bild ist größer als 256 MiB");
        bytes.resize(std::min(MaxPictureBytes, std::max<std::size_t>(have * 2, 1 << 16)));
        const std::size_t got = source(bytes.data() + have, bytes.size() - have);
        bytes.resize(have + got);
        if (got == 0)
            break;
    }
    input.Close();
    return bytes;
}

// dlsym matches the name alone, so the type must come from the declaration the module was built
// with, hence decltype at the calls.
template <typename Function> Function* Lookup(void* module, const char* name, const std::string& path)
{
    void* function = ::dlsym(module, name);
    if (!function)
        throw std::runtime_error(path + ": " + name + " fehlt");
    return reinterpret_cast<Function*>(function);
}

} // namespace

std::string ImageModuleBesideProgram()
{
    std::array<char, PATH_MAX> self;
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    // readlink adds no terminator and cuts silently, so a full buffer counts as failure.
    if (length <= 0 || std::size_t(length) == self.size())
        return {};
    std::string path(self.data(), std::size_t(length));
    path.erase(path.rfind('/') + 1);
    return path + "../" FAXKEY_MODULE_DIR "/faxkey-image.so";
}

std::vector<ScanReading> ReadPicturePages(const std::string& path, int count, const std::string& module)
{
    const std::string bytes = Bytes(path);
    // Loaded once and kept until the program ends, as faxkey keeps it.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error("Bilder lesen: das Modul " + module + " fehlt");
    auto* pagesOf = Lookup<decltype(FaxkeyImagePages)>(handle, "FaxkeyImagePages", module);
    auto* pageOf = Lookup<decltype(FaxkeyImagePage)>(handle, "FaxkeyImagePage", module);
    int pages = 0;
    std::string problem;
    if (!pagesOf(bytes, MaxPagePixels, pages, problem))
        throw std::runtime_error(path + ": " + problem);
    // A count of 0 takes the pages there are, up to FaxCount.
    if (count == 0)
        count = std::min(pages, FaxCount);
    if (pages < count)
        throw std::runtime_error(path + ": Das Bild hat nur " + std::to_string(pages) + " Seiten");
    std::vector<ScanReading> readings;
    for (int page = 1; page <= count; ++page) {
        GreyImage image;
        // The module counts pages from 0, the messages from 1.
        if (!pageOf(bytes, page - 1, MaxPagePixels, image, problem))
            throw std::runtime_error(path + ", Seite " + std::to_string(page) + ": " + problem);
        try {
            readings.push_back(ReadScan(image));
        } catch (const ScanRefusal& refusal) {
            throw std::runtime_error(path + ", Seite " + std::to_string(page) + ": " + refusal.what());
        }
    }
    // Pointers are taken only now: push_back may move the readings while the vector grows.
    std::vector<ScanReading*> all;
    for (ScanReading& reading : readings)
        all.push_back(&reading);
    ChooseTurnsByPlausibility(all);
    return readings;
}
