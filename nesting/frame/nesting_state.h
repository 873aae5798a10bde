// The nesting module's one state object: the engine with its job, plus what the module keeps for the drawing
// (the contour offset's tables, the drawings without contours, the job file, the entities a load copies) and the
// settings the module reads from the product's registry key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/db/ids.h"
#include "nesting/geometry/offset_workspace.h"
#include "nesting/model/nesting_engine.h"

// Storage PrepareNestDrawing gives the entity arrays, and the growth of a full array.
inline constexpr std::size_t kCopiedEntityStart = 2000;
inline constexpr std::size_t kSpecialEntityStart = 500;
inline constexpr std::size_t kEntityGrowth = 20;
// PDMODE when the setting gives none (0 or less).
inline constexpr int kDefaultPdMode = 35;

// A growable array of host entity names that grows by kEntityGrowth when full.
class EntityNameList {
public:
    // Forgets every name and keeps room for `capacity` names.
    void Reset(std::size_t capacity);
    // Forgets every name and frees the storage.
    void Free();
    void Append(const host::db::EntityName& name);
    std::int32_t Count() const { return static_cast<std::int32_t>(names_.size()); }
    std::size_t Capacity() const { return names_.capacity(); }
    const std::vector<host::db::EntityName>& Names() const { return names_; }

private:
    std::vector<host::db::EntityName> names_;
};

// The result of one run of the loaded job as it stood when the drawing last showed a sheet of it: the part and
// stock instances with their poses, and the sheets used. UNDO of a run takes the drawing back to a sheet of an
// earlier run; the job is then taken back to that run's result, so that its other sheets and its counts are the
// run's and not those of the run undone.
struct RunResult {
    std::vector<PartInstance> parts;
    std::vector<PartInstance> stocks;
    std::int32_t usedStocks = 0;
};
// What tells two definitions of a part's block apart: the box of its outlines and their length, in block
// coordinates (texts left out).
struct BlockPrint {
    BoundingBox box = BoundingBox::Empty();
    double length = 0.0;
};

// Runs whose results are kept: the oldest goes first.
inline constexpr std::size_t kKeptRunResults = 16;

class CNestingState : public CNestingEngine {
public:
    // The engine's start values, then the module's own: empty job, the offset's work area with its empty result
    // contours and zeroed crossing records, no entity storage.
    CNestingState();
    ~CNestingState();
    CNestingState(const CNestingState&) = delete;
    CNestingState& operator=(const CNestingState&) = delete;

    // Reads the module's settings from the product's registry key (unit, line types, installation folder, point
    // display, language, pass tie-break rule, stock origin) and sets the slide steps for the unit. Answers 0.
    int ReadNestingSettings();
    // Loads the line types TypeLineMove and TypeLineStock from the product's line-type file for the unit, telling
    // each that fails, and creates layer NC_ContoursOffset. Answers 0.
    int LoadNestingLinetypes();
    // Writes the material of the job to the product's registry key when the key exists. Answers 0, or -1 when a
    // value could not be written.
    int SaveLastMaterial();
    // Makes the drawing ready for a job load: layer NC_ContoursOffset, PDMODE and PDSIZE from the settings, and
    // fresh storage for the entity arrays. Answers 0.
    int PrepareNestDrawing();
    // Loads the CAM line types and creates the CAM layer set, then makes layer "0" current. Answers 0.
    int CreateCamLayers();
    // Frees the poses of every stock (part) instance; the instance arrays and counts stay. Answers 0.
    int FreeStockInstances();
    int FreePartInstances();
    // Append one entity to CopiedEntities (SpecialEntities). Answer 0.
    int AppendCopiedEntity(const host::db::EntityName& name);
    int AppendSpecialEntity(const host::db::EntityName& name);

    // The line-type file of the product for the Unit in force: Kestrion.lin for inches, Kestrion_iso.lin for
    // millimetres, in DirInstall.
    std::string LinetypeFilePath() const;

    // The contour offset's result contours (OffsetContours) and crossing records (OffsetPieces).
    OffsetWorkspace Offset;
    // Full paths of job drawings that hold no stored contour data, and the position of the next one to open.
    std::vector<std::string> FilesWithoutContours;
    std::int32_t FilesWithoutContoursCursor = 0;
    // The job file of the loaded job.
    std::string CurrentJobPath;
    // The run of the loaded job whose result the instances hold (0: none yet), and the results of the runs of
    // this job kept for UNDO and REDO, by run number. Run numbers grow through the session.
    std::int32_t RunNumber = 0;
    std::int32_t LastRunNumber = 0;
    std::map<std::int32_t, RunResult> RunResults;
    // The job as it stood when each sheet was drawn (by a run or by paging), by page number, with the run it
    // belongs to; the page drawn last, or taken back by following the drawing. The drawing's result marker names
    // its page (DrawnPageKey), so that UNDO and REDO across paging take the job back to the page the drawing shows:
    // REDO of an ErasePart and a NextListNesting drew the next sheet while the job kept the erased part.
    struct DrawnPageResult {
        RunResult result;
        std::int32_t run = 0;
    };
    std::map<std::int32_t, DrawnPageResult> DrawnPages;
    std::int32_t DrawnPage = 0;
    std::int32_t LastDrawnPage = 0;
    // What tells this session's pages from those of a sheet saved by another session.
    std::string SessionToken;
    // Part references of the shown sheet that no part of the job stands for (copies made by the host's INSERT,
    // COPY or PASTECLIP beyond the quantities), by part type index, as the drawing was last followed; the stock
    // instance they lie on. Counted wherever the sheet's parts are counted, and told.
    std::vector<int> ExtraReferences;
    std::int32_t ExtraStock = -1;
    // The extra references last told on the command line, so that they are told again only when they change.
    std::vector<int> ExtraReferencesTold;
    // The prints of the job's blocks as its load made them, by block name; and the blocks of sheets found to
    // differ from them, by drawing and block, each told once.
    std::map<std::string, BlockPrint> JobBlockPrints;
    std::set<std::string> ToldChangedBlocks;
    // The unit the settings give (the registry's Unit), and the unit the loaded job's lengths are in: the unit its
    // job file names, or the setting's when the load took a file that names none. `Unit` is the job's while a job
    // is loaded and the setting's otherwise: a switch of the setting between two runs never makes a sheet of
    // millimetres inches.
    std::int32_t SettingUnit = kUnitMillimetres;
    std::int32_t JobUnit = kUnitMillimetres;
    // Whether the loaded job's file named its unit (files written before the unit was kept do not).
    bool JobUnitNamed = false;
    // Whether a job is loaded (stocks and parts to nest).
    bool HasLoadedJob() const { return StockInstanceCount > 0 && PartInstanceCount > 0; }
    // Tells, when the loaded job is in another unit than the setting, that it stays in its own. Answers whether
    // it was told.
    bool TellJobKeepsItsUnit() const;
    // Keeps the instances' present result as that of run RunNumber (nothing before the first run).
    void KeepRunResult();
    // After a run: the instances' result becomes a new run's, kept.
    void BeginRunResult();
    // Forgets every kept result (a job is loaded or dropped).
    void ForgetRunResults();
    // Takes the instances back to kept run `run`'s result (keeping the present one first). False when it is not
    // kept or was made for other instances (nothing changes then).
    bool RestoreRunResult(std::int32_t run);
    // The key the result marker of the sheet about to be drawn carries, "<session>:<page>", for the next page.
    std::string NextDrawnPageKey() const;
    // Keeps the job as it stands as the next page (the sheet just drawn).
    void KeepDrawnPage();
    // Takes the job back to the page `key` names when it is a kept page of this session other than the present
    // one, and its instances are this job load's; answers whether it did.
    bool RestoreDrawnPage(const std::string& key);
    // Entities copied from the drawing being loaded that become its block, and the copied part entities that
    // join the block but are no contours.
    EntityNameList CopiedEntities;
    EntityNameList SpecialEntities;
};

// The module's state: built when the module is loaded, destroyed when it is unloaded.
CNestingState& NestingState();
