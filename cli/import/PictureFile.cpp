#include "PictureFile.h"

#include "EInOutError.h"
#include "ImageDecoding.h"
#include "InputFile.h"
#include "Module.h"
#include "Quoting.h"
#include "Translation.h"

#include <array>
#include <regex>
#include <stdexcept>

namespace {

// The fixed phrases of the module and the reader, longest first so that a
// phrase is never taken for the start of a longer one.
constexpr std::array<const char*, 13> Phrases{
    TrLater("no share pattern found (the largest dark area is too small for one)"),
    TrLater("no share pattern found (the largest dark area is not shaped like one)"),
    TrLater("no share pattern found (no grid of diagonal blocks)"),
    TrLater("not a picture file (TIFF, PNG, JPEG, PBM, PGM or PPM)"),
    TrLater("the page cannot be decoded: the file is damaged or cut short"),
    TrLater("two share patterns found on one page"),
    TrLater("the TIFF file's first page is not readable"),
    TrLater("the page's pixels cannot be turned into grey"),
    TrLater("the picture's header is not readable"),
    TrLater("the file is damaged or cut short"),
    TrLater("no share pattern found"),
    TrLater("the picture is empty"),
    TrLater("page"),
};

} // namespace

std::string PictureProblemText(const std::string& english)
{
    static const std::regex size(
        "the page is ([0-9]+) x ([0-9]+) pixels, more than the ([0-9]+) million a page may have");
    std::smatch match;
    std::string text = english;
    if (std::regex_search(text, match, size))
        text = match.prefix().str() +
               Fill(Tr("the page is {1} x {2} pixels, more than the {3} million a page may have"),
                    {match[1].str(), match[2].str(), match[3].str()}) +
               match.suffix().str();
    else
        for (const char* phrase : Phrases)
            if (const std::size_t at = text.find(phrase); at != std::string::npos) {
                text.replace(at, std::string_view(phrase).size(), Tr(phrase));
                break;
            }
    // "page N: ..." before the phrase.
    if (text.starts_with("page "))
        text.replace(0, 4, Tr("page"));
    return text;
}

PictureFile OpenPictureFile(const std::string& path)
{
    PictureFile file;
    file.Path = path;
    InputFile input(path);
    ByteSource source = input.Source();
    for (;;) {
        const std::size_t have = file.Bytes.size();
        if (have >= MaxPictureBytes)
            throw std::runtime_error(
                Fill(Tr("{1}: the file is larger than {2} MiB, more than a picture of a page needs"),
                     {ShownPath(path), std::to_string(MaxPictureBytes >> 20)}));
        file.Bytes.resize(std::min(MaxPictureBytes, std::max<std::size_t>(have * 2, 1 << 16)));
        const std::size_t got = source(file.Bytes.data() + have, file.Bytes.size() - have);
        file.Bytes.resize(have + got);
        if (got == 0)
            break;
    }
    input.Close();
    std::string problem;
    if (!ModuleFunctionOf<decltype(FaxkeyImagePages)>("image", "FaxkeyImagePages")(file.Bytes, MaxPagePixels,
                                                                                   file.Pages, problem))
        throw std::runtime_error(ShownPath(path) + ": " + PictureProblemText(problem));
    return file;
}

GreyImage DecodePage(const PictureFile& file, int page)
{
    GreyImage image;
    std::string problem;
    if (!ModuleFunctionOf<decltype(FaxkeyImagePage)>("image", "FaxkeyImagePage")(file.Bytes, page - 1, MaxPagePixels,
                                                                                 image, problem))
        throw std::runtime_error(
            Fill(Tr("{1}: page {2}: {3}"), {ShownPath(file.Path), std::to_string(page), PictureProblemText(problem)}));
    return image;
}
