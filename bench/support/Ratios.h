// Ratios between benchmark runs, printed after all runs: the issues ask for figures such as
// "the time for 100,000 over the time for 10,000".
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Prints, after the runs, Numerator's time per iteration divided by Denominator's (run names,
// e.g. "BM_FreeOwner/100000"; the median when the benchmark repeats), and whether it stays
// below ALimit.
void AddRatio(const std::string& ALabel, const std::string& ANumerator,
              const std::string& ADenominator, double ALimit);

// Runs the benchmarks with a console reporter that also prints the ratios.
void RunBenchmarksWithRatios();
