// The check of a written program against the job it was made from: the path groups of the drawing as the check
// compares them, the open contours that a hundredth of a millimetre would close, and the lines NCCreate prints.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "laser/nc/program_check.h"

struct CuttingJob;
struct PathRecord;
struct PostprocessorRuntime;
class CLaserSettings;

// The path groups 1, 2, ... whose records are `records` (group n's at n - 1) as the program must cut them: each
// group's cut members by part (the rapid and the members crossed with the tool off left out), in the job's unit.
// Groups the postprocessor does not write (profile cutting writes contour groups only, and no hole below its
// smallest diameter) ask for nothing.
std::vector<NcExpectedGroup> ExpectedPathGroups(const PostprocessorRuntime& runtime,
                                                const std::vector<PathRecord>& records);

// An open contour of the job whose ends meet, alone or with the ends of other open contours, within a hundredth
// of a millimetre (in the job's unit: the same length) though not within the joining distance: the contour's
// number (its place in the contour table, from 1), a point on it, and the widest gap of the chain it closes.
struct NearlyClosedContour {
    int number = 0;
    host::ge::Point3d at;
    double gap = 0.0;
};
std::vector<NearlyClosedContour> NearlyClosedContours(const CuttingJob& job, double joiningDistance);

// The joining distance of the option list (0.1, 0.01, ... 0.0000001) that joins ends `gap` apart: the smallest
// that is larger than the gap; 0 when none is.
double JoiningDistanceFor(double gap);

// Reads the program written at `path` back and checks it against the job's path groups, whose records are
// `records` (group n's at n - 1): the fault lines NCCreate prints after its verdict (in the module's language),
// empty when the program holds. The closed contours that contour creation left out are named among them. `kerf` is
// the tool diameter in the job's unit.
std::string CheckWrittenProgram(const std::filesystem::path& path, const PostprocessorRuntime& runtime,
                                const CuttingJob& job, const std::vector<PathRecord>& records, double kerf,
                                double joiningDistance);
