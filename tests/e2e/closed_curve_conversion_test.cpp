// Closed curves converted the way a shop converts them (splines and ellipses on "all", whatever the segment type
// and precision, then the base kind on all and contour creation): every closed curve stays closed, in model space
// and inside block definitions alike, and the check refuses nothing the conversion could have converted.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/tables.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

// Named, so that the helpers stay apart from those of the other tests built into one unit with them.
namespace closed_curve_conversion_test {

namespace fs = std::filesystem;
using e2e::count;
using e2e::RunResult;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using host::ge::Point3d;
using host::sys::testing::ScratchFolder;

constexpr double kPi = 3.14159265358979323846;

// A closed clamped cubic round `centre` through sixteen control points on a circle of radius r, one of them
// taken three times: the curve stops there, and samples even in its parameter crowd to a few hundred-thousandths
// of a unit apart, below contour creation's joining distance.
std::unique_ptr<host::db::Spline> ClosedSpline(const Point3d& centre, double r) {
    std::vector<Point3d> points;
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * kPi * i / 16;
        points.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0);
        if (i == 5) {
            points.push_back(points.back());
            points.push_back(points.back());
        }
    }
    points.push_back(points.front());
    const int inner = static_cast<int>(points.size()) - 4;
    std::vector<double> knots = {0, 0, 0, 0};
    for (int k = 1; k <= inner; ++k) knots.push_back(k);
    for (int k = 0; k < 4; ++k) knots.push_back(inner + 1);
    auto spline = std::make_unique<host::db::Spline>();
    EXPECT_EQ(spline->setNurbsData(3, 1 | 8, knots, points), host::db::Status::Ok);
    return spline;
}

ObjectId Append(ObjectId space, std::unique_ptr<host::db::Entity> entity, host::db::Database& db) {
    ObjectPtr<host::db::BlockTableRecord> record(space, OpenMode::Write);
    entity->setLayer(db.recordId(host::db::TableKind::Layer, "0"));
    ObjectId id;
    EXPECT_EQ(record->appendEntity(std::move(entity), &id), host::db::Status::Ok);
    return id;
}

// A plate 400 x 200 with closed splines of radius 0.5 to 40 in model space; with `blocks`, also a block of a
// closed spline and an ellipse, inserted twice, and a spline whose control points are one point (it draws
// nothing). Holes: 6 loose, 2 x 2 from the block.
void WritePlate(const fs::path& path, bool blocks) {
    host::db::Database db;
    db.header().insUnits = 4;
    const ObjectId model = db.modelSpaceId();
    auto plate = std::make_unique<host::db::LwPolyline>();
    for (const auto& c : {Point3d(0, 0, 0), Point3d(400, 0, 0), Point3d(400, 200, 0), Point3d(0, 200, 0)}) {
        plate->addVertexAt(plate->numVerts(), {c.x, c.y}, 0.0, 0.0, 0.0);
    }
    plate->setClosed(true);
    Append(model, std::move(plate), db);
    double x = 10;
    for (const double r : {0.5, 1.5, 4.0, 12.0, 25.0, 40.0}) {
        x += r + 6;
        Append(model, ClosedSpline({x, 60, 0}, r), db);
        x += r;
    }
    std::string error;
    if (!blocks) {
        ASSERT_TRUE(host::dxf::writeDxfFile(db, path, &error)) << error;
        return;
    }
    ObjectId block;
    {
        ObjectPtr<host::db::SymbolTable> blocks(db.tableId(host::db::TableKind::Block), OpenMode::Write);
        ASSERT_EQ(blocks->add(std::make_unique<host::db::BlockTableRecord>("SLOTS"), &block), host::db::Status::Ok);
    }
    Append(block, ClosedSpline({0, 0, 0}, 6), db);
    auto ellipse = std::make_unique<host::db::Ellipse>();
    ASSERT_EQ(ellipse->set({30, 0, 0}, {0, 0, 1}, {12, 0, 0}, 0.5, 0.0, 2 * kPi), host::db::Status::Ok);
    Append(block, std::move(ellipse), db);
    for (const double bx : {60.0, 200.0}) {
        Append(model, std::make_unique<host::db::BlockReference>(Point3d(bx, 150, 0), block), db);
    }
    auto none = std::make_unique<host::db::Spline>();
    ASSERT_EQ(none->setNurbsData(3, 8, {0, 0, 0, 0, 1, 1, 1, 1}, std::vector<Point3d>(4, Point3d(350, 150, 0))),
              host::db::Status::Ok);
    Append(model, std::move(none), db);
    ASSERT_TRUE(host::dxf::writeDxfFile(db, path, &error)) << error;
}

// The shop's conversions and contour creation on the plate, with the segment type and precision given.
RunResult ConvertAndCreateContours(const ScratchFolder& folder, const std::string& type, const std::string& precision) {
    const std::string script = "Convert_Spline_to_Polyline\nALL\n\n" + type + "\n" + precision +
                               "\nConvert_Ellipse_to_Polyline\nALL\n\nsetBaseLine\nALL\n\n"
                               "NCCreateContour\noptional msgbox OK\n";
    return e2e::runLaserScript(folder / "plate.dxf", folder, script, folder / "out.dxf");
}

// Before: at precision 99 (straight or arc segments) the samples where the curve stops were kept down to a few
// hundred-thousandths apart; contour creation joined across them and found one to four of the six converted
// splines unclosed (cut along the line without the kerf).
TEST(ClosedCurveConversion, ClosedSplinesStayClosedWhateverTheSegmentTypeAndPrecision) {
    ScratchFolder folder;
    WritePlate(folder / "plate.dxf", false);
    for (const char* type : {"0", "1"}) {
        for (const char* precision : {"0", "10", "99"}) {
            SCOPED_TRACE(std::string("segment type ") + type + ", precision " + precision);
            const RunResult r = ConvertAndCreateContours(folder, type, precision);
            ASSERT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_EQ(count(r.out, "Converted Splines - 6"), 1u) << r.out;
            EXPECT_EQ(count(r.out, "All contours = 7, Unclose = 0, Inside = 6, Outside = 1"), 1u) << r.out;
        }
    }
}

// Before: the spline and the ellipse inside the block came out of contour creation's explode unconverted and the
// check refused the drawing ("Number of splines", "Number of ellipses"), though both conversions had run on all;
// the spline of no length stayed a spline, counted as converted, and the check refused the drawing for it too.
TEST(ClosedCurveConversion, WhatTheCheckRefusesTheConversionsReach) {
    ScratchFolder folder;
    WritePlate(folder / "plate.dxf", true);
    const RunResult r = ConvertAndCreateContours(folder, "1", "10");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Six loose splines and the block's one (its definition is converted once for both references).
    EXPECT_EQ(count(r.out, "Converted Splines - 7"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "Splines not converted - 1"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "Converted ellipses - 1"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "Number of splines"), 0u) << r.out;
    EXPECT_EQ(count(r.out, "Number of ellipses"), 0u) << r.out;
    EXPECT_EQ(count(r.out, "All contours = 11, Unclose = 0, Inside = 10, Outside = 1"), 1u) << r.out;
}

}  // namespace closed_curve_conversion_test
