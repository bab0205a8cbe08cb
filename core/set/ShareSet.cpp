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

ShareSet::ShareSet(ShareSet&&) noexcept = default;
ShareSet& ShareSet::operator=(ShareSet&&) noexcept = default;
ShareSet::~ShareSet() = default;

void ShareSet::SetFolder(std::string folder)
{
    folder_ = std::move(folder);
    hasFolder_ = true;
    read_ = {};
    failure_.reset();
    key_.reset();
}

void ShareSet::Load(const std::function<void()>& redraw)
{
    read_ = {};
    failure_.reset();
    key_.reset();
    try {
        LoadShares(
            *store_,
            [this, &redraw] {
                read_[std::size_t(LoadedShares())] = true;
                redraw();
            },
            folder_);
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
    read_[std::size_t(share - 1)] = true;
    key_.reset();
}

int ShareSet::LoadedShares() const
{
    int count = 0;
    while (count < FaxCount && read_[std::size_t(count)])
        ++count;
    return count;
}

bool ShareSet::FoilExists(int reference) const
{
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
        key_ = std::move(result);
    }
    return key_->Estimate;
}

const UnsureBlocks& ShareSet::KeyUnsure() const
{
    Key();
    return key_->Unsure;
}
