#pragma once

#include "Command.h"
#include "FaxStore.h"
#include "NameFrom.h"
#include "RunFiles.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// faxkey analyse: the window's analysis of one share set or of several in a
// batch, with its pictures and printable pages.

struct AnalyseArguments {
    std::vector<std::string> ShareFolders; // each share set's folder in turn; the window's folder when none
    std::optional<int> Reference; // the one reference; 1 when neither it nor All is given
    bool All = false; // every reference 1 to 6 in turn
    std::string PictureFolder; // where the pictures go; none when empty
    std::string PdfFile; // where the printable pages go; none when empty
    std::optional<double> SubpixelMm; // a subpixel's size on those pages; DefaultSubpixelMm when none
    bool Quiet = false; // no result lines
    bool Json = false; // the results as one JSON document
    std::string FoilFile; // where the one foil goes; folie<N>.pbm beside the shares when empty
    bool NoFoil = false; // no foil file at all, only what else is asked for
};

extern const Command AnalyseCommand;

// Reads analyse's words (those after its name). Raises UsageError.
AnalyseArguments ReadAnalyseArguments(std::span<const std::string> words);

// Makes the foil for one reference on the store the way the window's
// commands do after the reference is chosen: "Differenzen", "Und Vkn (alle)"
// and "Folie erstellen", writing the foil file into `folder`. Returns how many
// blocks the foil flips against the reference share.
int MakeFoil(FaxStore& store, int reference, const std::string& folder);

// The same, writing the foil to `path` (a name picked by `from`), or nowhere
// when it is empty; `beforeWriting` is called right before it is written.
int MakeFoilAt(FaxStore& store, int reference, const std::string& path, NameFrom from,
               const std::function<void()>& beforeWriting);

// The analyse command: loads each share set, makes the foil for each
// reference asked for, prints "<foil> <flipped blocks>" per reference and
// writes the pictures and pages when asked. One set's failure ends the
// command with its EInOutError; in a batch of several sets it is reported
// and the others still run, the command failing at the end. An output that
// is one of the run's inputs or another output raises UsageError before
// anything is written; one that has become a share since, such as through a
// link pointed elsewhere meanwhile, raises it before that output is written.
int RunAnalyse(const AnalyseArguments& args, Output& output);

// Every file the analyse command will read and write: the shares of every
// set, the foils, the pictures and the PDF.
std::vector<RunFile> AnalyseFiles(const AnalyseArguments& args);
// Of those, the files of the set in `folder` (its shares, its foils), and
// the outputs of the run as a whole (pictures, pages).
std::vector<RunFile> AnalyseSetFiles(const AnalyseArguments& args, const std::string& folder);
std::vector<RunFile> AnalyseRunOutputs(const AnalyseArguments& args);
