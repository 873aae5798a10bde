// Node numbering of the drawn pieces, and the lists of pieces that touch one node.
//
// The rule compares every end with the ends of every later piece of its kind, which is quadratic. Only pieces
// with an end within the joining distance can take part, so the ends are put into a grid of cells twice that
// size first and each end looks only at the 3 x 3 cells around it; the candidates are then taken in index
// order, so the node ids and lists come out exactly as the pairwise walk gives them.
#include "laser/contours/node_numbering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "cadlib/messages.h"
#include "cadlib/numbers.h"
#include "host/ge/cell_runs.h"

using host::ge::Point3d;

namespace {

// Printed at most once in a whole numbering run, through the flag that EndNumbering shares by
// reference; its %i receives kNearCandidateCapacity.
const TwoLanguageText kTooManyNearEnds = {
    "\n\rMore than %i object ends lie near one end; the further ones are not joined there.",
    "\n\rВблизи одного конца лежит больше %i концов объектов; остальные к нему не присоединены.",
};
const TwoLanguageText kTooManyNodeMembers = {
    "\n\rMore than %i objects meet at one point (%.4f,%.4f); only the first %i are examined there.",
    "\n\rБольше %i объектов сходится в одной точке (%.4f,%.4f); рассмотрены только первые %i.",
};

// Only lines, arcs and points get node numbers by distance in NumberContourNodes. Circles join
// only in NumberContourNodesBasic, which checks them separately from the grid.
bool TakesPart(const ContourEntity& e) {
    return e.type == kEntityLine || e.type == kEntityArc || e.type == kEntityPoint;
}

// A grid of the pieces' ends: cell keys are hashed, so two cells may share their pieces; that only adds
// candidates, which the exact distances then sort out.
class EndGrid {
public:
    // The cell is twice the search radius, so an end within that radius of p always falls in one
    // of the 3 x 3 cells around p's cell. The 1e-9 floor keeps a zero or negative radius from
    // making a zero cell size.
    EndGrid(const ContourEntityStage& stage, double radius) : cell_(std::max(2.0 * radius, 1e-9)) {
        ends_.reserve(2 * static_cast<std::size_t>(std::max(stage.ContourEntityCount, 0)));
        for (int j = 0; j < stage.ContourEntityCount; ++j) {
            const ContourEntity& e = stage.ContourEntityTable[static_cast<std::size_t>(j)];
            if (!TakesPart(e)) continue;
            ends_.add(host::ge::cellKey(Cell(e.startPoint.x), Cell(e.startPoint.y)), j);
            // A piece whose two ends coincide, such as a point, is filed once.
            if (!(e.endPoint == e.startPoint)) ends_.add(host::ge::cellKey(Cell(e.endPoint.x), Cell(e.endPoint.y)), j);
        }
        // Called after every end has been added, before any Around call reads the grid.
        ends_.index();
    }

    // The pieces after `after` with an end in the cells around p, ascending, each once.
    void Around(const Point3d& p, int after, std::vector<int>& out) const {
        // Candidates come out ascending, so callers join and number ends in table order.
        out.clear();
        const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                ends_.forEach(host::ge::cellKey(cx + dx, cy + dy), [&](int piece) {
                    if (piece > after) out.push_back(piece);
                });
            }
        }
        // A piece with both ends near p, or found in two hashed cells, would otherwise appear
        // twice.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    // Keeps the floor of a huge or infinite coordinate inside the int64 range before the cast.
    static constexpr double kCellLimit = 4.0e18;

    std::int64_t Cell(double v) const {
        const double c = std::floor(v / cell_);
        // A NaN never compares equal to itself, so this catches NaN coordinates.
        if (!(c == c)) return 0;  // NaN: any cell will do, the distance test refuses it
        return static_cast<std::int64_t>(std::clamp(c, -kCellLimit, kCellLimit));
    }

    double cell_;
    host::ge::CellRuns<int> ends_;
};

// The numbering of one end of one piece.
class EndNumbering {
public:
    EndNumbering(ContourEntityStage& stage, std::uint32_t& lastNode, bool& warned)
        : stage_(stage), lastNode_(lastNode), warned_(warned) {}

    // Gives end `atStart` of piece i a node shared with ends of later pieces. Only pieces after i
    // are looked at, because earlier ones have already numbered their own ends. Ends within
    // exactTolerance are joined at once. Ends farther away but within joinDist are only
    // remembered, and are used just when no exact join happened.
    void Number(int i, bool atStart, const EndGrid& grid, double joinDist, double exactTolerance) {
        ContourEntity& e = Record(i);
        std::uint32_t& ownNode = atStart ? e.startNode : e.endNode;
        // An end that an earlier piece already joined keeps its node.
        if (ownNode != 0) return;
        const Point3d p = atStart ? e.startPoint : e.endPoint;
        members_ = 0;
        nearStarts_.clear();
        nearEnds_.clear();

        // Each candidate end is counted only once. Whichever of f's two ends lies nearer is
        // tested, and a tie goes to the start. For example, with exactTolerance 0.01 and joinDist
        // 0.5, an end 0.3 away is kept as near, and an end 0.005 away is joined.
        grid.Around(p, i, candidates_);
        for (int j : candidates_) {
            ContourEntity& f = Record(j);
            if (f.kind != e.kind || !TakesPart(f)) continue;
            const double dS = Distance2d(p.x, p.y, f.startPoint.x, f.startPoint.y);
            const double dE = Distance2d(p.x, p.y, f.endPoint.x, f.endPoint.y);
            if (dE < dS) {
                if (dE <= exactTolerance) {
                    if (f.endNode == 0) Join(ownNode, f.endNode);
                } else if (dE <= joinDist) {
                    AddNear(nearEnds_, j);
                }
            } else {
                if (dS <= exactTolerance) {
                    if (f.startNode == 0) Join(ownNode, f.startNode);
                } else if (dS <= joinDist) {
                    AddNear(nearStarts_, j);
                }
            }
        }

        // An exact join outranks all near ends: they stay free for a later piece's own end. Only a
        // node formed by an exact join is added to NodeList here.
        if (members_ > 1) {
            stage_.NodeList.push_back(node_);
            return;
        }
        // Starts are joined before ends, each only if still free. The node is created on the first
        // of these joins.
        for (int j : nearStarts_) {
            if (Record(j).startNode == 0) Join(ownNode, Record(j).startNode);
        }
        for (int j : nearEnds_) {
            if (Record(j).endNode == 0) Join(ownNode, Record(j).endNode);
        }
    }

private:
    ContourEntity& Record(int i) { return stage_.ContourEntityTable[static_cast<std::size_t>(i)]; }

    // The first join creates a new node id and counts two ends, this one and the other piece's
    // end. Later joins to the same node add one each.
    void Join(std::uint32_t& ownNode, std::uint32_t& slot) {
        if (members_ == 0) {
            node_ = ++lastNode_;
            ownNode = node_;
            slot = node_;
            members_ = 2;
        } else {
            slot = node_;
            ++members_;
        }
    }

    // The list is capped at kNearCandidateCapacity. Ends beyond the cap are not joined here, and
    // the warning is printed once.
    void AddNear(std::vector<int>& list, int j) {
        if (list.size() < kNearCandidateCapacity) {
            list.push_back(j);
        } else if (!warned_) {
            warned_ = true;
            PrintLocalized(kTooManyNearEnds, static_cast<int>(kNearCandidateCapacity));
        }
    }

    ContourEntityStage& stage_;
    std::uint32_t& lastNode_;
    // Shared with the caller, so the id counter and the warning flag persist across every Number
    // call.
    bool& warned_;
    std::uint32_t node_ = 0;
    int members_ = 0;
    std::vector<int> nearStarts_, nearEnds_, candidates_;
};

}  // namespace

// With autoConnect 1, every end within joinDist counts as exact. For example, joinDist 0.5 gives a
// tolerance of 0.5, so the near lists stay empty.
double ExactNodeTolerance(double joinDist, int autoConnect) {
    if (autoConnect == 1) return joinDist;
    return std::min(kExactNodeTolerance, joinDist);
}

int NumberContourNodes(ContourEntityStage& stage, double joinDist, double exactTolerance) {
    // The grid radius covers the larger of the two distances, so no end that either test accepts
    // is missed.
    const EndGrid grid(stage, std::max({joinDist, exactTolerance, 0.0}));
    std::uint32_t lastNode = 0;
    bool warned = false;
    EndNumbering numbering(stage, lastNode, warned);
    // The last piece is never the one numbering, since it has no later pieces. Its ends get nodes
    // only as candidates of earlier ones.
    for (int i = 0; i + 1 < stage.ContourEntityCount; ++i) {
        if (!TakesPart(stage.ContourEntityTable[static_cast<std::size_t>(i)])) continue;
        numbering.Number(i, true, grid, joinDist, exactTolerance);
        numbering.Number(i, false, grid, joinDist, exactTolerance);
    }
    return 0;
}

// Joins ends of lines, arcs, points and circles that lie strictly closer than joinDist. Unlike
// NumberContourNodes, it has no exact tolerance and no near lists.
int NumberContourNodesBasic(ContourEntityStage& stage, double joinDist) {
    auto takesPart = [](const ContourEntity& e) { return TakesPart(e) || e.type == kEntityCircle; };
    // The grid holds lines, arcs and points; circles are few and are looked at apart.
    const EndGrid grid(stage, std::max(joinDist, 0.0));
    std::vector<int> circles, candidates;
    for (int j = 0; j < stage.ContourEntityCount; ++j) {
        if (stage.ContourEntityTable[static_cast<std::size_t>(j)].type == kEntityCircle) circles.push_back(j);
    }
    std::uint32_t lastNode = 0;
    for (int i = 0; i + 1 < stage.ContourEntityCount; ++i) {
        ContourEntity& e = stage.ContourEntityTable[static_cast<std::size_t>(i)];
        if (!takesPart(e)) continue;
        for (bool atStart : {true, false}) {
            std::uint32_t& ownNode = atStart ? e.startNode : e.endNode;
            if (ownNode != 0) continue;
            const Point3d p = atStart ? e.startPoint : e.endPoint;
            grid.Around(p, i, candidates);
            // Circles are not in the grid, so each later circle is a candidate for every end.
            // Sorting merges them into table order.
            for (int j : circles) {
                if (j > i) candidates.push_back(j);
            }
            std::sort(candidates.begin(), candidates.end());
            std::uint32_t node = 0;
            int members = 0;
            for (int j : candidates) {
                ContourEntity& f = stage.ContourEntityTable[static_cast<std::size_t>(j)];
                if (f.kind != e.kind || !takesPart(f)) continue;
                const double dS = Distance2d(p.x, p.y, f.startPoint.x, f.startPoint.y);
                const double dE = Distance2d(p.x, p.y, f.endPoint.x, f.endPoint.y);
                std::uint32_t* slot = nullptr;
                if (dE < dS) {
                    if (dE < joinDist && f.endNode == 0) slot = &f.endNode;
                } else if (dS < joinDist && f.startNode == 0) {
                    slot = &f.startNode;
                }
                if (!slot) continue;
                // members counts this end as 1, so a node with any join reaches 2 and is always
                // listed.
                if (members == 0) {
                    node = ++lastNode;
                    ownNode = node;
                    members = 1;
                }
                *slot = node;
                ++members;
                // A circle has one node for both its ends, so the end node is mirrored from the
                // start.
                if (f.type == kEntityCircle) f.endNode = f.startNode;
            }
            if (e.type == kEntityCircle) e.endNode = e.startNode;
            if (members > 1) stage.NodeList.push_back(node);
        }
    }
    return 0;
}

// Builds a compressed table: node n's pieces are members_[first_[n]] up to members_[first_[n+1]],
// ascending. It reflects the node numbers at build time, so it must be rebuilt after renumbering.
NodeMemberIndex::NodeMemberIndex(const ContourEntityStage& stage) {
    const auto records = std::span(stage.ContourEntityTable).first(static_cast<std::size_t>(stage.ContourEntityCount));
    // A piece whose two ends share a node is listed there once.
    const auto endCounts = [](const ContourEntity& e) { return e.endNode != 0 && e.endNode != e.startNode; };
    std::uint32_t lastNode = 0;
    // The largest node id sets the table size. With no nodes at all, the table stays empty and
    // every lookup returns nothing.
    for (const ContourEntity& e : records) lastNode = std::max({lastNode, e.startNode, e.endNode});
    if (lastNode == 0) return;
    // Counted first, then placed: first_[n + 1] counts node n's pieces and then, summed, ends its run.
    first_.assign(static_cast<std::size_t>(lastNode) + 2, 0);
    for (const ContourEntity& e : records) {
        if (e.startNode != 0) ++first_[std::size_t{e.startNode} + 1];
        if (endCounts(e)) ++first_[std::size_t{e.endNode} + 1];
    }
    for (std::size_t n = 1; n < first_.size(); ++n) first_[n] += first_[n - 1];
    members_.resize(first_.back());
    // next[n] is the next free place in node n's run. The pieces are placed in index order, which
    // keeps each run ascending.
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ContourEntity& e = records[i];
        if (e.startNode != 0) members_[next[e.startNode]++] = static_cast<int>(i);
        if (endCounts(e)) members_[next[e.endNode]++] = static_cast<int>(i);
    }
}

std::span<const int> NodeMemberIndex::Candidates(std::uint32_t node) const {
    // Unknown node ids give an empty run. Node 0 is always empty, because ends without a node are
    // never counted.
    if (static_cast<std::size_t>(node) + 1 >= first_.size()) return {};
    return std::span(members_).subspan(first_[node], first_[std::size_t{node} + 1] - first_[node]);
}

// The kinds listed here are left out of the three-or-more check. Every other kind counts.
bool CountsAtTripleNode(ContourKind kind) {
    switch (kind) {
        case ContourKind::EngraveLine:
        case ContourKind::NoLeadIn:
        case ContourKind::CommonLine:
        case ContourKind::MarkPoint:
        case ContourKind::KindJumperPoint:
        case ContourKind::HeatTreatmentLine:
        case ContourKind::InsideCutLine:
        case ContourKind::EngraveAndMarkLine:
        case ContourKind::MarkLine:
            return false;
        default:
            return true;
    }
}

// Fills stage.NodeMembers with the pieces now touching node and returns how many were taken. It
// rechecks each candidate, so pieces that were dropped or renumbered since the index was built are
// skipped.
int FillNodeMembers(ContourEntityStage& stage, const NodeMemberIndex& index, std::uint32_t node,
                    NodeMemberFilter filter) {
    stage.NodeMembers.clear();
    bool reported = false;
    for (int i : index.Candidates(node)) {
        const ContourEntity& e = stage.ContourEntityTable[static_cast<std::size_t>(i)];
        if (e.startNode != node && e.endNode != node) continue;
        if (filter == NodeMemberFilter::TripleCounted && !CountsAtTripleNode(e.kind)) continue;
        // Pieces past kNodeMembersCapacity are left out, and the message is printed once per call,
        // at the first piece left out.
        if (stage.NodeMembers.size() >= static_cast<std::size_t>(kNodeMembersCapacity)) {
            if (!reported) {
                reported = true;
                const Point3d at = e.startNode == node ? e.startPoint : e.endPoint;
                PrintLocalized(kTooManyNodeMembers, kNodeMembersCapacity, at.x, at.y, kNodeMembersCapacity);
            }
            continue;
        }
        stage.NodeMembers.push_back(i);
    }
    return static_cast<int>(stage.NodeMembers.size());
}
