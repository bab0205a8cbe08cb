#include "PictureFile.h"

#include "EInOutError.h"
#include "ImageDecoding.h"
#include "InputFile.h"
#include "Module.h"
#include "Quoting.h"
#include "Translation.h"

#include <stdexcept>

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
        throw std::runtime_error(ShownPath(path) + ": " + problem);
    return file;
}

GreyImage DecodePage(const PictureFile& file, int page)
{
    GreyImage image;
    std::string problem;
    if (!ModuleFunctionOf<decltype(FaxkeyImagePage)>("image", "FaxkeyImagePage")(file.Bytes, page - 1, MaxPagePixels,
                                                                                 image, problem))
        throw std::runtime_error(Fill(Tr("{1}: page {2}: {3}"), {ShownPath(file.Path), std::to_string(page), problem}));
    return image;
}
