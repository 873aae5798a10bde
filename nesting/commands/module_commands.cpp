// LoadNestOptions, cncOpenFilesDwg and DisplayParts.
#include "nesting/commands/module_commands.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/ed/documents.h"
#include "nesting/commands/command_messages.h"
#include "nesting/job/job_instances.h"
#include "nesting/result/contour_drawing.h"

namespace {

// Lowers each byte through unsigned char before comparing, so "Part.DXF" matches "part.dxf", while
// strings of different lengths never match.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void CommandLoadNestOptions(CNestingState& state) {
    // The clamp values are kept from before the settings are re-read, so a change to either can be
    // seen afterwards.
    const auto clampUse = state.ClampUse;
    const auto clampQuantity = state.ClampQuantity;
    state.ReadNestingSettings();
    state.LoadNestingOptions();
    if (!state.HasLoadedJob()) {
        PrintLocalized(kSettingsReadWithoutJob);
        return;
    }
    // A changed clamp drops the loaded job and takes the unit and its steps from the settings;
    // otherwise the job keeps its own unit.
    if (state.ClampUse != clampUse || state.ClampQuantity != clampQuantity) {
        ReleaseJobInstances(state);
        state.Unit = state.SettingUnit;
        state.SetStepsForUnit();
        PrintLocalized(kJobDroppedForClamps, state.CurrentJobPath.c_str());
        return;
    }
    state.TellJobKeepsItsUnit();
}

void CommandOpenFilesWithoutContours(CNestingState& state) {
    host::ed::DocumentManager& documents = host::ed::documents();
    // Opening drawings may change the current document, so the calling one is remembered and made
    // current again at the end.
    host::ed::Document* caller = documents.current();
    if (state.FilesWithoutContours.empty()) {
        PrintLocalized(state.HasLoadedJob() ? kNoDrawingWithoutContours : kNoJobNoDrawingsToOpen);
        return;
    }
    for (const std::string& path : state.FilesWithoutContours) {
        bool open = false;
        for (const host::ed::Document* doc : documents.documents()) {
            // A drawing already open under any letter case is skipped rather than opened twice.
            open = open || SameNameIgnoringCase(doc->fileName().string(), path);
        }
        if (open) {
            continue;
        }
        std::string error;
        // A failed open is reported with the host's error text, and the loop goes on with the next
        // path.
        if (documents.open(path, &error) == nullptr) {
            PrintLocalized(kDrawingNotOpened, path.c_str(), error.c_str());
        }
    }
    if (caller != nullptr) {
        documents.setCurrent(*caller);
    }
}

void CommandDisplayParts(CNestingState& state) {
    if (state.PartTypeCount <= 0 || state.PartTypes.empty()) {
        PrintLocalized(kNoJobNoPartsToDisplay);
        return;
    }
    // Both the count and the vector's size bound the loop; for example, a count of 5 with 3 part
    // types draws 3.
    for (std::int32_t i = 0; i < state.PartTypeCount && static_cast<std::size_t>(i) < state.PartTypes.size(); ++i) {
        DrawPartContours(state.PartTypes[static_cast<std::size_t>(i)]);
    }
    // the contours are drawn where the part types' own drawings have them, over whatever the drawing shows
    PrintLocalized(kPartContoursDisplayed, static_cast<int>(state.PartTypeCount));
}
