// The system options sheet and the current drawing's options sheet.
#include "laser/options/option_sheets.h"

#include "host/sys/number_text.h"
#include "host/ui/constants.h"
#include "host/ui/message_box.h"
#include "laser/frame/status_line.h"
#include "laser/job/drawing_slot.h"
#include "laser/job/job_life_cycle.h"
#include "laser/options/option_texts.h"
#include "laser/path/path_lookup.h"
#include "laser/path/path_totals.h"
#include "laser/settings/number_field_check.h"
#include "laser/settings/settings_text.h"

// [SECTION] System options

CSheetOption::CSheetOption(std::string caption, host::ui::Window* parent, int firstPage, CLaserSettings& settings)
    : PropertySheet(std::move(caption), parent, firstPage), settings_(settings) {
    // Adds all ten pages in the order Page returns them. The count of ten here, and in the other
    // loops of this sheet, has to match the array in Page.
    for (int i = 0; i < 10; ++i) addPage(*Page(i));
}

// The array is rebuilt on each call and the index is not checked, so only 0 through 9 are valid.
COptionPage* CSheetOption::Page(int index) {
    COptionPage* pages[] = {&material, &display, &cutting, &cutCorner, &profile,
                            &options,  &machine, &nesting, &unload,    &clamp};
    return pages[index];
}

// Fills every page from the shared settings object. ShowSystemOptions calls this before doModal,
// so the pages open with the stored values.
void CSheetOption::LoadSettings() {
    for (int i = 0; i < 10; ++i) Page(i)->LoadSettings(settings_);
}

// Each page's values are copied into the settings before the registry write. Any nonzero result
// from WriteRegistrySettings is shown as an error and then returned, so 0 means the settings were
// stored.
int CSheetOption::SaveSettings() {
    for (int i = 0; i < 10; ++i) Page(i)->StoreSettings(settings_);
    const int written = settings_.WriteRegistrySettings();
    if (written != 0) {
        host::ui::messageBox(Localized(kOptionsNotStored), Localized(kSystemSheetCaption),
                             host::ui::MB_OK | host::ui::MB_ICONERROR);
    }
    return written;
}

void CSheetOption::onApplyNow() {
    // When applyPages refuses, nothing is saved and the pages keep their modified state.
    if (!applyPages()) return;
    SaveSettings();
    // Clearing the flag on all ten pages makes the sheet count as unchanged until the next edit.
    for (int i = 0; i < 10; ++i) Page(i)->setModified(false);
}

int ShowSystemOptions() {
    CSheetOption sheet(Localized(kSystemSheetCaption), nullptr, 0);
    sheet.LoadSettings();
    // Page values are saved only on OK. Cancel drops any edit not already saved by Apply. Either
    // way the function returns 0.
    if (sheet.doModal() == host::ui::IDOK) sheet.SaveSettings();
    return 0;
}

// [SECTION] Current drawing's options

CSheetDWGOption::CSheetDWGOption(std::string caption, CuttingJob& job, host::ui::Window* parent, int firstPage)
    : PropertySheet(std::move(caption), parent, firstPage), job_(job) {
    addPage(material);
}

// Each value is copied into the material page as text and marked as loaded. That loaded state is
// what SaveToJob's changed() test compares against. Density is written with %e and thickness with
// three decimals.
void CSheetDWGOption::LoadFromJob() {
    const auto load = [this](int id, std::string text) {
        PageField& f = *material.field(id);
        f.text = std::move(text);
        f.markLoaded();
    };
    load(option_ids::kMaterialName, job_.material);
    load(option_ids::kMaterialNumber, job_.materialNumber);
    load(option_ids::kDensity, host::sys::formatC("%e", job_.density));
    load(option_ids::kThickness, host::sys::formatC("%.3f", job_.thickness));
    // The thickness is converted from its number, not from its text, when the unit is switched.
    PageField& thickness = *material.field(option_ids::kThickness);
    // The number is taken from the job, not parsed back from the three-decimal text. For example,
    // 1.23456 stays 1.23456 even though the field shows "1.235".
    thickness.loadedNumber = thickness.number = job_.thickness;
    thickness.convertedText.clear();
    // A unit of 0 shows "mm" and any other value shows "inc". SaveToJob maps the text back: "mm"
    // becomes 0 and anything else becomes 1.
    load(option_ids::kUnitList, job_.unit != 0 ? "inc" : "mm");
    material.folder = job_.materialFolder;
    // The controls are refreshed only when the page's window already exists, as it does when this
    // runs again while the sheet is open.
    if (material.exists()) material.updateData(false);
}

int CSheetDWGOption::SaveToJob() {
    const PageField& name = *material.field(option_ids::kMaterialName);
    const PageField& number = *material.field(option_ids::kMaterialNumber);
    const PageField& density = *material.field(option_ids::kDensity);
    const PageField& thickness = *material.field(option_ids::kThickness);
    const PageField& unit = *material.field(option_ids::kUnitList);
    // Only what the user changed is taken: an untouched value keeps every digit it had.
    if (name.changed()) job_.material = name.text;
    if (number.changed()) job_.materialNumber = number.text;
    // A text that is not one number was refused on the page; it changes nothing here either.
    if (density.changed()) job_.density = host::sys::fieldReal(density.text).value_or(job_.density);
    if (thickness.changed()) job_.thickness = thickness.storedNumber().value_or(job_.thickness);
    if (unit.changed()) job_.unit = unit.text == "mm" ? 0 : 1;
    // The folder is copied on every save, whether or not it changed.
    job_.materialFolder = material.folder;
    for (int id : {option_ids::kMaterialName, option_ids::kMaterialNumber, option_ids::kDensity,
                   option_ids::kThickness, option_ids::kUnitList}) {
        // Marking the fields as loaded makes the saved values the new baseline. A later Apply or
        // OK then writes only what changed after this save.
        material.field(id)->markLoaded();
    }
    CLaserSettings& settings = LaserSettings();
    // The current slot's counter goes up on every save, before the job data is written.
    // WriteJobData's result is returned.
    if (DrawingSlot* slot = CurrentSlot(settings)) ++slot->changeCounter;
    return WriteJobData(settings);
}

void CSheetDWGOption::onApplyNow() {
    if (!applyPages()) return;
    // If applyPages refuses, the job is not touched.
    SaveToJob();
    material.setModified(false);
}

int ShowDrawingOptions() {
    CLaserSettings& settings = LaserSettings();
    PrepareDrawingJob(settings);
    CuttingJob* job = CurrentJob(settings);
    // Without a current job after PrepareDrawingJob, no sheet is shown.
    if (job == nullptr) return 0;
    {
        // The inner block destroys the sheet before the drawing is redrawn.
        CSheetDWGOption sheet(Localized(kDrawingSheetCaption), *job, nullptr, 0);
        sheet.LoadFromJob();
        if (sheet.doModal() == host::ui::IDOK) sheet.SaveToJob();
    }
    // These steps run after OK and after Cancel alike. On OK, the slot's counter therefore rises
    // once in SaveToJob and once more here.
    RedrawStartRapid();
    RegenPathTotals();
    UpdateStatusLine();
    if (DrawingSlot* slot = CurrentSlot(settings)) ++slot->changeCounter;
    WriteJobData(settings);
    return 0;
}
