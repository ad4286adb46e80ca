/*
 * Implements the vector, colour, quaternion and affine operations and the scalar helpers in mathf,
 * none of which keeps state between calls. Trigonometry and quaternion products run in double and
 * are narrowed to float at the end, which limits rounding error. Angles are degrees for callers
 * and radians only inside. The quaternion methods build on each other: RotateTowards measures with
 * Angle and moves with Slerp, which hands small angles to Lerp. Euler and eulerAngles share one
 * rotation order and have to change together.
 */
#include "engine/core/math.h"

namespace engine {

namespace {

constexpr double kPiD = 3.14159265358979323846;

double SnapDegrees(double deg) {
  deg = std::fmod(deg, 360.0);
  // fmod keeps the sign of its input, so -90 is still -90 here and becomes 270.
  if (deg < 0) deg += 360.0;
  const double r = std::round(deg);
  if (std::fabs(deg - r) < 1e-3) deg = r;
  // Snapping can turn 359.9999 into 360, which has to wrap to 0.
  if (deg >= 360.0) deg -= 360.0;
  return deg;
}

}  // namespace

Vector2 Vector2::normalized() const {
  const float m = magnitude();
  // A vector this short has no dependable direction, so the result is zero; callers such as
  // AngleAxis test for that.
  return m > 1e-5f ? *this / m : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  const Vector2 d = target - current;
  const float dist = d.magnitude();
  // The zero test matters when maxDelta is negative: the first test then fails for equal points
  // and the step below would divide by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  // The product is taken in double because squared float lengths multiplied together could
  // overflow or vanish.
  const double denom = std::sqrt(double(from.sqrMagnitude()) * double(to.sqrMagnitude()));
  if (denom < 1e-15) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  const double c = std::clamp(double(Dot(from, to)) / denom, -1.0, 1.0);
  return static_cast<float>(std::acos(c) * 180.0 / kPiD);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  const float a = Angle(from, to);
  // The z part of the cross product: from (1,0) to (0,1) it is 1, so the angle is +90; the reverse
  // gives -90.
  const float s = from.x * to.y - from.y * to.x;
  return s < 0 ? -a : a;
}

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

// Turns the direction along the arc and blends the length separately. Halfway from (2,0,0) to
// (0,4,0) the direction is at 45 degrees and the length is 3, giving about (2.12, 2.12, 0).
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = mathf::Clamp01(t);
  const float ma = a.magnitude(), mb = b.magnitude();
  if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 na = a / ma, nb = b / mb;
  const double dot = std::clamp(double(Dot(na, nb)), -1.0, 1.0);
  const double theta = std::acos(dot) * t;
  // The part of `nb` at right angles to `na`; once normalised, the two span the plane of the turn.
  Vector3 rel = (nb - na * static_cast<float>(dot));
  // Parallel or opposite directions leave no such plane, so the ends are blended in a straight
  // line.
  if (rel.sqrMagnitude() < 1e-12f) return LerpUnclamped(a, b, t);
  rel = rel.normalized();
  const Vector3 dir = na * static_cast<float>(std::cos(theta)) + rel * static_cast<float>(std::sin(theta));
  return dir * mathf::LerpUnclamped(ma, mb, t);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const double denom = std::sqrt(double(from.sqrMagnitude()) * double(to.sqrMagnitude()));
  if (denom < 1e-15) return 0.0f;
  const double c = std::clamp(double(Dot(from, to)) / denom, -1.0, 1.0);
  return static_cast<float>(std::acos(c) * 180.0 / kPiD);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float a = Angle(from, to);
  // Only the sign is used, so `axis` need not have unit length.
  const float s = Dot(axis, Cross(from, to));
  return s < 0 ? -a : a;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = mathf::Clamp01(t);
  return a + (b - a) * t;
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  if (ex == 0 && ey == 0 && ez == 0) return identity();
  // Dividing by 360 instead of 180 gives half angles, which quaternions are built from: 90 degrees
  // becomes a quarter of pi.
  const double hx = ex * kPiD / 360.0, hy = ey * kPiD / 360.0, hz = ez * kPiD / 360.0;
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  // q = qy * qx * qz
  const double w = cy * cx * cz + sy * sx * sz;
  const double x = cy * sx * cz + sy * cx * sz;
  const double y = sy * cx * cz - cy * sx * sz;
  const double z = cy * cx * sz - sy * sx * cz;
  return {float(x), float(y), float(z), float(w)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  const double h = degrees * kPiD / 360.0;
  const double s = std::sin(h);
  return {float(n.x * s), float(n.y * s), float(n.z * s), float(std::cos(h))};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n <= 0) return identity();
  // Dividing by the squared length makes this a true inverse for quaternions that are not of unit
  // length as well.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The relative rotation's half angle from its vector and scalar parts stays precise near 0.
  const Quaternion r = Inverse(a.normalized()) * b.normalized();
  const double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  // q and -q are the same rotation; dropping the sign of w picks the shorter one, so the result
  // lies between 0 and 180.
  const double deg = 2.0 * std::atan2(v, std::fabs(double(r.w))) * 180.0 / kPiD;
  return static_cast<float>(deg);
}

Quaternion Quaternion::normalized() const {
  const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n < 1e-12) return identity();
  return {float(x / n), float(y / n), float(z / n), float(w / n)};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  // Negating `b` keeps its rotation but makes the blend take the shorter way round.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  double d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near 1 the sine below approaches zero and the division loses precision. At 0.9995 the
  // rotations are under 4 degrees apart, where Lerp is very close.
  if (d > 0.9995) return Lerp(a, b, t);
  const double th = std::acos(std::min(d, 1.0));
  const double s = std::sin(th);
  const double wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{float(a.x * wa + b.x * wb), float(a.y * wa + b.y * wb), float(a.z * wa + b.z * wb),
                    float(a.w * wa + b.w * wb)}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees between them and a limit of 30, t is 1/3. A negative limit is clamped to 0 by
  // Slerp, so it never turns away from `to`.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Inverse of Euler(): rotation order z, x, y.
  const double sinx = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
  double ex, ey, ez;
  // With x at plus or minus 90 degrees, turns about y and z act around the same line and cannot be
  // told apart, so z is set to 0 and y takes the whole turn.
  if (std::fabs(sinx) > 0.9999999) {
    ex = std::copysign(kPiD / 2, sinx);
    ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
    ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
  }
  const double k = 180.0 / kPiD;
  // Negative angles come back wrapped: Euler(-30, 0, 0) reads as 330.
  return {float(SnapDegrees(ex * k)), float(SnapDegrees(ey * k)), float(SnapDegrees(ez * k))};
}

Affine3 Affine3::FromTrs(Vector3 t, Quaternion q, Vector3 s) {
  if (q == Quaternion::identity()) return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, t};
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  const double xx = qx * qx, yy = qy * qy, zz = qz * qz;
  const double xy = qx * qy, xz = qx * qz, yz = qy * qz, wx = qw * qx, wy = qw * qy, wz = qw * qz;
  // The first three groups are the rotated axes, each multiplied by its own scale, so scaling
  // applies before rotation. The formula expects a unit quaternion and does not normalise `q`.
  return {{float((1 - 2 * (yy + zz)) * s.x), float(2 * (xy + wz) * s.x), float(2 * (xz - wy) * s.x)},
          {float(2 * (xy - wz) * s.y), float((1 - 2 * (xx + zz)) * s.y), float(2 * (yz + wx) * s.y)},
          {float(2 * (xz + wy) * s.z), float(2 * (yz - wx) * s.z), float((1 - 2 * (xx + yy)) * s.z)},
          t};
}

// The right-hand rotation acts first: (a * b) * v equals a * (b * v) for unit quaternions, so the
// operands cannot be swapped.
Quaternion Quaternion::operator*(Quaternion o) const {
  const double ax = x, ay = y, az = z, aw = w;
  return {float(aw * o.x + ax * o.w + ay * o.z - az * o.y), float(aw * o.y - ax * o.z + ay * o.w + az * o.x),
          float(aw * o.z + ax * o.y - ay * o.x + az * o.w), float(aw * o.w - ax * o.x - ay * o.y - az * o.z)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  const double qx = x, qy = y, qz = z, qw = w;
  // Twice the cross product of the quaternion's vector part and `v`. For 90 degrees about z and
  // (1,0,0) it is (0, 1.414, 0), and the sum below gives (0,1,0).
  const double tx = 2 * (qy * v.z - qz * v.y), ty = 2 * (qz * v.x - qx * v.z), tz = 2 * (qx * v.y - qy * v.x);
  return {float(v.x + qw * tx + (qy * tz - qz * ty)), float(v.y + qw * ty + (qz * tx - qx * tz)),
          float(v.z + qw * tz + (qx * ty - qy * tx))};
}

namespace mathf {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
float Round(float v) { return std::nearbyint(v); }

float Repeat(float t, float length) {
  if (length == 0) return 0;
  // floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
  // rounding that lands just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter way: from 350 to 10 the difference -340 wraps to 20. Exactly 180 stays
  // positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float SnapAngle(float degrees) { return static_cast<float>(SnapDegrees(degrees)); }

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Flat at both ends, so movement starts and stops gently: t of 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace mathf

Vector3 CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  // The four weights add up to 1; at t of 0.5 they are 1/8, 3/8, 3/8 and 1/8. t is not clamped, so
  // values outside 0 to 1 run past the end points.
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace engine
