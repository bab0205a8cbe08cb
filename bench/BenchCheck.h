#pragma once

#include <benchmark/benchmark.h>

// A benchmark that measured a wrong result measured nothing useful: it is
// marked failed in the report and the run ends with a non-zero status.
class BenchCheck {
public:
    void Expect(benchmark::State& state, bool ok, const char* what)
    {
        if (ok)
            return;
        failed_ = true;
        state.SkipWithError(what);
    }
    bool Failed() const { return failed_; }

private:
    bool failed_ = false;
};
