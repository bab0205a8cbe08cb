/*
 * Tracks which of the six shares in a store are usable and derives the key from them on demand.
 * Loading and putting in a share set per-share flags. The key functions need all six flags set and
 * keep their result until a load, a new folder or a put-in share drops it.
 */
#include "ShareSet.h"

#include "EInOutError.h"
#include "ShareLoading.h"

#include <cassert>
#include <filesystem>

struct ShareSet::KeyResult {
    KeyEstimate Estimate;
    UnsureBlocks Unsure;
};

ShareSet::ShareSet(std::string folder)
    : folder_(std::move(folder))
    , store_(std::make_unique<FaxStore>())
{
}

ShareSet ShareSet::WithoutFolder()
{
    ShareSet set;
    set.hasFolder_ = false;
    return set;
}

// Defaulted here, where KeyResult is complete, because unique_ptr needs the full type to delete
// it.
ShareSet::ShareSet(ShareSet&&) noexcept = default;
ShareSet& ShareSet::operator=(ShareSet&&) noexcept = default;
ShareSet::~ShareSet() = default;

void ShareSet::SetFolder(std::string folder)
{
    folder_ = std::move(folder);
    hasFolder_ = true;
    // Only the records are cleared; the store keeps its old pixels, so the flags decide what
    // counts as read.
    read_ = {};
    asRead_ = {};
    fileRead_ = {};
    failure_.reset();
    key_.reset();
}

void ShareSet::Load(const std::function<void()>& redraw)
{
    read_ = {};
    asRead_ = {};
    fileRead_ = {};
    failure_.reset();
    key_.reset();
    try {
        LoadShares(
            *store_,
            [this, &redraw] {
                // Counted before the flag is set: with shares 1 and 2 read, this gives 2, the
                // index of share 3.
                const auto share = std::size_t(LoadedShares());
                read_[share] = true;
                fileRead_[share] = true;
                redraw();
            },
            folder_, &asRead_);
    } catch (const EInOutError& error) {
        failure_ = Failure{LoadedShares() + 1, error.Path(), error.Code(), error.what()};
        throw;
    }
}

void ShareSet::PutShare(int share, const PixelGrid& pixels, const BlockGrid& bits)
{
    assert(share >= 1 && share <= FaxCount);
    FaxStore& store = *store_;
    store.FaxPixels[share] = pixels;
    store.FaxBlocks[share] = bits;
    store.FaxWidth = MaxPixelCols, store.FaxHeight = MaxPixelRows;
    store.BlockCols = MaxBlockCols, store.BlockRows = MaxBlockRows;
    // fileRead_ stays untouched, since these pixels did not come from the file.
    read_[std::size_t(share - 1)] = true;
    key_.reset();
}

const FileAsRead* ShareSet::ShareAsRead(int share) const
{
    if (share < 1 || share > FaxCount || !fileRead_[std::size_t(share - 1)])
        return nullptr;
    return &asRead_[std::size_t(share - 1)];
}

int ShareSet::LoadedShares() const
{
    int count = 0;
    // Stops at the first gap: with shares 1, 2 and 4 read, the count is 2.
    while (count < FaxCount && read_[std::size_t(count)])
        ++count;
    return count;
}

bool ShareSet::FoilExists(int reference) const
{
    // With an error code passed, a failed lookup yields false instead of throwing.
    std::error_code error;
    return hasFolder_ && reference >= 1 && reference <= FaxCount &&
           std::filesystem::is_regular_file(FoilFile(reference), error);
}

const KeyEstimate& ShareSet::Key() const
{
    assert(AllLoaded());
    if (!key_) {
        auto result = std::make_unique<KeyResult>();
        result->Estimate = EstimateKey(*store_);
        result->Unsure = FindUnsureBlocks(result->Estimate, store_->FaxBlocks, store_->BlockCols, store_->BlockRows);
        // Stored only once both parts are done, so an exception leaves no half result.
        key_ = std::move(result);
    }
    return key_->Estimate;
}

const UnsureBlocks& ShareSet::KeyUnsure() const
{
    // Called for its effect: it fills key_ if empty.
    Key();
    return key_->Unsure;
}

void MarkSharesAsRead(const ShareSet& shares, std::vector<RunFile>& files)
{
    for (RunFile& file : files)
        for (int share = 1; share <= FaxCount && file.Use == FileUse::Read; ++share)
            if (file.Path == shares.ShareFile(share) && shares.ShareAsRead(share))
                file.AsRead = shares.ShareAsRead(share);
}
