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
    loaded_ = 0;
    failure_.reset();
    key_.reset();
}

void ShareSet::Load(const std::function<void()>& redraw)
{
    loaded_ = 0;
    failure_.reset();
    key_.reset();
    try {
        LoadShares(
            *store_,
            [this, &redraw] {
                ++loaded_;
                redraw();
            },
            folder_);
    } catch (const EInOutError& error) {
        failure_ = Failure{loaded_ + 1, error.Path(), error.Code(), error.what()};
        throw;
    }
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
