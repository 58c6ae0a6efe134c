// SPDX-License-Identifier: MIT
// ">" and "<" with 100,000 selected names against a chosen list of 100,000, through
// the real handlers on in-memory controls (names in vectors, selection as flags, as
// the program's own list box keeps them).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chosen/chosen_list.h"
#include "model/model_services.h"
#include "model/model_windows.h"

namespace {

using corvane::model::ModelDiagnostics;
using corvane::model::ModelFs;
using corvane::model::ModelMain;

std::string Name(int i) {
  return "UnrealTournamentMap" + std::to_string(i) + ".unr";
}

// ">": half the selected names are in the chosen list already, half are new.
void BM_AddSelected(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ModelFs fs;
  ModelDiagnostics log;
  std::vector<std::string> files;
  for (int i = 0; i < n; ++i) files.push_back(Name(i + n / 2));
  fs.AddFiles("C:\\Maps", files);
  for (auto _ : state) {
    state.PauseTiming();
    auto main = std::make_unique<ModelMain>(fs, "C:\\Maps", "c: [/]");
    ModelMain& m = *main;
    m.filData.SelectAll();
    for (int i = 0; i < n; ++i) m.List1.AddItem(Name(i));
    state.ResumeTiming();
    corvane::KewlButtons4_Click(m.controls, log);
    state.PauseTiming();
    if (m.List1.ListCount() != n + n / 2) state.SkipWithError("wrong result");
    main.reset();  // not part of the click
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddSelected)->Arg(100000)->Unit(benchmark::kMillisecond);

// "<": every other entry selected, a scattered selection; half the list goes.
void BM_RemoveSelected(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ModelFs fs;
  ModelDiagnostics log;
  fs.AddFolder("C:\\");
  for (auto _ : state) {
    state.PauseTiming();
    auto main = std::make_unique<ModelMain>(fs, "C:\\", "c: [/]");
    ModelMain& m = *main;
    for (int i = 0; i < 2 * n; ++i) m.List1.AddItem(Name(i));
    for (int i = 0; i < 2 * n; i += 2) m.List1.Select(i);
    state.ResumeTiming();
    corvane::KewlButtons5_Click(m.controls, log);
    state.PauseTiming();
    if (m.List1.ListCount() != n) state.SkipWithError("wrong result");
    main.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveSelected)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
