#pragma once

#include "Arguments.h"
#include "FaxStore.h"

#include "RunFiles.h"

#include <iosfwd>
#include <string>
#include <vector>

// Makes the foil for one reference on the store the way the window's
// commands do after the reference is chosen: "Differenzen", "Und Vkn (alle)"
// and "Folie erstellen", writing the foil file into `folder`. Returns how many
// blocks the foil flips against the reference share.
int MakeFolie(FaxStore& store, int reference, const std::string& folder);

// The analyse command on the share set in `folder`: loads the shares, makes
// the foil for each reference asked for, prints "<foil> <flipped blocks>" per
// reference to `out` and writes the pictures when asked. The foil is named by
// its file name, or by its path when `withFolder` is set, as in a batch of
// several sets. File failures raise EInOutError.
void RunAnalyse(const Arguments& args, const std::string& folder, bool withFolder, std::ostream& out);

// The folder each share set of the run is read from, in order.
std::vector<std::string> AnalysedFolders(const Arguments& args);

// Every file the analyse command will read and write: the shares of every
// set, the foils, the pictures and the PDF.
std::vector<RunFile> AnalyseFiles(const Arguments& args);
