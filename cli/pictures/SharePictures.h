#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"
#include "PngFile.h"

// Pictures of a share set's subpixels and blocks, drawn at the sizes of
// PictureDrawing.h and clamped to the store's grids.

// width x height subpixels of `pixels`, black where true.
PngPicture SubpixelPicture(const PixelGrid& pixels, int width, int height);

// The same at the size of the store's shares.
PngPicture SubpixelPicture(const FaxStore& store, const PixelGrid& pixels);

// The store's blocks of `blocks`, black where true.
PngPicture BlockPicture(const FaxStore& store, const BlockGrid& blocks);

// `foil` laid on share `share` of the store in `mode`, by the function the
// printed pages lay it with, so a picture and a page of it show the same.
PngPicture OverlayPicture(const FaxStore& store, int share, const PixelGrid& foil, OverlayMode mode);
