/*
 * Writes an output's new content, first without a name and then, where asked, under a temporary
 * one. UnderTemporaryName takes over the unnamed file and needs the same path, bytes and place
 * again, as it may have to write everything anew.
 */
#include "NewContent.h"

#include <optional>
#include <sys/types.h>
#include <utility>

namespace {

std::optional<mode_t> ModeFor(const OutputPlace& place)
{
    if (place.Kind == PlaceKind::Regular)
        return place.Mode;
    return std::nullopt;
}

FileOwner OwnerFor(const OutputPlace& place)
{
    if (place.Kind == PlaceKind::Regular)
        return {place.Owner, place.Group};
    return {};
}

} // namespace

TemporaryFile WriteUnnamedContent(const std::string& path, std::string_view bytes, const OutputPlace& place)
{
    return TemporaryFile::WriteUnnamed(path, bytes, ModeFor(place), OwnerFor(place));
}

TemporaryFile UnderTemporaryName(TemporaryFile&& unnamed, const std::string& path, std::string_view bytes,
                                 const OutputPlace& place)
{
    // Any answer but Named, a taken name included, leads to the second write below.
    if (unnamed.LinkAtTemporaryName() == TemporaryFile::Naming::Named)
        return std::move(unnamed);
    {
        // Closed before the content is written again: one file open at a
        // time, also where descriptors run short.
        const TemporaryFile unnameable(std::move(unnamed));
    }
    return TemporaryFile::WriteNamed(path, bytes, ModeFor(place), OwnerFor(place));
}
