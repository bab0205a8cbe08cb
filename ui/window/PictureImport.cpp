/*
 * Turns the pages of a picture file into share readings. ReadPicturePages takes the whole file
 * into memory, loads the decoding module, asks it for the number of pages and then has it decode
 * one page at a time into a grey image, which ReadScan turns into a reading. The finished readings
 * go together through the choice of turns. A failure on the way leaves by exception and returns no
 * readings; what the module or the reader said in English passes through German first.
 */
#include "PictureImport.h"

#include "FaxStore.h"
#include "InputFile.h"
#include "ImageDecoding.h"

#include <array>
#include <climits>
#include <dlfcn.h>
#include <regex>
#include <stdexcept>
#include <utility>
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
        if (have >= MaxPictureBytes)
            throw std::runtime_error(path + ": Das Bild ist größer als 256 MiB");
        // The buffer starts at 64 KiB and doubles with what has been read, so 65536 bytes ask for
        // 131072 next, up to the limit.
        bytes.resize(std::min(MaxPictureBytes, std::max<std::size_t>(have * 2, 1 << 16)));
        const std::size_t got = source(bytes.data() + have, bytes.size() - have);
        // Cut back to what arrived, so that the zeros resize added never count as file content. A
        // short read just goes round again; only a read of nothing ends the loop.
        bytes.resize(have + got);
        if (got == 0)
            break;
    }
    input.Close();
    return bytes;
}

// What the module or the reader said, in the window's German: their fixed
// phrases, longest first so that none is taken for the start of another.
std::string German(std::string text)
{
    static const std::array<std::pair<const char*, const char*>, 12> phrases{{
        {"no share pattern found (the largest dark area is too small for one)",
         "kein Faxmuster gefunden (die größte dunkle Fläche ist zu klein dafür)"},
        {"no share pattern found (the largest dark area is not shaped like one)",
         "kein Faxmuster gefunden (die größte dunkle Fläche hat nicht seine Form)"},
        {"no share pattern found (no grid of diagonal blocks)",
         "kein Faxmuster gefunden (kein Raster diagonaler Blöcke)"},
        {"not a picture file (TIFF, PNG, JPEG, PBM, PGM or PPM)",
         "keine Bilddatei (TIFF, PNG, JPEG, PBM, PGM oder PPM)"},
        {"the page cannot be decoded: the file is damaged or cut short",
         "die Seite lässt sich nicht lesen: die Datei ist beschädigt oder abgeschnitten"},
        {"two share patterns found on one page", "zwei Faxmuster auf einer Seite gefunden"},
        {"the TIFF file's first page is not readable", "die erste Seite der TIFF-Datei ist nicht lesbar"},
        {"the page's pixels cannot be turned into grey", "die Bildpunkte der Seite lassen sich nicht in Grau wandeln"},
        {"the picture's header is not readable", "der Kopf des Bildes ist nicht lesbar"},
        {"the file is damaged or cut short", "die Datei ist beschädigt oder abgeschnitten"},
        {"no share pattern found", "kein Faxmuster gefunden"},
        {"the picture is empty", "das Bild ist leer"},
    }};
    static const std::regex size(
        "the page is ([0-9]+) x ([0-9]+) pixels, more than the ([0-9]+) million a page may have");
    text = std::regex_replace(text, size,
                              "die Seite hat $1 x $2 Bildpunkte, mehr als die $3 Millionen, die eine Seite haben darf");
    // Only the first phrase found is replaced. Were "the file is damaged or cut short" tried
    // before the longer phrase that ends with it, the front half of that message would stay
    // English.
    for (const auto& [english, german] : phrases)
        if (const std::size_t at = text.find(english); at != std::string::npos) {
            text.replace(at, std::string_view(english).size(), german);
            break;
        }
    // "page 3: ..." becomes "Seite 3: ...": four letters go and the blank after them stays.
    if (text.starts_with("page "))
        text.replace(0, 4, "Seite");
    return text;
}

template <typename Function> Function* Lookup(void* module, const char* name, const std::string& path)
{
    void* function = ::dlsym(module, name);
    if (!function)
        throw std::runtime_error(path + ": " + name + " fehlt");
    // dlsym matches the name alone. The signature comes from the caller's decltype, so the module
    // must be built with the same declarations.
    return reinterpret_cast<Function*>(function);
}

} // namespace

std::string ImageModuleBesideProgram()
{
    std::array<char, PATH_MAX> self;
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    // readlink adds no terminating zero and cuts a long path silently, so a completely filled
    // buffer counts as a failure too; the result is then empty.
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
    // RTLD_NOW resolves the module's functions while loading, so one with an unresolved function
    // ends here and not in the middle of a page.
    if (!handle)
        throw std::runtime_error("Bilder lesen: das Modul " + module + " fehlt");
    auto* pagesOf = Lookup<decltype(FaxkeyImagePages)>(handle, "FaxkeyImagePages", module);
    auto* pageOf = Lookup<decltype(FaxkeyImagePage)>(handle, "FaxkeyImagePage", module);
    int pages = 0;
    std::string problem;
    if (!pagesOf(bytes, MaxPagePixels, pages, problem))
        throw std::runtime_error(path + ": " + German(problem));
    // With 0, a picture of nine pages gives the first six and one of three gives three. A count
    // the caller named is not lowered but refused when the pages fall short.
    if (count == 0)
        count = std::min(pages, FaxCount);
    if (pages < count)
        throw std::runtime_error(path + ": Das Bild hat nur " + std::to_string(pages) + " Seiten");
    std::vector<ScanReading> readings;
    for (int page = 1; page <= count; ++page) {
        GreyImage image;
        // The module counts pages from 0, the messages from 1.
        if (!pageOf(bytes, page - 1, MaxPagePixels, image, problem))
            throw std::runtime_error(path + ", Seite " + std::to_string(page) + ": " + German(problem));
        try {
            readings.push_back(ReadScan(image));
        } catch (const ScanRefusal& refusal) {
            throw std::runtime_error(path + ", Seite " + std::to_string(page) + ": " + German(refusal.what()));
        }
    }
    // Pointers into the vector, taken only now that it no longer grows: another push_back could
    // move the readings and leave them dangling.
    std::vector<ScanReading*> all;
    for (ScanReading& reading : readings)
        all.push_back(&reading);
    ChooseTurnsByPlausibility(all);
    return readings;
}
