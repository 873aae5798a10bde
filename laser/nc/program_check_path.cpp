// The check of a written program against its job: the path groups as the check compares them, the nearly closed
// open contours, and the fault lines of NCCreate.
#include "laser/nc/program_check_path.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cadlib/groups.h"
#include "cadlib/messages.h"
#include "cadlib/numbers.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/sys/file_read.h"
#include "host/sys/number_text.h"
#include "laser/job/drawing_slot.h"
#include "laser/nc/nc_messages.h"
#include "laser/path/path_groups.h"
#include "laser/post/postprocessor_runtime.h"

namespace {

using host::ge::Point3d;

// A program larger than this is no program NCCreate wrote for a sheet; it is not read back whole.
constexpr std::size_t kMaxCheckedProgramBytes = std::size_t{1} << 30;
// Faults listed after the verdict; the rest are counted.
constexpr int kListedFaults = 40;
// How close the ends of open contours must lie to be told as a hole or outline left open: a hundredth of a
// millimetre, a gap no machine cuts.
constexpr double kNearlyClosedGap = 0.01;
// Type words of the contour groups that profile cutting writes.
constexpr std::string_view kPolylineGroupWord = "Slice_Polyline";
constexpr std::string_view kCircleGroupWord = "Slice_Circle";

std::optional<NcPathPiece> PieceOf(host::db::ObjectId id) {
    host::db::ObjectPtr<host::db::Entity> entity(id, host::db::OpenMode::Read);
    if (!entity) return std::nullopt;
    NcPathPiece piece;
    if (const auto* line = host::db::objectCast<const host::db::Line*>(entity.get())) {
        piece.start = line->start();
        piece.end = line->end();
        return piece;
    }
    if (const auto* arc = host::db::objectCast<const host::db::Arc*>(entity.get())) {
        piece.arc = true;
        piece.centre = arc->center();
        piece.radius = arc->radius();
        piece.startAngle = arc->startAngle();
        piece.endAngle = arc->endAngle();
        piece.start = arc->startPoint();
        piece.end = arc->endPoint();
        return piece;
    }
    return std::nullopt;
}

std::string PointText(const Point3d& p) {
    return host::sys::formatFixed(p.x, 3) + "," + host::sys::formatFixed(p.y, 3);
}

// The ends of an open contour's entity; nothing for a closed one or one that is gone.
bool EndsOf(std::uint64_t handle, Point3d& start, Point3d& end) {
    host::db::Database* db = host::db::workingDatabase();
    if (db == nullptr) return false;
    host::db::ObjectPtr<host::db::Entity> entity(db->idFromHandle(host::db::Handle(handle)), host::db::OpenMode::Read);
    if (!entity) return false;
    if (const auto* p = host::db::objectCast<const host::db::LwPolyline*>(entity.get())) {
        if (p->isClosed() || p->numVerts() < 2) return false;
        start = p->startPoint();
        end = p->endPoint();
    } else if (const auto* a = host::db::objectCast<const host::db::Arc*>(entity.get())) {
        start = a->startPoint();
        end = a->endPoint();
    } else if (const auto* l = host::db::objectCast<const host::db::Line*>(entity.get())) {
        start = l->start();
        end = l->end();
    } else if (const auto* e = host::db::objectCast<const host::db::Ellipse*>(entity.get())) {
        if (e->isClosed()) return false;
        start = e->startPoint();
        end = e->endPoint();
    } else {
        return false;
    }
    return true;
}

std::string FaultText(const NcProgramFault& f) {
    switch (f.kind) {
        case NcFaultKind::UnreadableCharacter: return FormatLocalized(kNcFaultCharacter, f.text.c_str());
        case NcFaultKind::NestedComment: return Localized(kNcFaultNestedComment);
        case NcFaultKind::UnclosedComment: return FormatLocalized(kNcFaultUnclosedComment, f.text.c_str());
        case NcFaultKind::EmptyAddress: return FormatLocalized(kNcFaultEmptyAddress, f.text.c_str());
        case NcFaultKind::DoubledAddress: return FormatLocalized(kNcFaultDoubledAddress, f.text.c_str());
        case NcFaultKind::LongNumber: return Localized(kNcFaultLongNumber);
        case NcFaultKind::ZeroFeed: return Localized(kNcFaultZeroFeed);
        case NcFaultKind::NotCut: return Localized(kNcFaultNotCut);
        case NcFaultKind::NotCutWhole: return FormatLocalized(kNcFaultNotCutWhole, PointText(f.at).c_str());
        case NcFaultKind::CutTwice: return FormatLocalized(kNcFaultCutTwice, f.value, f.limit);
        case NcFaultKind::CutOffPath: return Localized(kNcFaultCutOffPath);
        case NcFaultKind::Uncompensated: return Localized(kNcFaultUncompensated);
        case NcFaultKind::CompensationOnArc: return Localized(kNcFaultCompensationOnArc);
        case NcFaultKind::ShortEntryMove: return FormatLocalized(kNcFaultShortEntry, f.value, f.limit);
        case NcFaultKind::CompensationInLeadOut: return Localized(kNcFaultCompensationInLeadOut);
        case NcFaultKind::ArcBelowKerf: return FormatLocalized(kNcFaultArcBelowKerf, f.value, f.limit);
        case NcFaultKind::Gouge: return FormatLocalized(kNcFaultGouge, f.value);
        case NcFaultKind::HoleCutOutside: return Localized(kNcFaultHoleCutOutside);
        case NcFaultKind::OutlineCutInside: return Localized(kNcFaultOutlineCutInside);
        case NcFaultKind::CutAfterEnclosing:
            return FormatLocalized(kNcFaultCutAfterEnclosing, static_cast<int>(f.value));
    }
    return {};
}

// The number of the contour a path group cuts (its place in the contour table, from 1), and its start point.
struct GroupContour {
    int number = 0;
    Point3d at;
};

GroupContour ContourOfGroup(const CuttingJob& job, const std::vector<PathRecord>& records, int group) {
    GroupContour c;
    if (group <= 0) return c;
    PathRecord read;
    const bool held = static_cast<std::size_t>(group) <= records.size();
    if (!held) ReadPathRecord(static_cast<unsigned>(group), read);
    const PathRecord& record = held ? records[static_cast<std::size_t>(group) - 1] : read;
    c.at = record.contourStart;
    const int count = std::clamp(job.contourCount, 0, static_cast<int>(job.contours.size()));
    for (int i = 0; i < count; ++i) {
        if (record.contourHandle != 0 && job.contours[static_cast<std::size_t>(i)].handle == record.contourHandle) {
            c.number = i + 1;
            break;
        }
    }
    return c;
}

// The factor from the job's unit to the program's: the scale and, between millimetres and inches, 25.4.
double ProgramUnitsPerJobUnit(const PostprocessorRuntime& runtime) {
    return runtime.ScaleXYZ * ConvertUnits(runtime.JobUnitCode, runtime.UnitCode, 1.0);
}

}  // namespace

std::vector<NcExpectedGroup> ExpectedPathGroups(const PostprocessorRuntime& runtime,
                                                const std::vector<PathRecord>& records) {
    std::vector<NcExpectedGroup> groups;
    groups.reserve(records.size());
    const double step = 1.0 / (static_cast<double>(runtime.Precision) * ProgramUnitsPerJobUnit(runtime));
    for (int n = 1; n <= static_cast<int>(records.size()); ++n) {
        const PathRecord& record = records[static_cast<std::size_t>(n) - 1];
        NcExpectedGroup group;
        group.number = n;
        const bool home = record.typeWord == kHomeGroupWord;
        const bool written = runtime.UseProfilesCut == 0 ||
                             record.typeWord == kPolylineGroupWord || record.typeWord == kCircleGroupWord;
        std::vector<host::db::ObjectId> ids;
        GetGroupEntityIds(FormatPathGroupName(static_cast<unsigned>(n)), ids);
        // The contour's pieces are most of the members: room for them at once, not grown piece by piece (a
        // sheet's groups held twice the room their pieces took).
        group.contour.reserve(ids.size());
        bool leadInMoves = false;
        for (host::db::ObjectId id : ids) {
            const std::uint64_t handle = id.handle().value;
            if (RoleOfPathMember(record, handle) == PathMemberRole::Rapid) continue;
            if (!home && handle == record.rapidHandle) continue;
            const std::optional<NcPathPiece> piece = PieceOf(id);
            if (!piece) continue;
            if (handle == record.leadInHandle && !home) {
                group.leadIn.push_back(*piece);
                leadInMoves = piece->length() > 1.5 * step;
            } else if (handle == record.leadOutHandle && !home) {
                group.leadOut.push_back(*piece);
            } else {
                group.contour.push_back(*piece);
            }
        }
        // Profile cutting leaves out holes below its smallest diameter, on purpose.
        if (runtime.UseProfilesCut != 0 && record.shape == kShapeCircle && !group.contour.empty() &&
            group.contour.front().arc && 2.0 * group.contour.front().radius < runtime.ProfMinHoleDiam) {
            continue;
        }
        if (!written) continue;
        group.contour.shrink_to_fit();
        group.compensated = !home && runtime.CutCompensation == 1 && record.offsetSide != 0 &&
                            record.closure == kClosureClosed && leadInMoves;
        const auto kind = static_cast<ContourKind>(record.kind);
        group.bounds = !home && record.closure != kClosureOpen && record.shape != kShapePoint &&
                       !IsDrawnLineKind(kind) && kind != ContourKind::MarkPoint &&
                       kind != ContourKind::KindJumperPoint;
        groups.push_back(std::move(group));
    }
    return groups;
}

double JoiningDistanceFor(double gap) {
    for (double d = 1e-7; d <= 0.1 * 1.0000001; d *= 10.0) {
        if (gap < d * 0.999999) return d;
    }
    return 0.0;
}

std::vector<NearlyClosedContour> NearlyClosedContours(const CuttingJob& job, double joiningDistance) {
    struct Open {
        int number;
        Point3d ends[2];
    };
    std::vector<Open> open;
    const int count = std::clamp(job.contourCount, 0, static_cast<int>(job.contours.size()));
    for (int i = 0; i < count; ++i) {
        const ContourRecord& r = job.contours[static_cast<std::size_t>(i)];
        // Kinds cut on their line are open on purpose.
        if (r.role != kRolePart || r.closure != kClosureOpen || r.shape == kShapePoint || IsDrawnLineKind(r.kind))
            continue;
        Open o{i + 1, {}};
        if (EndsOf(r.handle, o.ends[0], o.ends[1])) open.push_back(o);
    }
    // Chains of open contours: each end joined to the nearest other end within the gap. A chain whose every end
    // is joined closes; its widest joint is the gap a joining distance must bridge.
    const std::size_t ends = open.size() * 2;
    // Far more open pieces than a drawing's holes: the pairing below is quadratic, and such a drawing is told
    // by the box at contour creation already.
    constexpr std::size_t kMaxOpenEnds = 20000;
    if (ends > kMaxOpenEnds) return {};
    const auto point = [&](std::size_t e) { return open[e / 2].ends[e % 2]; };
    const double nearlyClosed = ConvertUnits(0, job.unit, kNearlyClosedGap);
    std::vector<std::size_t> partner(ends, ends);
    std::vector<double> gapOf(ends, 0.0);
    for (std::size_t a = 0; a < ends; ++a) {
        double best = nearlyClosed;
        for (std::size_t b = 0; b < ends; ++b) {
            if (b == a) continue;
            const double d = point(a).distanceTo(point(b));
            if (d <= best) {
                best = d;
                partner[a] = b;
                gapOf[a] = d;
            }
        }
    }
    std::vector<int> chainOf(open.size(), -1);
    std::vector<NearlyClosedContour> found;
    for (std::size_t c = 0; c < open.size(); ++c) {
        if (chainOf[c] != -1) continue;
        // Walk the chain from contour c's end 1 through partners until back at c, or broken.
        std::vector<std::size_t> members;
        double widest = 0.0;
        bool closes = false;
        std::size_t e = c * 2 + 1;
        for (std::size_t steps = 0; steps <= open.size(); ++steps) {
            const std::size_t p = partner[e];
            if (p == ends || partner[p] != e) break;
            widest = std::max(widest, gapOf[e]);
            members.push_back(e / 2);
            const std::size_t next = p / 2;
            if (next == c) {
                closes = p == c * 2;
                break;
            }
            e = next * 2 + (p % 2 == 0 ? 1 : 0);
        }
        if (!closes) continue;
        for (std::size_t m : members) chainOf[m] = static_cast<int>(c);
        if (!(widest >= joiningDistance)) continue;
        for (std::size_t m : members) found.push_back({open[m].number, open[m].ends[0], widest});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return found;
}

std::string CheckWrittenProgram(const std::filesystem::path& path, const PostprocessorRuntime& runtime,
                                const CuttingJob& job, const std::vector<PathRecord>& records, double kerf,
                                double joiningDistance) {
    const double scale = ProgramUnitsPerJobUnit(runtime);
    NcProgramReading reading;
    {
        // The program's text is let go once its moves are read: the comparison needs only them.
        const host::sys::FileBytes file = host::sys::readFileBytes(path, kMaxCheckedProgramBytes);
        if (file.status != host::sys::FileReadStatus::Read) return "\n\r  " + file.error;
        reading = ReadNcProgram(file.bytes, scale);
    }
    // A printed point lies within half a step of the path; an arc's end is moved up to three steps to make its
    // radii agree, and an arc shorter than ten steps is cut as its chord.
    const double step = 1.0 / (static_cast<double>(runtime.Precision) * scale);
    const double tolerance = std::max(5.0 * step, 1e-6);
    CheckNcProgramAgainstPath(reading, ExpectedPathGroups(runtime, records), kerf, tolerance);

    std::string text;
    int listed = 0;
    for (const NcProgramFault& f : reading.faults) {
        if (listed == kListedFaults) break;
        ++listed;
        if (f.group > 0) {
            const GroupContour c = ContourOfGroup(job, records, f.group);
            text += FormatLocalized(kNcFaultOfContour, c.number, f.group, PointText(c.at).c_str(),
                                    FaultText(f).c_str(), f.line);
        } else {
            text += FormatLocalized(kNcFaultOfLine, f.line, FaultText(f).c_str());
        }
    }
    const int more = static_cast<int>(reading.faults.size()) - listed;
    if (more > 0) text += FormatLocalized(kNcMoreFaults, more);
    for (const CuttingJob::LeftOutContour& c : job.contoursLeftOut) {
        text += FormatLocalized(kNcContourLeftOut, PointText(c.at).c_str(), c.across);
    }
    for (const NearlyClosedContour& c : NearlyClosedContours(job, joiningDistance)) {
        const double d = JoiningDistanceFor(c.gap);
        text += FormatLocalized(kNcNearlyClosedContour, c.number, PointText(c.at).c_str(), c.gap,
                                host::sys::formatShortest(d).c_str());
    }
    return text;
}
