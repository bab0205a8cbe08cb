#include "Check.h"

#include "EInOutError.h"
#include "ErrorText.h"
#include "ShareLoading.h"
#include "ShareReader.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

namespace {

struct ShareSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Path;
};

bool IsBlockKind(const BlockPattern& block)
{
    for (const BlockPattern& kind : BlockKinds) {
        if (block.TopLeft == kind.TopLeft && block.TopRight == kind.TopRight && block.BottomLeft == kind.BottomLeft
            && block.BottomRight == kind.BottomRight)
            return true;
    }
    return false;
}

// A path as the one-problem-per-line output shows it: as it is, unless a
// control character (a line end above all) or a quote would break the line
// or make it ambiguous; then in single quotes, with \n, \r, \t, \\, \' and
// \xNN for the other control characters.
std::string ShownPath(const std::string& path)
{
    bool plain = true;
    for (const char c : path)
        plain = plain && static_cast<unsigned char>(c) >= ' ' && c != '\x7f' && c != '\'' && c != '\\';
    if (plain)
        return path;
    std::string shown = "'";
    for (const char c : path) {
        switch (c) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        case '\\': shown += "\\\\"; break;
        case '\'': shown += "\\'"; break;
        default:
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
                char code[5];
                std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
                shown += code;
            } else {
                shown += c;
            }
        }
    }
    return shown + "'";
}

char SubpixelChar(bool black) { return black ? '1' : '0'; }

// Reports the share's blocks that are neither kind, at the places the reader
// read them from; returns how many.
int ReportOddBlocks(const FaxStore& store, const BlockPlaces& places, int share, const std::string& path,
                    std::ostream& out)
{
    const PixelGrid& pixels = store.FaxPixels[share];
    const std::int32_t cols = store.FaxWidth / 2;
    const std::int32_t rows = store.FaxHeight / 2;
    int found = 0;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c) {
            const BlockPattern block{pixels(2 * c, 2 * r), pixels(2 * c + 1, 2 * r), pixels(2 * c, 2 * r + 1),
                                     pixels(2 * c + 1, 2 * r + 1)};
            if (IsBlockKind(block))
                continue;
            const TextPlace& place = places(c, r);
            out << path << ':' << place.Line << ':' << place.Column << ": block " << c << ',' << r
                << " is neither diagonal: " << SubpixelChar(block.TopLeft) << SubpixelChar(block.TopRight) << '/'
                << SubpixelChar(block.BottomLeft) << SubpixelChar(block.BottomRight) << '\n';
            ++found;
        }
    return found;
}

} // namespace

bool RunCheck(const Arguments& args, std::ostream& out, std::ostream& err)
{
    const std::string folder = args.FaxeFolder.empty() ? std::string(FaxeFolder) : args.FaxeFolder;
    bool clean = true;
    std::optional<ShareSize> first;
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string path = ShareFileName(share, folder);
        const std::string shown = ShownPath(path);
        // A fresh store per share, so that a file cut short shows nothing of
        // the one before.
        auto store = std::make_unique<FaxStore>();
        auto places = std::make_unique<BlockPlaces>();
        try {
            ReadShareFile(*store, path, share, places.get());
        } catch (const EInOutError& error) {
            err << shown << ": " << ErrorText(error.what()) << '\n';
            clean = false;
            continue;
        }
        if (ReportOddBlocks(*store, *places, share, shown, out) > 0)
            clean = false;

        const ShareSize size{store->FaxWidth, store->FaxHeight, shown};
        if (!first) {
            first = size;
        } else if (size.Width != first->Width || size.Height != first->Height) {
            out << shown << ": size " << size.Width << " x " << size.Height << " differs from " << first->Width
                << " x " << first->Height << " of " << first->Path << '\n';
            clean = false;
        }
    }
    return clean;
}
