// The nesting module's state object: its construction, the entity arrays of a load and the release of the
// instances' poses before a new job.
#include "nesting/frame/nesting_state.h"

#include <cstddef>

void EntityNameList::Reset(std::size_t capacity) {
    names_.clear();
    names_.shrink_to_fit();
    names_.reserve(capacity);
}

void EntityNameList::Free() {
    names_.clear();
    names_.shrink_to_fit();
}

void EntityNameList::Append(const host::db::EntityName& name) {
    if (names_.size() == names_.capacity()) {
        names_.reserve(names_.capacity() + kEntityGrowth);
    }
    names_.push_back(name);
}

CNestingState::CNestingState() = default;

CNestingState::~CNestingState() = default;

namespace {

// Drops the trial and committed poses of every instance of a job array with their posed contours.
void FreePoses(std::vector<PartInstance>& instances, std::int32_t count) {
    if (instances.empty() || count < 1) {
        return;
    }
    for (PartInstance& instance : instances) {
        instance.TrialPose.reset();
        instance.CommittedPose.reset();
    }
}

}  // namespace

int CNestingState::FreeStockInstances() {
    FreePoses(StockInstances, StockInstanceCount);
    return 0;
}

int CNestingState::FreePartInstances() {
    FreePoses(PartInstances, PartInstanceCount);
    return 0;
}

int CNestingState::AppendCopiedEntity(const host::db::EntityName& name) {
    CopiedEntities.Append(name);
    return 0;
}

int CNestingState::AppendSpecialEntity(const host::db::EntityName& name) {
    SpecialEntities.Append(name);
    return 0;
}

void CNestingState::KeepRunResult() {
    if (RunNumber <= 0) return;
    RunResult& kept = RunResults[RunNumber];
    kept.parts = PartInstances;
    kept.stocks = StockInstances;
    kept.usedStocks = UsedStockCount;
}

void CNestingState::BeginRunResult() {
    RunNumber = ++LastRunNumber;
    KeepRunResult();
    while (RunResults.size() > kKeptRunResults) RunResults.erase(RunResults.begin());
}

void CNestingState::ForgetRunResults() {
    RunResults.clear();
    RunNumber = 0;
}

bool CNestingState::RestoreRunResult(std::int32_t run) {
    const auto kept = RunResults.find(run);
    if (kept == RunResults.end() || run == RunNumber) return false;
    const RunResult& result = kept->second;
    // the instances of another job, or of this job loaded again, are never taken
    if (result.parts.size() != PartInstances.size() || result.stocks.size() != StockInstances.size()) return false;
    for (std::size_t i = 0; i < PartInstances.size(); ++i)
        if (result.parts[i].Type != PartInstances[i].Type) return false;
    for (std::size_t i = 0; i < StockInstances.size(); ++i)
        if (result.stocks[i].Type != StockInstances[i].Type) return false;
    KeepRunResult();
    PartInstances = result.parts;
    StockInstances = result.stocks;
    UsedStockCount = result.usedStocks;
    RunNumber = run;
    CurrentStockInstance = nullptr;
    PlacedPartCount = 0;
    return true;
}
