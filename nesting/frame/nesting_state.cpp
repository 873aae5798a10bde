// The nesting module's state object: its construction, the entity arrays of a load and the release of the
// instances' poses before a new job.
#include "nesting/frame/nesting_state.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>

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

// A sheet saved by another session names that session's pages: the clock at the state's making tells them apart.
CNestingState::CNestingState()
    : SessionToken(std::to_string(std::chrono::system_clock::now().time_since_epoch().count())) {}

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
    DrawnPages.clear();
    DrawnPage = 0;
}

namespace {

// Pages kept for UNDO and REDO across paging: the oldest goes first.
constexpr std::size_t kKeptDrawnPages = 64;

// Whether `kept` holds instances of the present job load (the same types, one for one).
bool SameInstances(const RunResult& kept, const CNestingState& state) {
    if (kept.parts.size() != state.PartInstances.size() || kept.stocks.size() != state.StockInstances.size())
        return false;
    for (std::size_t i = 0; i < kept.parts.size(); ++i)
        if (kept.parts[i].Type != state.PartInstances[i].Type) return false;
    for (std::size_t i = 0; i < kept.stocks.size(); ++i)
        if (kept.stocks[i].Type != state.StockInstances[i].Type) return false;
    return true;
}

}  // namespace

std::string CNestingState::NextDrawnPageKey() const {
    return SessionToken + ":" + std::to_string(LastDrawnPage + 1);
}

void CNestingState::KeepDrawnPage() {
    DrawnPage = ++LastDrawnPage;
    DrawnPageResult& kept = DrawnPages[DrawnPage];
    kept.result.parts = PartInstances;
    kept.result.stocks = StockInstances;
    kept.result.usedStocks = UsedStockCount;
    kept.run = RunNumber;
    while (DrawnPages.size() > kKeptDrawnPages) DrawnPages.erase(DrawnPages.begin());
}

bool CNestingState::RestoreDrawnPage(const std::string& key) {
    const std::string prefix = SessionToken + ":";
    if (SessionToken.empty() || key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::int32_t page = static_cast<std::int32_t>(std::strtol(key.c_str() + prefix.size(), nullptr, 10));
    if (page == DrawnPage) return false;
    const auto kept = DrawnPages.find(page);
    if (kept == DrawnPages.end() || !SameInstances(kept->second.result, *this)) return false;
    KeepRunResult();
    PartInstances = kept->second.result.parts;
    StockInstances = kept->second.result.stocks;
    UsedStockCount = kept->second.result.usedStocks;
    RunNumber = kept->second.run;
    DrawnPage = page;
    CurrentStockInstance = nullptr;
    PlacedPartCount = 0;
    return true;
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
