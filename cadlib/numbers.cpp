// Unit conversion, areas, distances, grid rounding and hexadecimal text.
#include "cadlib/numbers.h"

#include <cmath>
#include <iterator>

#include "cadlib/angles.h"

// Only millimetres (0) is told apart: any other from-code counts as inches, so 2 from inches to
// millimetres gives 50.8, and 50.8 from millimetres to inches gives 2.
double ConvertUnits(int from, int to, double value) {
    if (from == to) return value;
    if (from == kUnitMillimetres) return value / kMillimetresPerInch;
    return value * kMillimetresPerInch;
}

int UnitOfDrawing(int insUnits, int otherwise) {
    // The $INSUNITS codes for inches and millimetres, which are not the settings' own codes used
    // in the answers.
    constexpr int kDrawingInInches = 1, kDrawingInMillimetres = 4;
    if (insUnits == kDrawingInInches) return kUnitInches;
    if (insUnits == kDrawingInMillimetres) return kUnitMillimetres;
    return otherwise;
}

bool MachineUnitOfDrawing(int insUnits, MachineUnitFactor& out) {
    // A US survey foot is 1200/3937 m; its inch, yard and mile follow from it.
    constexpr double kSurveyInch = 100.0 / 3937.0 / 0.0254;
    struct Row {
        int unit;
        double factor;
    };
    // Row i-1 serves $INSUNITS code i, so the rows must stay in code order; code 6 (metres)
    // answers millimetres with factor 1000.
    static constexpr Row kRows[] = {
        {kUnitInches, 1.0},                      // 1 inches
        {kUnitInches, 12.0},                     // 2 feet
        {kUnitInches, 63360.0},                  // 3 miles
        {kUnitMillimetres, 1.0},                 // 4 millimetres
        {kUnitMillimetres, 10.0},                // 5 centimetres
        {kUnitMillimetres, 1e3},                 // 6 metres
        {kUnitMillimetres, 1e6},                 // 7 kilometres
        {kUnitInches, 1e-6},                     // 8 microinches
        {kUnitInches, 1e-3},                     // 9 mils
        {kUnitInches, 36.0},                     // 10 yards
        {kUnitMillimetres, 1e-7},                // 11 angstroms
        {kUnitMillimetres, 1e-6},                // 12 nanometres
        {kUnitMillimetres, 1e-3},                // 13 microns
        {kUnitMillimetres, 1e2},                 // 14 decimetres
        {kUnitMillimetres, 1e4},                 // 15 decametres
        {kUnitMillimetres, 1e5},                 // 16 hectometres
        {kUnitMillimetres, 1e12},                // 17 gigametres
        {kUnitMillimetres, 1.495978707e14},      // 18 astronomical units
        {kUnitMillimetres, 9.4607304725808e18},  // 19 light years
        {kUnitMillimetres, 3.0856775814913673e19},  // 20 parsecs
        {kUnitInches, 12.0 * kSurveyInch},       // 21 US survey feet
        {kUnitInches, kSurveyInch},              // 22 US survey inches
        {kUnitInches, 36.0 * kSurveyInch},       // 23 US survey yards
        {kUnitInches, 63360.0 * kSurveyInch},    // 24 US survey miles
    };
    // Codes 0, negative ones and any above the table's size fall outside it and leave out
    // unchanged.
    if (insUnits < 1 || insUnits > static_cast<int>(std::size(kRows))) return false;
    out.unit = kRows[insUnits - 1].unit;
    out.factor = kRows[insUnits - 1].factor;
    return true;
}

double HalfProduct(double a, double b) { return a * b * 0.5; }

double CircleArea(double r) { return cadlib::kPi * r * r; }

double Distance2d(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double BulgeRadius(double b, double h) {
    if (b == 0.0) return 0.0;
    // With b = 1 (a half circle) and h = 5 the radius is (1 + 1) * 5 / 2 = 5; a negative bulge
    // with a positive h gives a negative radius.
    return (b * b + 1.0) * h / (2.0 * b);
}

double RoundToFraction(double v, std::int64_t n) {
    if (n == 0) return 0.0;
    // With v = 2.3 and n = 4: 9.2 + 0.5 = 9.7, which truncates to 9, and 9 / 4 gives 2.25.
    const double scaled = v * static_cast<double>(n) + 0.5;
    // 2^63: the first double a 64-bit integer cannot hold; converting it or more would be undefined.
    constexpr double kInt64Limit = 9223372036854775808.0;
    // The negated test also sends NaN here, since every comparison with NaN is false.
    if (!(scaled > -kInt64Limit && scaled < kInt64Limit)) return v;
    return static_cast<double>(static_cast<std::int64_t>(scaled)) / static_cast<double>(n);
}

std::uint32_t HexTextToNumber(std::string_view text) {
    std::uint32_t value = 0;
    // Tracing "0x1F": '0' and 'x' leave 0, then '1' gives 1 and 'F' gives 1 * 16 + 15 = 31.
    for (char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = std::uint32_t(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = std::uint32_t(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = std::uint32_t(c - 'a' + 10);
        } else if (c != 'x' && c != 'X') {
            // The first character that is neither a digit nor x ends the number, so "12G3" gives
            // 0x12, which is 18.
            break;
        }
        value = value * 16u + digit;  // unsigned: wraps at 32 bits
    }
    return value;
}

void CopyPoint3d(const host::ge::Point3d& source, host::ge::Point3d& target) { target = source; }

void CopyPoint(const host::ge::Point3d& source, host::ge::Point3d& target) { target = source; }
