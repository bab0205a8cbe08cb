// libFuzzer target for the share reader. The first input byte picks the share
// slot and how many bytes the byte source hands out per call, so that buffer
// refills fall anywhere in the file; the remaining bytes are the file.
//
// After every input the store must be in a state the reader may leave:
// - either no error, or EInOutError 100 or 106 with exactly its message (a
//   memory source cannot fail in any other way);
// - FaxWidth <= 152 and FaxHeight <= 112;
// - of FaxPixels[share] only cells inside the file's extent were written,
//   whole rows from the top, every row when the read succeeded, none on 106;
// - no other field of the store changed;
// - reading the same bytes in one call gives the same outcome and store.
// Any violation traps.

#include "ByteSource.h"
#include "EInOutError.h"
#include "FaxStore.h"
#include "MemorySource.h"
#include "ShareReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Cells are filled with this byte before a read. A cell the reader wrote holds
// 0 or 1 afterwards, one it left alone still holds the marker; the cells are
// only ever compared as bytes, never loaded as bool.
constexpr unsigned char Marker = 0xA5;
constexpr std::int32_t FormerWidth = 77;
constexpr std::int32_t FormerHeight = 55;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Outcome {
    std::int32_t code = 0; // 0: the read succeeded
    std::string message;
};

// The messages as the user must see them, kept apart from the core's table on
// purpose so that a changed message is caught.
std::string ExpectedMessage(std::int32_t code)
{
    switch (code) {
    case 2:
        return "Datei nicht gefunden";
    case 3:
        return "Ungültiger Dateiname";
    case 4:
        return "Zu viele geöffnete Dateien";
    case 5:
        return "Dateizugriff verweigert";
    case 100:
        return "Versuch hinter dem Dateiende zu lesen";
    case 101:
        return "Zu wenig Speicherplatz";
    case 106:
        return "Ungültige numerische Eingabe";
    default:
        return "E/A-Fehler " + std::to_string(code);
    }
}

void Prefill(FaxStore& store)
{
    std::memset(static_cast<void*>(&store), Marker, sizeof store);
    store.BlockRows = 13;
    store.BlockCols = 17;
    store.FaxWidth = FormerWidth;
    store.FaxHeight = FormerHeight;
    store.RefFax = 4;
}

Outcome Read(FaxStore& store, std::string_view file, std::size_t chunk, int share)
{
    Outcome outcome;
    try {
        ReadShare(store, MemorySource(file, chunk), share);
    } catch (const EInOutError& error) {
        outcome.code = error.Code();
        outcome.message = error.what();
    }
    return outcome;
}

bool SameBytes(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

template <typename Field> bool Unchanged(const FaxStore& before, const FaxStore& after, Field FaxStore::*field)
{
    return SameBytes(&(before.*field), &(after.*field), sizeof(before.*field));
}

unsigned char CellByte(const PixelGrid& grid, int x, int y)
{
    unsigned char byte;
    std::memcpy(&byte, &grid.Cells[std::size_t(x) * MaxPixelRows + std::size_t(y)], 1);
    return byte;
}

// How many rows from the top were written. Traps unless the written cells are
// exactly those of whole rows 0 .. count-1 inside the stored width.
int WrittenRows(const PixelGrid& grid, std::int32_t width)
{
    int rows = 0;
    for (int y = 0; y < MaxPixelRows; ++y) {
        bool anyWritten = false;
        bool allWritten = true;
        for (int x = 0; x < MaxPixelCols; ++x) {
            const unsigned char byte = CellByte(grid, x, y);
            const bool written = byte != Marker;
            Check(!written || byte == 0 || byte == 1);
            Check(!written || x < width);
            anyWritten = anyWritten || written;
            if (x < width)
                allWritten = allWritten && written;
        }
        if (anyWritten) {
            Check(allWritten && y == rows);
            ++rows;
        }
    }
    return rows;
}

void CheckAfterRead(const FaxStore& before, const FaxStore& after, const Outcome& outcome, int share)
{
    Check(outcome.code == 0 || outcome.code == InOutCode::ReadBeyondEnd || outcome.code == InOutCode::InvalidNumber);
    Check(outcome.code == 0 || outcome.message == ExpectedMessage(outcome.code));
    Check(outcome.code == 0 || outcome.message == InOutMessage(outcome.code));

    Check(after.FaxWidth <= MaxPixelCols && after.FaxHeight <= MaxPixelRows);

    for (int other = 1; other <= FaxCount; ++other)
        Check(other == share || SameBytes(&before.FaxPixels[other], &after.FaxPixels[other], sizeof(PixelGrid)));
    Check(Unchanged(before, after, &FaxStore::FaxBlocks));
    Check(Unchanged(before, after, &FaxStore::DiffBlocks));
    Check(Unchanged(before, after, &FaxStore::FolieBlocks));
    Check(Unchanged(before, after, &FaxStore::FoliePixels));
    Check(Unchanged(before, after, &FaxStore::BlockRows));
    Check(Unchanged(before, after, &FaxStore::BlockCols));
    Check(Unchanged(before, after, &FaxStore::RefFax));

    // A width of 0 or less stores no cell, however many rows are read.
    const int rows = WrittenRows(after.FaxPixels[share], after.FaxWidth);
    const int fileRows = after.FaxWidth > 0 ? std::max(after.FaxHeight, 0) : 0;
    switch (outcome.code) {
    case 0:
        Check(rows == fileRows);
        break;
    case InOutCode::ReadBeyondEnd:
        Check(rows < fileRows);
        break;
    case InOutCode::InvalidNumber:
        Check(rows == 0);
        break;
    default:
        Check(false);
    }
}

struct Stores {
    FaxStore before, first, second;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto stores = std::make_unique<Stores>();

    const unsigned control = size > 0 ? data[0] : 0;
    const int share = 1 + int(control % FaxCount);
    // 1 to 255 bytes per call, or everything at once for 0.
    const std::size_t chunk = control == 0 ? std::max<std::size_t>(size, 1) : control;
    const std::string_view file(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    Prefill(stores->before);
    std::memcpy(static_cast<void*>(&stores->first), &stores->before, sizeof(FaxStore));
    const Outcome outcome = Read(stores->first, file, chunk, share);
    CheckAfterRead(stores->before, stores->first, outcome, share);

    std::memcpy(static_cast<void*>(&stores->second), &stores->before, sizeof(FaxStore));
    const Outcome whole = Read(stores->second, file, std::max<std::size_t>(file.size(), 1), share);
    Check(whole.code == outcome.code && whole.message == outcome.message);
    Check(SameBytes(&stores->first, &stores->second, sizeof(FaxStore)));
    return 0;
}
