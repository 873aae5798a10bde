// Path totals: each group measured from its description and its member lines and arcs, and the sums.
#include "laser/path/path_totals.h"

#include <numbers>
#include <optional>
#include <vector>

#include "cadlib/entity_access.h"
#include "cadlib/groups.h"
#include "cadlib/numbers.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "laser/contours/contour_records.h"
#include "laser/job/drawing_slot.h"
#include "laser/path/path_groups.h"
#include "laser/path/path_lookup.h"
#include "laser/settings/laser_settings.h"

using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;

namespace {

constexpr double kSecondsPerMinute = 60.0;
// Switching the beam on and off: two switches per pierce.
constexpr double kSwitchesPerPierce = 2.0;

// How a member of a path group is drawn.
enum class MemberPen { Cut, Rapid, Other };

struct Member {
    MemberPen pen = MemberPen::Other;
    double length = 0.0;
    double radius = 0.0;  // arcs only
    bool isArc = false;
    std::uint64_t handle = 0;
};

// The length of the arc of `radius` counter-clockwise from `startAngle` to `endAngle` (both in [0, 2pi)).
double ArcLength(double radius, double startAngle, double endAngle) {
    double sweep = endAngle - startAngle;
    if (startAngle > endAngle) sweep += 2.0 * std::numbers::pi;
    return sweep * radius;
}

// A member and its pen: what the group's description says it is (the line type only shows it).
Member ReadMember(ObjectId id, const PathRecord& record) {
    Member m;
    ObjectPtr<host::db::Entity> entity(id, OpenMode::Read);
    if (!entity) return m;
    m.handle = id.handle().value;
    if (const auto* line = host::db::objectCast<const host::db::Line*>(entity.get())) {
        m.length = line->start().distanceTo(line->end());
    } else if (const auto* arc = host::db::objectCast<const host::db::Arc*>(entity.get())) {
        m.length = ArcLength(arc->radius(), arc->startAngle(), arc->endAngle());
        m.radius = arc->radius();
        m.isArc = true;
    } else {
        return m;
    }
    m.pen = RoleOfPathMember(record, m.handle) == PathMemberRole::Rapid ? MemberPen::Rapid : MemberPen::Cut;
    return m;
}

// The members of a group in group order: read from the drawing, or taken from what the writer drew.
class MemberSource {
public:
    MemberSource(const PathRecord& record, const std::vector<ObjectId>& members,
                 const std::vector<DrawnMember>* drawn = nullptr)
        : record_(record), members_(members), drawn_(drawn) {}
    std::size_t size() const { return members_.size(); }
    // Member k as ReadMember answers it.
    Member at(std::size_t k) const {
        const ObjectId id = members_[k];
        if (drawn_ == nullptr || k >= drawn_->size() || !(*drawn_)[k].drawn) return ReadMember(id, record_);
        const DrawnMember& d = (*drawn_)[k];
        Member m;
        m.handle = id.handle().value;
        if (d.isArc) {
            m.length = ArcLength(d.radius, d.startAngle, d.endAngle);
            m.radius = d.radius;
            m.isArc = true;
        } else {
            m.length = d.length;
        }
        m.pen = RoleOfPathMember(record_, m.handle) == PathMemberRole::Rapid ? MemberPen::Rapid : MemberPen::Cut;
        return m;
    }

private:
    const PathRecord& record_;
    const std::vector<ObjectId>& members_;
    const std::vector<DrawnMember>* drawn_;
};

// minutes = length / feed, or 0 for a feed that is not above 0.
double Minutes(double length, double feed) { return feed > 0.0 ? length / feed : 0.0; }

// Books `length` by the contour kind.
void Book(PathGroupMeasure& m, std::uint8_t kind, double length) {
    switch (static_cast<ContourKind>(kind)) {
        case ContourKind::EngraveLine: m.engrave += length; break;
        case ContourKind::HeatTreatmentLine: m.heat += length; break;
        case ContourKind::CutT2Line: m.cutT2 += length; break;
        case ContourKind::EngraveAndMarkLine: m.engraveMark += length; break;
        case ContourKind::MarkLine: m.mark += length; break;
        default: m.cut += length; break;
    }
}

void MeasureHomeGroup(const MemberSource& members, PathGroupMeasure& m) {
    MemberPen previous = MemberPen::Rapid;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Member member = members.at(k);
        if (member.pen == MemberPen::Cut) {
            m.cut += member.length;
            if (previous != MemberPen::Cut) ++m.pierceCount;
        } else if (member.pen == MemberPen::Rapid) {
            m.rapid += member.length;
        }
        if (member.pen != MemberPen::Other) previous = member.pen;
    }
}

void MeasureContourGroup(const PathRecord& record, const MemberSource& members, PathGroupMeasure& m) {
    m.pierceCount = 1;
    double contourLength = 0.0;
    bool circleTaken = false, skipNext = false;
    MemberPen previous = MemberPen::Cut;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Member member = members.at(k);
        if (record.rapidHandle != 0 && member.handle == record.rapidHandle) {
            m.rapid += member.length;
            continue;
        }
        if (record.shape == kShapePoint) continue;
        if (record.leadInHandle != 0 && member.handle == record.leadInHandle) {
            contourLength += member.length;
            continue;
        }
        if (skipNext) {
            skipNext = false;
            continue;
        }
        if (record.shape == kShapeCircle && !circleTaken && member.isArc) {
            // The circle is cut as two arcs: the whole circumference stands for both.
            contourLength += 2.0 * std::numbers::pi * member.radius;
            circleTaken = skipNext = true;
            previous = MemberPen::Cut;
            continue;
        }
        if (member.pen == MemberPen::Cut) {
            contourLength += member.length;
            if (previous == MemberPen::Rapid) ++m.pierceCount;
        } else if (member.pen == MemberPen::Rapid) {
            m.rapid += member.length;  // across a jumper gap
        }
        if (member.pen != MemberPen::Other) previous = member.pen;
    }
    Book(m, record.kind, contourLength);
}

// The lengths and pierces of a group (no time yet) from its record and its members in group order.
PathGroupMeasure MeasureMembers(const PathRecord& record, const MemberSource& members) {
    PathGroupMeasure m;
    if (members.size() == 0) return m;
    if (record.shape == kShapeHomeGroup) {
        MeasureHomeGroup(members, m);
    } else {
        MeasureContourGroup(record, members, m);
    }
    return m;
}

// The time of a measured group.
void AddSeconds(const CuttingJob& job, PathGroupMeasure& m) {
    // The feeds are the settings', per minute in the Unit setting's unit; the lengths are the job's.
    const double perSettingUnit = ConvertUnits(job.unit, LaserSettings().Unit, 1.0);
    m.seconds = kSecondsPerMinute * perSettingUnit *
                    (Minutes(m.engrave, job.feedEngrave) + Minutes(m.cut, job.feedCut) +
                     Minutes(m.heat, job.feedHeatTreatment) + Minutes(m.rapid, job.feedRapid)) +
                kSwitchesPerPierce * m.pierceCount * job.timeLaserOnOff;
}

// The measures of the groups written since StartMeasuringWrittenGroups, by group number (lengths and pierces).
struct WrittenGroups {
    const CuttingJob* job = nullptr;
    std::vector<std::optional<PathGroupMeasure>> measures;
};

WrittenGroups& Written() {
    static WrittenGroups written;
    return written;
}

}  // namespace

int MeasurePathGroup(unsigned n, PathGroupMeasure& m) {
    m = PathGroupMeasure{};
    const CuttingJob* job = CurrentJob(LaserSettings());
    if (job == nullptr) return 0;
    PathRecord record;
    ReadPathRecord(n, record);
    std::vector<ObjectId> members;
    GetGroupEntityIds(FormatPathGroupName(n), members);
    if (members.empty()) return 0;
    m = MeasureMembers(record, MemberSource(record, members));
    AddSeconds(*job, m);
    return 0;
}

void StartMeasuringWrittenGroups(const CuttingJob& job) {
    Written().job = &job;
    Written().measures.clear();
}

void ForgetWrittenGroups() {
    Written().job = nullptr;
    Written().measures.clear();
}

void MeasureWrittenGroup(const CuttingJob& job, unsigned n, const PathRecord& record,
                         const std::vector<ObjectId>& members, const std::vector<DrawnMember>& drawn) {
    WrittenGroups& written = Written();
    if (written.job != &job || n == 0 || members.empty()) return;
    if (written.measures.size() <= n) written.measures.resize(n + 1);
    written.measures[n] = MeasureMembers(record, MemberSource(record, members, &drawn));
}

void AddToPathTotals(CuttingJob& job, const PathGroupMeasure& m) {
    job.totalCutLength += m.cut;
    job.totalCutT2Length += m.cutT2;
    job.totalEngraveLength += m.engrave;
    job.totalEngraveMarkLength += m.engraveMark;
    job.totalMarkLength += m.mark;
    job.totalHeatLength += m.heat;
    job.totalRapidLength += m.rapid;
    job.totalSeconds += m.seconds;
}

namespace {

// The totals over every group; a group written since StartMeasuringWrittenGroups of this job (when `useWritten`)
// gives the measure taken as it was written, the others are read from the drawing.
int SumPathTotals(bool useWritten) {
    CuttingJob* job = CurrentJob(LaserSettings());
    if (job == nullptr) return 0;
    const WrittenGroups& written = Written();
    const bool haveWritten = useWritten && written.job == job;
    job->totalCutLength = job->totalCutT2Length = job->totalEngraveLength = job->totalEngraveMarkLength = 0.0;
    job->totalMarkLength = job->totalHeatLength = job->totalRapidLength = job->totalSeconds = 0.0;
    for (int n = 1; n <= job->pathGroupCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        PathGroupMeasure m;
        if (haveWritten && i < written.measures.size() && written.measures[i]) {
            m = *written.measures[i];
            AddSeconds(*job, m);
        } else {
            MeasurePathGroup(static_cast<unsigned>(n), m);
        }
        AddToPathTotals(*job, m);
    }
    return 0;
}

}  // namespace

int RegenPathTotals() { return SumPathTotals(false); }

int RegenPathTotalsOfWrittenGroups() {
    SumPathTotals(true);
    ForgetWrittenGroups();
    return 0;
}
