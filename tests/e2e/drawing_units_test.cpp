// Drawings in every length unit a drawing can name ($INSUNITS 0 to 24), cut by a shop whose settings and
// postprocessor are in millimetres: each part is programmed at its true size, and the scaling is said once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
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
namespace drawing_units_test {

namespace fs = std::filesystem;
using e2e::count;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

constexpr double kSurveyFootMm = 1200.0 / 3937.0 * 1000.0;

// Each $INSUNITS code with millimetres per unit as the DXF reference gives them (0: a drawing without units, cut
// in the settings' millimetres), and the name the note gives it.
struct Unit {
    int code;
    double mm;
    const char* name;  // nullptr: nothing to scale, nothing said
};
const Unit kUnits[] = {
    {0, 1.0, nullptr},
    {1, 25.4, nullptr},
    {2, 304.8, "feet"},
    {3, 1609344.0, "miles"},
    {4, 1.0, nullptr},
    {5, 10.0, "centimetres"},
    {6, 1000.0, "metres"},
    {7, 1e6, "kilometres"},
    {8, 25.4e-6, "microinches"},
    {9, 0.0254, "mils"},
    {10, 914.4, "yards"},
    {11, 1e-7, "angstroms"},
    {12, 1e-6, "nanometres"},
    {13, 1e-3, "microns"},
    {14, 100.0, "decimetres"},
    {15, 1e4, "decametres"},
    {16, 1e5, "hectometres"},
    {17, 1e12, "gigametres"},
    {18, 1.495978707e14, "astronomical units"},
    {19, 9.4607304725808e18, "light years"},
    {20, 3.0856775814913673e19, "parsecs"},
    {21, kSurveyFootMm, "US survey feet"},
    {22, kSurveyFootMm / 12.0, "US survey inches"},
    {23, kSurveyFootMm * 3.0, "US survey yards"},
    {24, kSurveyFootMm * 5280.0, "US survey miles"},
};

// A plate of 120 x 80 mm with a hole of radius 10 mm at (40, 40), drawn in the unit's numbers.
void WritePlate(const fs::path& path, const Unit& unit) {
    host::db::Database db;
    db.header().insUnits = unit.code;
    const double k = 1.0 / unit.mm;
    {
        host::db::ObjectPtr<host::db::BlockTableRecord> ms(db.modelSpaceId(), host::db::OpenMode::Write);
        auto plate = std::make_unique<host::db::LwPolyline>();
        for (const auto& c : {std::pair{0.0, 0.0}, {120.0, 0.0}, {120.0, 80.0}, {0.0, 80.0}}) {
            plate->addVertexAt(plate->numVerts(), {c.first * k, c.second * k}, 0.0, 0.0, 0.0);
        }
        plate->setClosed(true);
        auto hole = std::make_unique<host::db::Circle>(host::ge::Point3d(40 * k, 40 * k, 0), 10 * k);
        for (auto* e : {static_cast<host::db::Entity*>(plate.get()), static_cast<host::db::Entity*>(hole.get())}) {
            e->setLayer(db.recordId(host::db::TableKind::Layer, "0"));
        }
        ASSERT_EQ(ms->appendEntity(std::move(plate)), host::db::Status::Ok);
        ASSERT_EQ(ms->appendEntity(std::move(hole)), host::db::Status::Ok);
    }
    std::string error;
    ASSERT_TRUE(host::dxf::writeDxfFile(db, path, &error)) << error;
}

// The X and Y an NC program cuts to (G01 to G03, modal), and the centres of its arcs (I and J from the start).
struct Cuts {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    std::vector<std::pair<double, double>> centres;
};
Cuts ReadCuts(const std::string& program) {
    Cuts cuts;
    std::istringstream in(program);
    double x = 0, y = 0;
    int motion = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find('(') != std::string::npos) line.erase(line.find('('));
        double nx = x, ny = y, i = 0, j = 0;
        bool moved = false;
        for (std::size_t p = 0; p < line.size(); ++p) {
            const char c = line[p];
            if (c != 'G' && c != 'X' && c != 'Y' && c != 'I' && c != 'J') continue;
            const double v = std::strtod(line.c_str() + p + 1, nullptr);
            if (c == 'G' && v >= 0 && v <= 3) motion = static_cast<int>(v);
            if (c == 'X') nx = v, moved = true;
            if (c == 'Y') ny = v, moved = true;
            if (c == 'I') i = v;
            if (c == 'J') j = v;
        }
        if (moved && motion != 0) {
            cuts.minX = std::min(cuts.minX, nx), cuts.maxX = std::max(cuts.maxX, nx);
            cuts.minY = std::min(cuts.minY, ny), cuts.maxY = std::max(cuts.maxY, ny);
            if (motion >= 2) cuts.centres.emplace_back(x + i, y + j);
        }
        if (moved) x = nx, y = ny;
    }
    return cuts;
}

// Before: a drawing in centimetres was programmed at a tenth of its size (a 120 mm plate 12 mm wide), one in
// microns at a thousand times it, with a note that no machine works in the unit; codes above 20 (US survey units)
// were not even read. Now every unit is a known factor to millimetres or inches.
TEST(DrawingUnits, EveryUnitADrawingCanNameIsCutAtItsTrueSize) {
    for (const Unit& unit : kUnits) {
        SCOPED_TRACE("$INSUNITS " + std::to_string(unit.code));
        ScratchFolder folder;
        WritePlate(folder / "plate.dxf", unit);
        const std::string script = "setBaseLine\nALL\n\nNCCreateContour\noptional msgbox OK\nNCSliceAuto\nNCCreate\n"
                                   "file " + (folder / "plate.nc").string() + "\ndlg set 249 Plate\ndlg press OK\n";
        const RunResult r = e2e::runLaserScript(folder / "plate.dxf", folder, script, folder / "saved.dxf");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
        const Cuts cuts = ReadCuts(readBytes(folder / "plate.nc"));
        // The outline's corners are reached; lead-ins (6 mm) may reach beyond it, nothing farther.
        EXPECT_NEAR(cuts.maxX, 120.0, 6.5) << r.out;
        EXPECT_NEAR(cuts.maxY, 80.0, 6.5) << r.out;
        EXPECT_NEAR(cuts.minX, 0.0, 6.5) << r.out;
        EXPECT_GE(cuts.maxX, 119.999) << r.out;
        EXPECT_GE(cuts.maxY, 79.999) << r.out;
        ASSERT_FALSE(cuts.centres.empty()) << r.out;
        for (const auto& [cx, cy] : cuts.centres) {
            EXPECT_NEAR(cx, 40.0, 0.002);
            EXPECT_NEAR(cy, 40.0, 0.002);
        }
        const std::string said = unit.name ? std::string("The drawing is drawn in ") + unit.name + ": it is scaled by"
                                           : std::string("it is scaled by");
        EXPECT_EQ(count(r.out, said), unit.name ? 1u : 0u) << r.out;
        // The saved drawing is at its true size and says the unit it is now drawn in.
        host::dxf::ReadResult saved = host::dxf::readDxfFile(folder / "saved.dxf");
        ASSERT_TRUE(saved) << saved.error;
        if (unit.name) {
            const int insUnits = saved.database->header().insUnits;
            EXPECT_TRUE(insUnits == 1 || insUnits == 4) << insUnits;
        }
    }
}

// The note in the user's language.
TEST(DrawingUnits, TheScalingIsSaidInRussianToo) {
    ScratchFolder folder;
    WritePlate(folder / "plate.dxf", kUnits[5]);
    const fs::path registry = e2e::writeLanguageRegistry(folder, "RU");
    writeBytes(folder / "run.scr", "setBaseLine\nALL\n\n");
    const RunResult r = e2e::cadhost({(folder / "plate.dxf").string(), "--load", "laser", "--registry",
                                      registry.string(), "--script", (folder / "run.scr").string()},
                                     folder);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(count(r.out, "Чертёж выполнен в единицах \"сантиметры\": он масштабирован с коэффициентом 10 в "
                           "единицы \"миллиметры\""),
              1u)
        << r.out;
}

}  // namespace drawing_units_test
