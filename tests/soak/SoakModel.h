#pragma once

// WindowModel, which accounts for the views, the share grids and the
// difference maps, extended by what "Folie erstellen" leaves behind: the foil
// grids in the store and the foil files on disk.

#include "WindowModel.h"

#include <map>

// A foil file as the model expects to read it back: a plain bitmap file like
// the shares.
using FoilFile = ShareFileContent;

struct SoakModel {
    WindowModel Window;
    BlockGrid FolieBlocks{};
    PixelGrid FoliePixels{};
    std::map<int, FoilFile> Foils;

    // "Folie erstellen" builds the foil of the current reference before it
    // opens the file, so the store holds it whether or not the file is written.
    void BuildFoil() { Window.DrawFolie(FolieBlocks, FoliePixels); }

    // The file of the current reference now holds the foil just built; the
    // files of other references stay as they were.
    void FoilWritten() { Foils[Window.Ref] = FoilFile{FoliePixels, Window.Width, Window.Height}; }
};
