// The drawing seen from above as contour creation reads it, against python3-ezdxf's reading of the same file: a
// seeded generator (plan_geometry_diff.py) draws every kind the host reads, with normals exactly plan, near plan
// and tilted, references and arrays nested three deep with mirrors, rotations, base points and unequal scales, in
// model space and a layout; the host takes each entity apart as contour creation does (explode of references,
// every cell of an array, and of polylines; pieces turned into the plan plane through the arbitrary-axis rule;
// curves out of it replaced by their shadows) and writes the box of what it would cut; ezdxf's disassemble and
// its own arbitrary-axis rule give the box of the same entity. They agree within 1e-6 of the drawing's size, or
// the host names the entity as one it does not cut.
//
// KESTRION_PLAN_DIFF_ENTITIES=1000000 runs the long run (drawings of 2000 entities from seeds 1000 on) instead of
// the few thousand entities of the suite; KESTRION_PLAN_DIFF_FIRST_SEED starts it at another seed, so that the long
// run can be cut into chunks run side by side (1000000 entities from 1000 are 334000 from 1000, 334000 from 1167
// and 332000 from 1334).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/face_up.h"
#include "host/db/tables.h"
#include "host/dxf/dxf_file.h"
#include "host/ed/commands/explode.h"
#include "host/ge/angle.h"

namespace host::ed {
namespace {

namespace fs = std::filesystem;
using db::ObjectId;
using db::ObjectPtr;
using db::OpenMode;

const fs::path kScript = KESTRION_SOURCE_DIR "/host/ed/commands/tests/plan_geometry_diff.py";
constexpr const char* kPython = "/usr/bin/python3";

struct Box {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(const ge::Point3d& p) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    bool empty() const { return !(minX <= maxX); }
};

// The ends and the points of largest and smallest x and y of centre + a cos t + b sin t, t from t0 to t1.
void addConjugate(Box& box, const ge::Point3d& c, const ge::Vector3d& a, const ge::Vector3d& b, double t0, double t1) {
    std::vector<double> ts = {t0, t1};
    for (const double base : {std::atan2(b.x, a.x), std::atan2(b.y, a.y)}) {
        for (double t : {base, base + ge::kPi}) {
            while (t < t0) t += 2 * ge::kPi;
            while (t > t0 + 2 * ge::kPi) t -= 2 * ge::kPi;
            if (t <= t1) ts.push_back(t);
        }
    }
    for (const double t : ts) box.add(c + a * std::cos(t) + b * std::sin(t));
}

void addEllipse(Box& box, const db::Ellipse& e) {
    addConjugate(box, e.center(), e.majorAxis(), e.minorAxis(), e.startParam(), e.endParam());
}

// The host's view of one entity: the box of what contour creation would cut of it, or why it cuts nothing.
struct View {
    Box box;
    std::string named;
};

// Takes the entity apart in its drawing (which it changes) as contour creation does.
View viewOf(ObjectId id) {
    static const char* trace = std::getenv("KESTRION_PLAN_DIFF_TRACE");
    const bool tracing = trace && id.handle().text() == trace;
    View view;
    std::vector<ObjectId> pending = {id};
    while (!pending.empty() && view.named.empty()) {
        const ObjectId current = pending.back();
        pending.pop_back();
        const auto* peeked = db::objectCast<const db::Entity*>(current.database()->peek(current));
        if (!peeked || peeked->isErased()) continue;
        const bool reference = db::objectCast<const db::BlockReference*>(peeked) != nullptr;
        const bool polyline = db::objectCast<const db::LwPolyline*>(peeked) ||
                              db::objectCast<const db::PolylineWithVertices*>(peeked);
        if (reference || polyline) {
            std::vector<ObjectId> made;
            const db::Status s = explodeEntity(current, &made);
            if (s == db::Status::Ok) {
                pending.insert(pending.end(), made.begin(), made.end());
                continue;
            }
            if (polyline && s == db::Status::NotApplicable) {
                // Without a segment of any length: removed and counted as an object without length.
                view.named = "no-length";
                break;
            }
            if (reference && s == db::Status::NotApplicable) {
                const auto* ref = db::objectCast<const db::BlockReference*>(peeked);
                const auto* block =
                    db::objectCast<const db::BlockTableRecord*>(current.database()->peek(ref->blockTableRecord()));
                if (block && block->entityIds().empty()) continue;  // an empty block: nothing to cut
            }
            view.named = std::string("not-exploded:") + db::statusText(s);
            break;
        }
        ObjectPtr<db::Entity> e(current, OpenMode::Write);
        if (!e) {
            view.named = "not-opened";
            break;
        }
        if (db::turnFaceUp(*e) == db::FaceUp::Tilted &&
            (db::objectCast<db::Arc*>(e.get()) || db::objectCast<db::Circle*>(e.get()) ||
             db::objectCast<db::Ellipse*>(e.get()))) {
            const std::unique_ptr<db::Ellipse> shadow = db::planShadow(*e);
            if (!shadow) {
                view.named = "upright";
                break;
            }
            Box leaf;
            addEllipse(leaf, *shadow);
            if (tracing)
                std::fprintf(stderr, "shadow of %s %.9g %.9g %.9g %.9g\n", e->dxfName(), leaf.minX, leaf.minY, leaf.maxX,
                             leaf.maxY);
            addEllipse(view.box, *shadow);
            continue;
        }
        Box leaf;
        if (const auto* line = db::objectCast<const db::Line*>(e.get())) {
            leaf.add(line->start());
            leaf.add(line->end());
        } else if (const auto* arc = db::objectCast<const db::Arc*>(e.get())) {
            double end = arc->endAngle();
            if (end <= arc->startAngle()) end += 2 * ge::kPi;
            addConjugate(leaf, arc->center(), {arc->radius(), 0, 0}, {0, arc->radius(), 0}, arc->startAngle(), end);
        } else if (const auto* circle = db::objectCast<const db::Circle*>(e.get())) {
            addConjugate(leaf, circle->center(), {circle->radius(), 0, 0}, {0, circle->radius(), 0}, 0, 2 * ge::kPi);
        } else if (const auto* ellipse = db::objectCast<const db::Ellipse*>(e.get())) {
            addEllipse(leaf, *ellipse);
        } else if (const auto* spline = db::objectCast<const db::Spline*>(e.get())) {
            for (const ge::Point3d& p : spline->tessellate(2000)) leaf.add(p);
        } else if (const auto* point = db::objectCast<const db::PointEntity*>(e.get())) {
            leaf.add(point->position());
        }
        if (tracing)
            std::fprintf(stderr, "leaf %s %.9g %.9g %.9g %.9g\n", e->dxfName(), leaf.minX, leaf.minY, leaf.maxX, leaf.maxY);
        if (!leaf.empty()) {
            view.box.add({leaf.minX, leaf.minY, 0});
            view.box.add({leaf.maxX, leaf.maxY, 0});
        }
    }
    return view;
}

// Writes the host's line for every entity of model space and of each layout of the file.
bool writeHostView(const fs::path& dxf, const fs::path& out, std::string& error) {
    dxf::ReadResult read = dxf::readDxfFile(dxf);
    if (!read) {
        error = read.error;
        return false;
    }
    db::Database& d = *read.database;
    std::vector<ObjectId> entities;
    {
        ObjectPtr<db::SymbolTable> blocks(d.tableId(db::TableKind::Block), OpenMode::Read);
        for (ObjectId id : blocks->recordIds()) {
            ObjectPtr<db::BlockTableRecord> record(id, OpenMode::Read);
            if (!record || !record->isLayout()) continue;
            for (ObjectId e : record->entityIds()) entities.push_back(e);
        }
    }
    std::ofstream file(out);
    for (ObjectId id : entities) {
        const std::string handle = id.handle().text();
        const View view = viewOf(id);
        if (!view.named.empty()) {
            file << handle << " named " << view.named << "\n";
        } else if (!view.box.empty()) {
            char line[200];
            std::snprintf(line, sizeof line, " box %.17g %.17g %.17g %.17g\n", view.box.minX, view.box.minY,
                          view.box.maxX, view.box.maxY);
            file << handle << line;
        }
    }
    return bool(file);
}

struct Run {
    int status = 0;
    std::string out;
};

Run run(const std::string& command) {
    Run r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool ezdxfInstalled() { return run(std::string(kPython) + " -c 'import ezdxf'").status == 0; }

// One drawing of `count` entities from `seed`: generated, read by the host and by ezdxf, and compared.
void compareSeed(int seed, int count) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(count) + " entities");
    const fs::path folder = fs::temp_directory_path() / ("kestrion_plan_diff_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path dxf = folder / ("seed" + std::to_string(seed) + ".dxf");
    const fs::path host = folder / ("seed" + std::to_string(seed) + ".txt");
    const std::string script = std::string(kPython) + " " + kScript.string();
    const Run made = run(script + " make " + std::to_string(seed) + " " + std::to_string(count) + " " + dxf.string());
    ASSERT_EQ(made.status, 0) << made.out;
    std::string error;
    ASSERT_TRUE(writeHostView(dxf, host, error)) << error;
    const Run compared = run(script + " compare " + dxf.string() + " " + host.string());
    EXPECT_EQ(compared.status, 0) << compared.out;
    // The summary line tells what was compared; a run where nothing agreed would compare nothing.
    const std::size_t summary = compared.out.find("entities ");
    ASSERT_NE(summary, std::string::npos) << compared.out;
    std::printf("seed %d: %s", seed, compared.out.substr(summary).c_str());
    EXPECT_EQ(compared.out.find("agreed 0,"), std::string::npos) << compared.out;
    fs::remove_all(folder);
}

TEST(PlanGeometryDifferential, TheHostSeesFromAboveWhatEzdxfSees) {
    if (!ezdxfInstalled()) GTEST_SKIP() << "python3-ezdxf is not installed; scripts/setup installs it";
    if (const char* env = std::getenv("KESTRION_PLAN_DIFF_ENTITIES")) {
        const long total = std::atol(env);
        constexpr int kPerDrawing = 2000;
        const char* first = std::getenv("KESTRION_PLAN_DIFF_FIRST_SEED");
        for (long done = 0, seed = first ? std::atol(first) : 1000; done < total; done += kPerDrawing, ++seed)
            compareSeed(int(seed), int(std::min<long>(kPerDrawing, total - done)));
        return;
    }
    // Seeds that once disagreed are kept among the first.
    for (const int seed : {1, 2, 3}) compareSeed(seed, 1000);
}

}  // namespace
}  // namespace host::ed
