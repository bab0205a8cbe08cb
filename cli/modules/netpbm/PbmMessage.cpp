#include "PbmMessage.h"

#include <libintl.h>

#include <netpbm/pam.h>
#include <netpbm/pbm.h>

#include <array>
#include <csetjmp>

namespace {

void IgnoreMessage(const char*)
{
}

// faxkey's catalogue, looked up as Translation.h does; the module has that
// header's folder but not the one of what it includes.
const char* Tr(const char* english)
{
    return dgettext("faxkey", english);
}

// Why a file that netpbm knows is no bitmap cannot be a message; nullptr for
// a bitmap.
const char* NotABitmap(int magic)
{
    switch (magic) {
    case PBM_FORMAT:
    case RPBM_FORMAT:
        return nullptr;
    case PGM_FORMAT:
    case RPGM_FORMAT:
        return Tr("it is a grey map (PGM), not a bitmap (PBM)");
    case PPM_FORMAT:
    case RPPM_FORMAT:
        return Tr("it is a colour picture (PPM), not a bitmap (PBM)");
    case PAM_FORMAT:
        return Tr("it is a PAM picture, not a bitmap (PBM)");
    default:
        return Tr("it does not begin as a bitmap (PBM) does, with P1 or P4");
    }
}

// netpbm reports a broken file by a long jump back to `jump`, so nothing
// with a destructor may live here: the row is a fixed array, the result is
// written through the caller's picture. Returns false when netpbm gave up.
bool ReadPbm(std::FILE* file, MessagePicture& picture)
{
    std::jmp_buf jump;
    std::jmp_buf* previous = nullptr;
    pm_setusererrormsgfn(IgnoreMessage);
    pm_setjmpbufsave(&jump, &previous);
    if (setjmp(jump) != 0) {
        pm_setjmpbuf(previous);
        pm_setusererrormsgfn(nullptr);
        return false;
    }
    // netpbm's own word on another kind of picture goes to its message
    // function only, so the kind is told here from the magic number.
    // The file is a regular one (message files are opened as shares are),
    // so it can be read again from its start.
    if (const char* const notABitmap = NotABitmap(pm_readmagicnumber(file))) {
        picture.Problem = notABitmap;
        pm_setjmpbuf(previous);
        pm_setusererrormsgfn(nullptr);
        return true;
    }
    std::rewind(file);
    int cols = 0;
    int rows = 0;
    int format = 0;
    pbm_readpbminit(file, &cols, &rows, &format);
    picture.Width = std::uint32_t(cols);
    picture.Height = std::uint32_t(rows);
    if (cols <= MaxBlockCols && rows <= MaxBlockRows) {
        std::array<bit, MaxBlockCols> row{};
        for (int y = 0; y < rows; ++y) {
            pbm_readpbmrow(file, row.data(), cols, format);
            for (int x = 0; x < cols; ++x)
                picture.Black(x, y) = row[std::size_t(x)] == PBM_BLACK;
        }
    }
    pm_setjmpbuf(previous);
    pm_setusererrormsgfn(nullptr);
    return true;
}

} // namespace

void FaxkeyReadPbmPicture(std::FILE* file, MessagePicture& picture)
{
    if (!ReadPbm(file, picture))
        picture.Problem = Tr("netpbm cannot read it as a bitmap");
}
