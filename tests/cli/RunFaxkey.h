#pragma once

#include "TestSupport.h"

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What a run of the faxkey program left: its exit status and what it printed.
struct FaxkeyRun {
    int Status = -1;
    std::string Out;
    std::string Err;
    long MaxRssKb = 0; // the peak memory it held, in KiB
};

// A run of a program started and not yet waited for (StartProgram).
struct StartedRun {
    pid_t Pid = -1;
    std::filesystem::path OutPath;
    std::filesystem::path ErrPath;
};

// Starts `program` (a copy of faxkey, say) with `args` in the folder
// `workingFolder`, as a separate process, so that exit codes and output are
// the program's own. `prepare`, when given, runs in the child just before the
// program starts, to change its standard output, its limits or environment.
// One run of the test process at a time: FinishProgram before the next.
inline StartedRun StartProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::filesystem::path& workingFolder, const std::function<void()>& prepare = {})
{
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("faxkey-run-" + std::to_string(::getpid()));
    StartedRun run{-1, base.string() + ".out", base.string() + ".err"};
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    run.Pid = ::fork();
    if (run.Pid == 0) {
        if (::chdir(workingFolder.c_str()) != 0 || !std::freopen(run.OutPath.c_str(), "w", stdout) ||
            !std::freopen(run.ErrPath.c_str(), "w", stderr))
            ::_exit(127);
        if (prepare)
            prepare();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return run;
}

// Waits for a started run to end; what it left.
inline FaxkeyRun FinishProgram(const StartedRun& started)
{
    FaxkeyRun run;
    int status = 0;
    rusage usage{};
    if (started.Pid > 0 && ::wait4(started.Pid, &status, 0, &usage) == started.Pid && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    run.MaxRssKb = usage.ru_maxrss;
    run.Out = ReadBytes(started.OutPath);
    run.Err = ReadBytes(started.ErrPath);
    std::filesystem::remove(started.OutPath);
    std::filesystem::remove(started.ErrPath);
    return run;
}

// Runs it to its end.
inline FaxkeyRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::filesystem::path& workingFolder, const std::function<void()>& prepare = {})
{
    return FinishProgram(StartProgram(program, args, workingFolder, prepare));
}

// The same for the built faxkey.
inline FaxkeyRun RunFaxkey(const std::vector<std::string>& args, const std::filesystem::path& workingFolder,
                           const std::function<void()>& prepare = {})
{
    return RunProgram(FAXKEY_PATH, args, workingFolder, prepare);
}

// For `prepare`: the run under a German user's locale, LANG=de_DE.UTF-8 (from
// the tests' own locale folder, which need not be the system's).
inline void SpeakGerman()
{
    ::setenv("LOCPATH", FAXE_TEST_LOCPATH, 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
}
