// Affine transforms: construction of the usual ones, products, determinant, inverse and the uniform-scale test.
#include "host/ge/matrix.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace host::ge {

namespace {

// The arbitrary-axis rule: a normal this close to the world z axis takes world y for its x axis construction.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

// Columns 0 to 2 take x, y and z and column 3 takes t. Row 3 keeps the 0 0 0 1 of the default
// constructor, so the linear part maps the unit axes onto x, y and z.
Matrix3d fromColumns(const Vector3d& x, const Vector3d& y, const Vector3d& z, const Vector3d& t = {}) {
    Matrix3d m;
    const Vector3d cols[4] = {x, y, z, t};
    for (int c = 0; c < 4; ++c) {
        m.entry(0, c) = cols[c].x;
        m.entry(1, c) = cols[c].y;
        m.entry(2, c) = cols[c].z;
    }
    return m;
}

// The transform that applies `linear` about `centre`: p -> centre + linear * (p - centre).
Matrix3d aboutCentre(Matrix3d linear, const Point3d& centre) {
    // The translation column becomes c − L·c, so p goes to L·p + c − L·c = c + L·(p − c) and the
    // centre stays fixed. Worked: scaling by 2 about (1,0,0) gives moved = (2,0,0) and translation
    // (−1,0,0), and (1,0,0) maps to 2 − 1 = 1. Any translation already in `linear` is overwritten,
    // not composed.
    const Vector3d c = centre - Point3d::kOrigin();
    const Vector3d moved = linear * c;
    linear.entry(0, 3) = c.x - moved.x;
    linear.entry(1, 3) = c.y - moved.y;
    linear.entry(2, 3) = c.z - moved.z;
    return linear;
}

}  // namespace

// Every factory starts from this and writes only rows 0 to 2, so row 3 stays 0 0 0 1. The point
// and vector products never read row 3.
Matrix3d::Matrix3d() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_[r][c] = (r == c) ? 1.0 : 0.0;
}

Matrix3d Matrix3d::translation(const Vector3d& v) {
    Matrix3d m;
    m.m_[0][3] = v.x;
    m.m_[1][3] = v.y;
    m.m_[2][3] = v.z;
    return m;
}

Matrix3d Matrix3d::rotation(double angle, const Vector3d& axis, const Point3d& centre) {
    const Vector3d u = axis.normal();
    // The test is made on the normalised axis. A zero axis returns before aboutCentre, so the
    // centre plays no part.
    if (u.lengthSqrd() == 0.0) return {};
    // Rodrigues' formula on the unit axis u. Worked: π/2 about +z gives c = 0, s = 1 and t = 1, so
    // m01 = −1 and m10 = 1. That takes (1,0,0) to (0,1,0), counter-clockwise seen from +z.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    Matrix3d m;
    m.m_[0][0] = t * u.x * u.x + c;
    m.m_[0][1] = t * u.x * u.y - s * u.z;
    m.m_[0][2] = t * u.x * u.z + s * u.y;
    m.m_[1][0] = t * u.x * u.y + s * u.z;
    m.m_[1][1] = t * u.y * u.y + c;
    m.m_[1][2] = t * u.y * u.z - s * u.x;
    m.m_[2][0] = t * u.x * u.z - s * u.y;
    m.m_[2][1] = t * u.y * u.z + s * u.x;
    m.m_[2][2] = t * u.z * u.z + c;
    return aboutCentre(m, centre);
}

Matrix3d Matrix3d::scaling(double factor, const Point3d& centre) {
    return scaling(Vector3d{factor, factor, factor}, centre);
}

// A zero factor makes the linear part singular, so inverse() of the result is nullopt.
Matrix3d Matrix3d::scaling(const Vector3d& factors, const Point3d& centre) {
    Matrix3d m;
    m.m_[0][0] = factors.x;
    m.m_[1][1] = factors.y;
    m.m_[2][2] = factors.z;
    return aboutCentre(m, centre);
}

Matrix3d Matrix3d::mirroring(const Point3d& a, const Point3d& b) {
    // Only x and y of a and b count: m22 stays 1 and z passes unchanged. Worked: a = (0,0) and b =
    // (1,1) give u = (1/√2, 1/√2), m00 = m11 = 0 and m01 = m10 = 1, which swaps x and y.
    const Vector2d u = (b.to2d() - a.to2d()).normal();
    if (u.lengthSqrd() == 0.0) return {};
    // Reflection in the line through the origin along u: 2 u u^T - I, in x and y only.
    Matrix3d m;
    m.m_[0][0] = 2 * u.x * u.x - 1;
    m.m_[0][1] = 2 * u.x * u.y;
    m.m_[1][0] = 2 * u.x * u.y;
    m.m_[1][1] = 2 * u.y * u.y - 1;
    return aboutCentre(m, a);
}

namespace {

// The bitwise comparison accepts only +0.0, +0.0 and exactly 1.0. Any −0.0, any NaN and any z that
// is 1 only after rounding fall through to the general path.
bool isExactlyZAxis(const Vector3d& v) {
    return std::bit_cast<std::uint64_t>(v.x) == 0 && std::bit_cast<std::uint64_t>(v.y) == 0 &&
           std::bit_cast<std::uint64_t>(v.z) == std::bit_cast<std::uint64_t>(1.0);
}

}  // namespace

Matrix3d Matrix3d::planeToWorld(const Vector3d& normal) {
    // Nearly every entity of a flat drawing lies in the plane whose normal is exactly +Z; its matrix is worked
    // out once, by the same arithmetic as any other normal's.
    if (isExactlyZAxis(normal)) {
        // This is a function-local static, built on first use. It is the same makePlaneToWorld
        // result, so the cached and uncached paths give identical matrices.
        static const Matrix3d zPlane = makePlaneToWorld(Vector3d::kZAxis());
        return zPlane;
    }
    return makePlaneToWorld(normal);
}

Matrix3d Matrix3d::makePlaneToWorld(const Vector3d& normal) {
    Vector3d n = normal.normal();
    if (n.lengthSqrd() == 0.0) n = Vector3d::kZAxis();
    // When n is within 1/64 of the z axis in both x and y, world z crossed with n is too short to
    // normalise well, so world y is used instead. Otherwise that cross product is at least 1/64
    // long. Worked: n = (0,0,1) gives ax = (1,0,0), and n = (0,0,−1) gives ax = (−1,0,0).
    const Vector3d ax = (std::abs(n.x) < kArbitraryAxisLimit && std::abs(n.y) < kArbitraryAxisLimit)
                            ? Vector3d::kYAxis().cross(n).normal()
                            : Vector3d::kZAxis().cross(n).normal();
    // ay completes a right-handed frame with ax and n, and normalising again absorbs rounding. For
    // n = (0,0,1), ay is (0,1,0), so the result is the identity.
    const Vector3d ay = n.cross(ax).normal();
    return fromColumns(ax, ay, n);
}

// Column-vector convention: (this * o) * p equals this * (o * p). All 16 entries are summed.
Matrix3d Matrix3d::operator*(const Matrix3d& o) const {
    Matrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += m_[i][k] * o.m_[k][j];
            r.m_[i][j] = sum;
        }
    return r;
}

// There is no homogeneous divide: row 3 is ignored and the translation column is added.
Point3d Matrix3d::operator*(const Point3d& p) const {
    return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + m_[0][3],
            m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + m_[1][3],
            m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + m_[2][3]};
}

Vector3d Matrix3d::operator*(const Vector3d& v) const {
    return {m_[0][0] * v.x + m_[0][1] * v.y + m_[0][2] * v.z, m_[1][0] * v.x + m_[1][1] * v.y + m_[1][2] * v.z,
            m_[2][0] * v.x + m_[2][1] * v.y + m_[2][2] * v.z};
}

// Cofactor expansion along row 0 of the upper-left 3×3. A negative value means the transform
// mirrors.
double Matrix3d::det() const {
    return m_[0][0] * (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) -
           m_[0][1] * (m_[1][0] * m_[2][2] - m_[1][2] * m_[2][0]) +
           m_[0][2] * (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]);
}

std::optional<Matrix3d> Matrix3d::inverse() const {
    const double d = det();
    // Only an exact zero counts as singular; a finite determinant, however small, is inverted.
    if (d == 0.0 || !std::isfinite(d)) return std::nullopt;
    Matrix3d r;
    // The inverse of the linear part by cofactors.
    r.m_[0][0] = (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) / d;
    r.m_[0][1] = (m_[0][2] * m_[2][1] - m_[0][1] * m_[2][2]) / d;
    r.m_[0][2] = (m_[0][1] * m_[1][2] - m_[0][2] * m_[1][1]) / d;
    r.m_[1][0] = (m_[1][2] * m_[2][0] - m_[1][0] * m_[2][2]) / d;
    r.m_[1][1] = (m_[0][0] * m_[2][2] - m_[0][2] * m_[2][0]) / d;
    r.m_[1][2] = (m_[0][2] * m_[1][0] - m_[0][0] * m_[1][2]) / d;
    r.m_[2][0] = (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]) / d;
    r.m_[2][1] = (m_[0][1] * m_[2][0] - m_[0][0] * m_[2][1]) / d;
    r.m_[2][2] = (m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]) / d;
    // For p′ = L·p + t, the inverse is L⁻¹·p′ − L⁻¹·t, so the new translation is −L⁻¹t. Worked:
    // translation (3,0,0) inverts to translation (−3,0,0).
    const Vector3d t = r * Vector3d{m_[0][3], m_[1][3], m_[2][3]};
    r.m_[0][3] = -t.x;
    r.m_[1][3] = -t.y;
    r.m_[2][3] = -t.z;
    return r;
}

bool Matrix3d::isUniScaledOrtho(const Tolerance& tol) const {
    const Vector3d c[3] = {{m_[0][0], m_[1][0], m_[2][0]}, {m_[0][1], m_[1][1], m_[2][1]},
                           {m_[0][2], m_[1][2], m_[2][2]}};
    // The columns are the images of the three axes, and each is compared with the first one's
    // squared length. The test is written as !(s2 > 0) so that a NaN is refused as well as zero.
    const double s2 = c[0].lengthSqrd();
    if (!(s2 > 0.0) || !std::isfinite(s2)) return false;
    // The limit grows with s2, so the test is relative. Worked: scaling(2) gives s2 = 4, all
    // lengths squared 4 and zero dots, so true. Scaling (1.5,1.5,1) leaves column 3 off by 1.25,
    // so false. Translation is never read.
    const double limit = tol.equalVector * s2;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(c[i].lengthSqrd() - s2) > limit) return false;
        for (int j = i + 1; j < 3; ++j)
            if (std::abs(c[i].dot(c[j])) > limit) return false;
    }
    return true;
}

std::optional<double> Matrix3d::planeScale(const Vector3d& normal, const Tolerance& tol) const {
    const Matrix3d plane = planeToWorld(normal);
    const Vector3d x = *this * (plane * Vector3d::kXAxis()), y = *this * (plane * Vector3d::kYAxis());
    const Vector3d z = *this * (plane * Vector3d::kZAxis());
    const double s2 = x.lengthSqrd();
    if (!(s2 > 0.0) || !std::isfinite(s2) || !(z.lengthSqrd() > 0.0)) return std::nullopt;
    // Only x and y must match in length and be square; z may have any nonzero length. Worked:
    // scaling (1.5,1.5,1) with normal +z gives x = (1.5,0,0), y = (0,1.5,0) and z = (0,0,1), so s2
    // = 2.25 and the answer is 1.5.
    const double limit = tol.equalVector * s2;
    if (std::abs(y.lengthSqrd() - s2) > limit || std::abs(x.dot(y)) > limit) return std::nullopt;
    // The normal's image square to the image plane, relative to both lengths.
    const double zLimit = tol.equalVector * std::sqrt(s2 * z.lengthSqrd());
    if (std::abs(z.dot(x)) > zLimit || std::abs(z.dot(y)) > zLimit) return std::nullopt;
    return std::sqrt(s2);
}

// Only the first column is measured. For a matrix that fails isUniScaledOrtho, this is the x-axis
// scale alone.
double Matrix3d::scale() const { return Vector3d{m_[0][0], m_[1][0], m_[2][0]}.length(); }

Vector3d Matrix3d::transformNormal(const Vector3d& n) const {
    // Cofactor matrix = det * inverse transpose; only the direction matters, so the determinant's sign is put
    // back to keep the normal on the side the transform carries it to.
    const double cof[3][3] = {
        {m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1], m_[1][2] * m_[2][0] - m_[1][0] * m_[2][2],
         m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]},
        {m_[0][2] * m_[2][1] - m_[0][1] * m_[2][2], m_[0][0] * m_[2][2] - m_[0][2] * m_[2][0],
         m_[0][1] * m_[2][0] - m_[0][0] * m_[2][1]},
        {m_[0][1] * m_[1][2] - m_[0][2] * m_[1][1], m_[0][2] * m_[1][0] - m_[0][0] * m_[1][2],
         m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]},
    };
    // A zero determinant gives sign +1. Mirror example: scaling (−1,1,1) has cof = diag(1,−1,−1)
    // and det −1, so (1,0,0) becomes (−1,0,0), the mirrored axis's direction.
    const double sign = det() < 0 ? -1.0 : 1.0;
    // Worked: scaling (2,1,1) has cof = diag(1,2,2). The normal (1,1,0) becomes (1,2,0), which is
    // normal to the scaled plane x/2 + y = 0.
    const Vector3d v{cof[0][0] * n.x + cof[0][1] * n.y + cof[0][2] * n.z,
                     cof[1][0] * n.x + cof[1][1] * n.y + cof[1][2] * n.z,
                     cof[2][0] * n.x + cof[2][1] * n.y + cof[2][2] * n.z};
    return (v * sign).normal();
}

}  // namespace host::ge
