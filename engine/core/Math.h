/*
 * Holds the plain values that positions, colours, rotations and transforms are computed with. They
 * own nothing and are copied freely; arithmetic returns new values and only the compound
 * assignments change one in place. Rotations are built as Quat, joined with positions and scales
 * in Mat4::TRS, and chained by matrix products. Interpolation and division do not check their
 * arguments, so callers keep t and divisors in range.
 */
#pragma once
// Small value types of the engine: vectors, colours, quaternions and 4x4 matrices.
// Angles are in degrees at the API, y points up, z points away from the camera.

#include <cmath>
#include <cstdint>
#include <string>

namespace Engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Multiplies axis by axis, unlike the scalar operator.
    constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, so results of different calculations may differ by rounding; Approximately
    // allows for that.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: 1.5 goes half the distance beyond b.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: x cross y gives z, y cross x gives -z.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

// Linear colour with alpha, each channel 0..1. Written in data as "#rrggbb" or "#rrggbbaa".
struct Color {
    // A default colour is opaque white, which leaves another colour unchanged when multiplied with
    // it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        // Alpha is blended like the other channels, without premultiplying; t is not clamped.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Parses "#rgb", "#rrggbb" or "#rrggbbaa"; returns false and leaves out unchanged on bad input.
    static bool Parse(const std::string& text, Color& out);
    // Writes all eight digits, alpha included, so Parse reads the result back to within the
    // rounding of 1/255 steps. Channels outside 0..1 are clamped.
    std::string ToHex() const;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // White with no alpha rather than black, so a blend from Clear to White changes alpha alone
    // and does not pass through grey.
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

// A rotation as a quaternion, the identity by default. Rotate, Inverse, Slerp and TRS expect unit
// length, which the constructor does not enforce.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    // a * b applies b first, then a, so a parent's rotation goes on the left.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const;
    // The conjugate, which equals the inverse only at unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied z first, then x, then y: the order the authored scene and
    // template data are written in.
    static Quat Euler(Vec3 degrees);
    // Gives each angle from 0 up to but not including 360. They may differ from those passed to
    // Euler while meaning the same rotation: (100, 0, 0) comes back as about (80, 180, 180).
    Vec3 EulerAngles() const;
    static Quat Slerp(Quat a, Quat b, float t);
    // The smallest turn between the two, in degrees from 0 to 180.
    static float Angle(Quat a, Quat b);
};

// Column-vector 4x4 matrix: p' = M * p. m[row][col].
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // M * N applies N first, so a parent's matrix stands left of its child's.
    Mat4 operator*(const Mat4& o) const;
    // Applies the translation but no perspective divide: the bottom row is taken as 0, 0, 0, 1.
    Vec3 MultiplyPoint(Vec3 p) const;
    // Leaves the translation out, as directions and offsets need.
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Needs lo <= hi; with the bounds swapped, a value below lo still returns lo.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute. Near 1000 neighbouring floats are about 0.00006 apart, so the default
// there accepts only equal values; pass a larger eps for large numbers.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Shortest signed difference from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace Engine
