// The figure puppet: kinematics, projection and painting of one posed body.
#include "PuppetKit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vantero::art::puppet {
namespace {

// Degrees-to-radians factor; every angle stored in a Pose or Look is in degrees and passes through
// this before reaching sin or cos.
constexpr double Deg = M_PI / 180.0;
// The pair is close to unit length (0.55² + 0.83² ≈ 0.99). Both gradient helpers use it, so every
// painted part is lit from the same side.
constexpr double LightX = -0.55, LightY = -0.83;   // towards the sun (upper left)
// The warm earth the figures walk on, between the seven sites' grounds: the soft rim of a figure that
// must keep a one-bit key is blended onto it, so the edge reads painted rather than cut out.
constexpr int GroundMatte = 0x806650;

// Body-space point or direction: x points forward, y points down as on screen, and z points
// towards the near side of the figure.
struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }

struct P2 {
    double x = 0, y = 0;
};

// Arm or leg direction: angle from straight down (+ forward), lifted sideways by spread on side s.
V3 LimbDir(double angleDeg, double spreadDeg, double side) {
    // The result has unit length for any angles. Angle 0 with no spread gives (0, 1, 0), straight
    // down. Angle 90 gives (1, 0, 0), straight forward. Spread tips the limb out along z, and side
    // (+1 near, -1 far) picks which way.
    const double a = angleDeg * Deg, b = spreadDeg * Deg;
    return {std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), side * std::sin(b)};
}

// The projection of one view: screen position and depth (+ towards the viewer).
struct View {
    double c = 1, s = 0;
    // Turns body space about the vertical axis. At 0 degrees screen x is the body's forward and
    // depth is z, so the near side faces the viewer. At 180 degrees the figure faces left.
    explicit View(double deg) : c(std::cos(deg * Deg)), s(std::sin(deg * Deg)) {}
    P2 Screen(V3 p) const { return {p.x * c - p.z * s, p.y}; }
    double Depth(V3 p) const { return p.x * s + p.z * c; }
};

// Tapered capsule from a (radius ra) to b (radius rb).
void CapsulePath(cairo_t* cr, P2 a, P2 b, double ra, double rb) {
    // A path of almost zero length becomes a single circle using the larger radius, which keeps
    // atan2 away from a degenerate direction.
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    if (len < 1e-4) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, a.x, a.y, std::max(ra, rb), 0, 2 * M_PI);
        return;
    }
    // Each end is a half circle on the side away from the other end, traced clockwise. cairo joins
    // the two arcs with straight lines, which become the capsule's tapering sides.
    const double t = std::atan2(dy, dx);
    // A new sub-path lets the capsule sit beside other shapes already in the path without joining
    // them by a line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, b.x, b.y, rb, t + M_PI / 2, t - M_PI / 2);
    cairo_arc_negative(cr, a.x, a.y, ra, t - M_PI / 2, t - 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path lit across the direction (nx, ny) of half width r around (cx, cy).
void ShadeAcross(cairo_t* cr, const Rgba& col, double cx, double cy, double nx, double ny, double r,
                 double outline) {
    // The normal is flipped so it points towards the light, so the lightened stop always lands on
    // the lit side of the shape.
    if (nx * LightX + ny * LightY < 0) nx = -nx, ny = -ny;
    cairo_pattern_t* p = LinearGradient(cx + nx * r, cy + ny * r, cx - nx * r, cy - ny * r,
                                        {{0.0, Lighten(col, 0.30)}, {0.45, col}, {1.0, Darken(col, 0.32)}});
    // The pattern can be destroyed right after the fill because cairo keeps its own reference
    // while it is the source.
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The outline reuses the path kept by fill_preserve. Its alpha follows the colour's alpha, so
    // a translucent part gets a matching faint edge.
    SetSource(cr, WithAlpha(Darken(col, 0.55), 0.75 * col.a));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

void Limb(cairo_t* cr, P2 a, P2 b, double ra, double rb, const Rgba& col, double outline) {
    CapsulePath(cr, a, b, ra, rb);
    double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::max(1e-4, std::hypot(dx, dy));
    // The gradient runs across the limb along the unit normal (-dy, dy→dx) of its axis. Its half
    // width is the thicker end's radius.
    ShadeAcross(cr, col, (a.x + b.x) / 2, (a.y + b.y) / 2, -dy / len, dx / len, std::max(ra, rb), outline);
}

void Disc(cairo_t* cr, P2 c, double r, const Rgba& col, double outline) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    // A disc has no axis, so it is shaded straight along the light direction and its highlight
    // sits to the upper left.
    ShadeAcross(cr, col, c.x, c.y, LightX, LightY, r, outline);
}

// Convex hull (monotone chain) of projected points, as a closed path.
void HullPath(cairo_t* cr, std::vector<P2> pts) {
    // With fewer than three points no path is added, and a following Shade acts on whatever path
    // is already current. The vector is taken by value because it is sorted in place.
    if (pts.size() < 3) return;
    // Monotone chain needs the points ordered by x, then by y.
    std::sort(pts.begin(), pts.end(), [](P2 a, P2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Room for the lower and upper chains together, since the upper pass keeps appending after the
    // lower one.
    std::vector<P2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // t marks where the upper chain starts, so popping never eats into the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The last point added equals the first point, so it is dropped before the path is closed.
    h.resize(k - 1);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, h[0].x, h[0].y);
    for (size_t i = 1; i < h.size(); ++i) cairo_line_to(cr, h[i].x, h[i].y);
    cairo_close_path(cr);
}

// One deferred painting step. Items are sorted by key and painted from lowest to highest, so a
// higher key ends up in front.
struct Item {
    double key;
    std::function<void()> draw;
};

// Everything the head painter needs: centre, tilt and the head's own view.
struct HeadFrame {
    P2 centre;
    double r;
    // A unit forward vector and a unit down vector for the head, so head-local coordinates can
    // follow lean, tilt and roll.
    double fx, fy, dx, dy;   // forward and down vectors of the head in body x/y
    View view;
    P2 Screen(double hx, double hy, double hz) const {
        // A head-local point (hx forward, hy down, hz sideways) is mapped into body axes,
        // projected with the head's own view, then offset from the projected head centre.
        const V3 p{hx * fx + hy * dx, hx * fy + hy * dy, hz};
        const P2 s = view.Screen(p);
        return {centre.x + s.x, centre.y + s.y};
    }
    // Depth uses the same mapping but is not offset, so its sign shows whether a point is on the
    // viewer's side of the head centre.
    double Depth(double hx, double hy, double hz) const { return view.Depth({hx * fx + hy * dx, hx * fy + hy * dy, hz}); }
};

// A cap of the skull above a hairline plane hy < a + b * hx, on a sphere of radius k * r, taller by tall.
void CapRegion(cairo_t* cr, const HeadFrame& h, double a, double b, double k, double tall, bool visibleOnly) {
    std::vector<P2> pts;
    // The sphere is sampled at 17 latitudes from the crown (th = 0, hy = -R) to the chin pole,
    // with 24 longitudes each.
    const double R = h.r * k;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j < 24; ++j) {
            const double th = i * M_PI / 16, ph = j * 2 * M_PI / 24;
            const double hx = R * std::sin(th) * std::cos(ph), hz = R * std::sin(th) * std::sin(ph);
            double hy = -R * std::cos(th);
            // Only points above the tilted plane are kept, since smaller hy is higher. With a
            // negative b the plane rises towards the face, so the cap sits low at the back and
            // high at the brow.
            if (hy > a * h.r + b * hx) continue;
            // Only the upper hemisphere is stretched, which makes the cap taller without moving
            // its rim.
            if (hy < 0) hy *= tall;
            // Points well behind the head are dropped, so the hull outline follows the part of the
            // cap the viewer can see.
            if (visibleOnly && h.Depth(hx, hy, hz) < -0.15 * h.r) continue;
            pts.push_back(h.Screen(hx, hy, hz));
        }
    HullPath(cr, pts);
}

// The hairline circle of a cap, stroked where it faces the viewer (a headband).
void CapBand(cairo_t* cr, const HeadFrame& h, double a, double b, double k, const Rgba& col, double width) {
    const double R = h.r * k;
    bool pen = false;
    // Forty-nine samples, the last equal to the first, so the visible run can close the loop.
    for (int j = 0; j <= 48; ++j) {
        const double ph = j * 2 * M_PI / 48;
        // Point on the sphere where hy = a r + b hx along the direction ph (solve roughly by bisection).
        double lo = 0, hi = M_PI;
        // Twenty halvings of [0, π] find the rim latitude to about π / 2^20. This relies on the
        // crown lying above the plane and the bottom pole below it.
        for (int it = 0; it < 20; ++it) {
            const double th = (lo + hi) / 2;
            const double hx = R * std::sin(th) * std::cos(ph), hy = -R * std::cos(th);
            if (hy > a * h.r + b * hx) hi = th; else lo = th;
        }
        const double hx = R * std::sin(lo) * std::cos(ph), hz = R * std::sin(lo) * std::sin(ph), hy = -R * std::cos(lo);
        const P2 p = h.Screen(hx, hy, hz);
        // Points facing away lift the pen, so the band is drawn only in the stretches that face
        // the viewer, each as its own stroke segment.
        if (h.Depth(hx, hy, hz) > -0.05 * h.r) {
            if (!pen) cairo_move_to(cr, p.x, p.y); else cairo_line_to(cr, p.x, p.y);
            pen = true;
        } else pen = false;
    }
    SetSource(cr, col);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The headcloth's tail or long hair hanging behind the head.
void DrawBackFlap(cairo_t* cr, const Look& L, const HeadFrame& h, double ol) {
    const double r = h.r;
    // Six points, three on each side, run from just behind the crown down to len·r below the head
    // centre. Their hull is the hanging cloth or hair.
    auto backFlap = [&](const Rgba& col, double len, double width) {
        std::vector<P2> pts;
        for (double s : {-1.0, 1.0}) {
            pts.push_back(h.Screen(-0.55 * r, -0.6 * r, s * width * r));
            pts.push_back(h.Screen(-0.95 * r, len * r, s * width * r * 1.05));
            pts.push_back(h.Screen(-0.7 * r, len * r + 0.3 * r, s * width * r * 0.9));
        }
        HullPath(cr, pts);
        Shade(cr, Darken(col, 0.12), 0.2, ol);
    };
    // Only these two head styles have a flap; for every other value nothing is drawn.
    if (L.hat_ == Hat::Headcloth) backFlap(L.hat, 1.55, 0.75);
    if (L.hat_ == Hat::LongHair) backFlap(L.hair, 2.6, 0.85);
}

// The painting order sets the overlaps: flap, skull, ears, beard, eyes and brows, moustache,
// mouth, then headwear last so it covers the top of the skull.
void DrawHead(cairo_t* cr, const Look& L, const Pose& P, const HeadFrame& h, double ol, bool flapBehindBody) {
    const double r = h.r;
    const Rgba skin = L.skin;
    // When the flap is not layered behind the body, it is painted here first so the skull covers
    // its top.
    if (!flapBehindBody) DrawBackFlap(cr, L, h, ol);
    // Skull and jaw.
    cairo_new_sub_path(cr);
    cairo_arc(cr, h.centre.x, h.centre.y, r, 0, 2 * M_PI);
    const P2 jaw = h.Screen(0.42 * r, 0.55 * r, 0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, jaw.x, jaw.y, r * 0.52, 0, 2 * M_PI);
    // Depth of the unit forward vector ranges from -1 to 1. The nose bump is added unless the face
    // points well away from the viewer.
    if (h.Depth(1, 0, 0) > -0.3) {
        const P2 nose = h.Screen(0.98 * r, 0.12 * r, 0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, nose.x, nose.y, r * 0.2, 0, 2 * M_PI);
    }
    // Skull, jaw and nose circles are filled together with the winding rule, so their overlaps
    // stay filled and receive one gradient.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Shade(cr, skin, 0.25, ol);
    // Ears.
    for (double s : {-1.0, 1.0})
        if (h.Depth(-0.1 * r, 0.05 * r, s * r) > 0.2 * r) {
            const P2 e = h.Screen(-0.12 * r, 0.08 * r, s * 0.92 * r);
            EllipsePath(cr, e.x, e.y, r * 0.2, r * 0.28);
            SetSource(cr, Darken(skin, 0.18));
            cairo_fill(cr);
        }
    // Beard and moustache.
    if (L.beard) {
        // Figures drawn larger than 1.4 get a longer beard, reaching 1.55r below the head centre
        // instead of 1.0r.
        const bool longBeard = L.scale > 1.4;
        std::vector<P2> pts;
        // Three slices across the face (sides and middle) of four points each give the hull a
        // rounded chin shape.
        for (double s : {-1.0, 0.0, 1.0}) {
            pts.push_back(h.Screen(0.62 * r, 0.28 * r, s * 0.6 * r));
            pts.push_back(h.Screen(0.0 * r, 0.35 * r, s * 0.85 * r));
            pts.push_back(h.Screen(0.55 * r, (longBeard ? 1.55 : 1.0) * r, s * 0.3 * r));
            pts.push_back(h.Screen(0.85 * r, 0.6 * r, s * 0.35 * r));
        }
        HullPath(cr, pts);
        Shade(cr, L.beardColour, 0.2, ol);
    }
    // Face features on the side facing the viewer.
    const Rgba ink = Hex(0x1E120A);
    for (double s : {-1.0, 1.0}) {
        const double ex = 0.68 * r, ey = -0.12 * r, ez = s * 0.4 * r;
        // Eyes on the far side of the head are skipped, along with their brows.
        if (h.Depth(ex, ey, ez) <= 0.05 * r) continue;
        const P2 e = h.Screen(ex, ey, ez);
        // A blink value above 0.5 draws the eye as a closed line.
        if (P.blink > 0.5) {
            cairo_move_to(cr, e.x - r * 0.16, e.y);
            cairo_line_to(cr, e.x + r * 0.16, e.y);
            SetSource(cr, ink);
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
        } else {
            cairo_new_sub_path(cr);
            cairo_arc(cr, e.x, e.y, r * 0.15, 0, 2 * M_PI);
            SetSource(cr, ink);
            cairo_fill(cr);
            // The catchlight is offset up and to the left, matching the light direction.
            cairo_arc(cr, e.x - r * 0.05, e.y - r * 0.05, r * 0.05, 0, 2 * M_PI);
            SetSource(cr, Hex(0xFFFFFF, 0.8));
            cairo_fill(cr);
        }
        // Brow.
        const P2 b0 = h.Screen(0.72 * r, -0.38 * r - 0.1 * r * P.brow, ez - s * 0.18 * r);
        const P2 b1 = h.Screen(0.62 * r, -0.36 * r - 0.1 * r * P.brow + 0.08 * r * P.brow, ez + s * 0.2 * r);
        cairo_move_to(cr, b0.x, b0.y - (P.brow < 0 ? P.brow * 0.1 * r : 0));
        cairo_line_to(cr, b1.x, b1.y);
        // Brows take the beard colour when there is a beard, otherwise the hair colour.
        SetSource(cr, WithAlpha(L.beard ? L.beardColour : L.hair, 0.9));
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
    if (L.moustache && h.Depth(0.9, 0.3, 0) > -0.2) {
        const P2 m0 = h.Screen(0.9 * r, 0.33 * r, 0), m1 = h.Screen(0.55 * r, 0.45 * r, 0.4 * r);
        const P2 m2 = h.Screen(0.55 * r, 0.45 * r, -0.4 * r);
        cairo_move_to(cr, m1.x, m1.y);
        cairo_line_to(cr, m0.x, m0.y);
        cairo_line_to(cr, m2.x, m2.y);
        SetSource(cr, L.beardColour);
        cairo_set_line_width(cr, r * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The mouth is drawn only when the mouth point is on the viewer's side.
    if (h.Depth(0.85, 0.5, 0) > 0.0) {
        const P2 m = h.Screen(0.8 * r, 0.5 * r, 0);
        const P2 ml = h.Screen(0.72 * r, 0.45 * r - 0.1 * r * P.smile, 0.25 * r);
        const P2 mr = h.Screen(0.72 * r, 0.45 * r - 0.1 * r * P.smile, -0.25 * r);
        // An open mouth is a dark ellipse. Its height is r·(0.1 + 0.25·mouth); for example, mouth
        // = 1 gives 0.35r. Its width follows the projected spread of the corners but is never
        // below 0.16r.
        if (P.mouth > 0.15) {
            EllipsePath(cr, m.x, m.y + r * 0.05, std::max(r * 0.16, std::fabs(ml.x - mr.x) * 0.5 + r * 0.1),
                        r * (0.1 + 0.25 * P.mouth));
            SetSource(cr, Hex(0x4A1408));
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, ml.x, ml.y);
            // The corners move up by 0.1r·smile and both control points move down by 0.12r·smile,
            // so a positive smile curves upwards at the ends and a negative one droops.
            cairo_curve_to(cr, m.x, m.y + r * 0.12 * P.smile, m.x, m.y + r * 0.12 * P.smile, mr.x, mr.y);
            SetSource(cr, WithAlpha(Darken(skin, 0.55), 0.9));
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
        }
    }
    // Headwear and hair over the skull.
    switch (L.hat_) {
    case Hat::Headcloth:
        // Each headwear is a cap region shaded in its colour. Some add a trim band just outside
        // the cap sphere, so the band lies over the edge.
        CapRegion(cr, h, -0.3, -0.4, 1.08, 1.06, true);
        Shade(cr, L.hat, 0.25, ol);
        CapBand(cr, h, -0.3, -0.4, 1.1, L.hatTrim, r * 0.2);
        break;
    case Hat::Cap:
        CapRegion(cr, h, -0.3, -0.12, 1.07, 1.05, true);
        Shade(cr, L.hat, 0.25, ol);
        CapBand(cr, h, -0.3, -0.12, 1.09, L.hatTrim, r * 0.22);
        break;
    case Hat::Turban:
        CapRegion(cr, h, -0.15, -0.2, 1.15, 1.35, true);
        Shade(cr, L.hat, 0.28, ol);
        // A turban has two bands at different hairline planes, and the inner one is a darker shade
        // of the turban cloth.
        CapBand(cr, h, -0.4, -0.15, 1.18, L.hatTrim, r * 0.25);
        CapBand(cr, h, -0.18, -0.2, 1.17, Darken(L.hat, 0.2), r * 0.18);
        break;
    case Hat::Hair:
    case Hat::LongHair:
        CapRegion(cr, h, -0.3, -0.55, 1.06, 1.03, true);
        Shade(cr, L.hair, 0.3, ol);
        break;
    case Hat::Veil:
        CapRegion(cr, h, -0.25, -0.5, 1.1, 1.08, true);
        Shade(cr, L.hat, 0.25, ol);
        break;
    case Hat::Bald: {
        // A fringe of hair round the back of the head, one patch per side.
        for (double s : {-1.0, 1.0}) {
            // A patch is skipped only when both its side and the back of the head face away, so
            // from behind both patches show.
            if (h.Depth(-0.2 * r, 0, s * r) < -0.3 * r && h.Depth(-r, 0, 0) < -0.3 * r) continue;
            std::vector<P2> pts;
            for (double k : {0.0, 0.5, 1.0}) {
                pts.push_back(h.Screen(-0.95 * r + 0.75 * k * r, -0.35 * r, s * (0.35 + 0.67 * k) * r));
                pts.push_back(h.Screen(-1.05 * r + 0.85 * k * r, 0.3 * r, s * (0.3 + 0.72 * k) * r));
            }
            HullPath(cr, pts);
            Shade(cr, L.hair, 0.2, ol);
        }
        break;
    }
    case Hat::Bare:
        break;
    }
}

}  // namespace

// ---- Pose arithmetic ----
Pose Lerp(const Pose& a, const Pose& b, double t) {
    Pose r;
// An X-macro expands once per Pose field, so every field, angles and expression values alike, is
// interpolated linearly. t is not clamped, so values outside 0..1 extrapolate.
#define PUPPET_LERP(name, def) r.name = a.name + (b.name - a.name) * t;
    PUPPET_POSE_FIELDS(PUPPET_LERP)
#undef PUPPET_LERP
    return r;
}
double Smooth(double t) {
    // Smoothstep: the input is clamped to 0..1 and the slope is zero at both ends. For example,
    // 0.25 maps to 0.15625 and 0.5 maps to 0.5.
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
// One full sine cycle per unit of phase. Phase 0.25 gives 1, and 0.75 gives -1.
double Wave(double phase) { return std::sin(phase * 2 * M_PI); }

Timeline& Timeline::Key(double frame, const Pose& pose) {
    // Keys are appended unsorted. At assumes they were added in ascending frame order.
    keys_.emplace_back(frame, pose);
    return *this;
}
Pose Timeline::At(double frame) const {
    // With no keys the default standing pose is returned.
    if (keys_.empty()) return Stand();
    if (frame <= keys_.front().first) return keys_.front().second;
    for (size_t i = 1; i < keys_.size(); ++i)
        if (frame <= keys_[i].first) {
            const double span = keys_[i].first - keys_[i - 1].first;
            // Two keys on the same frame give t = 1, so the later pose is used.
            const double t = span > 0 ? (frame - keys_[i - 1].first) / span : 1.0;
            return Lerp(keys_[i - 1].second, keys_[i].second, Smooth(t));
        }
    // Frames after the last key hold the last pose.
    return keys_.back().second;
}

// ---- The body ----
void DrawPuppet(cairo_t* cr, const Look& L, const Pose& P, double ax, double ay, const std::vector<Prop>& props) {
    const View view(P.view);
    // Joints in body space, hips at the origin before grounding.
    const double lean = (P.lean) * Deg;
    // The up vector points to negative y because y grows downward. A positive lean tips it
    // forward.
    const V3 up{std::sin(lean), -std::cos(lean), 0};
    V3 hip{P.shiftX, 0, 0};
    V3 neck = hip + up * L.torso;
    // Index 0 is the far side (side -1) and index 1 is the near side (side +1), throughout the
    // arrays and the Pose fields below.
    V3 sh[2], el[2], hand[2], hj[2], knee[2], ankle[2], heel[2], toe[2];
    const double shoulder[2] = {P.farShoulder, P.nearShoulder}, elbow[2] = {P.farElbow, P.nearElbow};
    const double spread[2] = {P.farSpread, P.nearSpread};
    const double hipA[2] = {P.farHip, P.nearHip}, kneeA[2] = {P.farKnee, P.nearKnee}, footA[2] = {P.farFoot, P.nearFoot};
    for (int i = 0; i < 2; ++i) {
        const double side = i ? 1.0 : -1.0;
        // Shoulders sit 1.8 units below the top of the torso, spread sideways by shoulderHalf.
        sh[i] = hip + up * (L.torso - 1.8) + V3{0, 0, side * L.shoulderHalf};
        el[i] = sh[i] + LimbDir(shoulder[i], spread[i], side) * L.upperArm;
        // The elbow angle is added to the shoulder angle, so an elbow of 0 leaves the forearm in
        // line with the upper arm.
        hand[i] = el[i] + LimbDir(shoulder[i] + elbow[i], spread[i], side) * L.forearm;
        hj[i] = hip + V3{0, 0.6, side * L.hipHalf};
        knee[i] = hj[i] + LimbDir(hipA[i], 0, side) * L.thigh;
        // The knee angle is subtracted from the hip angle, so a positive knee bends the shin
        // backwards.
        ankle[i] = knee[i] + LimbDir(hipA[i] - kneeA[i], 0, side) * L.shin;
        const double f = footA[i] * Deg;
        auto footPoint = [&](double px, double py) {
            // Rotates the foot-local offset about the ankle by the foot angle. The heel is 1.6
            // units behind, the toe L.foot ahead, and both are 1.5 below the ankle.
            return ankle[i] + V3{px * std::cos(f) + py * std::sin(f), -px * std::sin(f) + py * std::cos(f), 0};
        };
        heel[i] = footPoint(-1.6, 1.5);
        toe[i] = footPoint(L.foot, 1.5);
    }
    const double headA = (P.lean + P.headTilt) * Deg;
    const V3 headUp{std::sin(headA), -std::cos(headA), 0};
    // The head centre sits above the neck by the neck length plus most of the head radius, tilted
    // by lean plus head tilt.
    V3 head = neck + headUp * (L.neck + L.headR * 0.92);
    // Roll of the whole figure around the hips.
    const double ro = P.roll * Deg;
    auto roll = [&](V3& p) {
        // The rotation is about the body-space origin in the x-y plane, so a roll near 90 lays the
        // figure on its side.
        const double x = p.x * std::cos(ro) - p.y * std::sin(ro), y = p.x * std::sin(ro) + p.y * std::cos(ro);
        p.x = x, p.y = y;
    };
    // Every joint is reached through this list, so roll and grounding move all of them together.
    std::vector<V3*> all = {&hip, &neck, &head};
    for (int i = 0; i < 2; ++i)
        for (V3* p : {&sh[i], &el[i], &hand[i], &hj[i], &knee[i], &ankle[i], &heel[i], &toe[i]}) all.push_back(p);
    for (V3* p : all) roll(*p);
    // Grounding: the lowest body point rests on the ground, unless lifted.
    double low = -1e9;
    for (int i = 0; i < 2; ++i) {
        // Low is the largest y, meaning the lowest point on screen, padded by each part's
        // thickness below its joint. It starts at -1e9 so any real point replaces it.
        low = std::max({low, heel[i].y + 0.4, toe[i].y + 0.4, knee[i].y + L.legR, hand[i].y + 1.2, el[i].y + L.armR});
    }
    low = std::max({low, head.y + L.headR, hip.y + L.waistDepth, neck.y + L.chestDepth});
    // After the shift the lowest padded point lies at y = 0, the anchor line. For example, a heel
    // at y = 30 gives low = 30.4, so the whole body moves up 30.4. Lift raises it further.
    const V3 drop{0, -low - P.lift, 0};
    for (V3* p : all) *p = *p + drop;

    cairo_save(cr);
    cairo_translate(cr, ax, ay);
    cairo_scale(cr, L.scale, L.scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is divided by the scale, so strokes stay 0.75 device units wide whatever the
    // figure size.
    const double ol = 0.75 / L.scale;
    auto S = [&](V3 p) { return view.Screen(p); };
    // Parts more than half a unit behind the hip are darkened slightly, so the far limbs read as
    // further back.
    auto far = [&](const Rgba& c, V3 p) { return view.Depth(p - hip) < -0.5 ? Darken(c, 0.16) : c; };
    // Painting is deferred into keyed items. The layers are: far arm near 0, legs near 100, back
    // flap 190, torso 200, most props 250, head 300, head props 350 and near arm near 400. Adding
    // depth orders parts within a layer.
    std::vector<Item> items;

    // Arms: behind the body when the shoulder is on the far side.
    for (int i = 0; i < 2; ++i) {
        // A shoulder behind the hip puts the whole arm at layer 0 behind everything. Otherwise it
        // goes to 400, in front of the torso and head.
        const double d = view.Depth(sh[i] - hip);
        const double layer = d < 0 ? 0 : 400;
        // The closures capture locals by reference and run only in the loop at the end of this
        // function, while those locals are still alive. i is copied so each closure keeps its own
        // arm.
        items.push_back({layer + d, [&, i] {
            const Rgba skin = far(L.skin, sh[i]), cloth = far(L.tunic, sh[i]);
            Limb(cr, S(sh[i]), S(el[i]), L.armR, L.armR * 0.85, L.longSleeves ? cloth : skin, ol);
            Limb(cr, S(el[i]), S(hand[i]), L.armR * 0.85, L.armR * 0.7, L.longSleeves ? cloth : skin, ol);
            if (L.sleeves && !L.longSleeves) {
                const V3 m = sh[i] + (el[i] - sh[i]) * 0.55;
                // A short sleeve is a slightly wider capsule covering the upper 55% of the upper
                // arm, painted over the bare arm.
                Limb(cr, S(sh[i]), S(m), L.armR * 1.25, L.armR * 1.15, cloth, ol);
            }
            if (L.bracelets) {
                const V3 w = el[i] + (hand[i] - el[i]) * 0.8;
                Disc(cr, S(w), L.armR * 0.8, Hex(0xF2C14E), ol * 0.6);
            }
            // hand − el has length forearm because LimbDir returns unit vectors. This scaling
            // therefore puts the hand disc 0.9 units beyond the wrist along the forearm.
            const V3 hp = hand[i] + (hand[i] - el[i]) * (0.9 / L.forearm);
            Disc(cr, S(hp), L.armR * 0.95, skin, ol);
        }});
    }
    // Legs (the skirt covers their tops).
    for (int i = 0; i < 2; ++i) {
        const double d = view.Depth(hj[i] - hip);
        // Legs sit above the far arm and below the torso, so the skirt painted with the torso
        // covers the thighs.
        items.push_back({100 + d, [&, i] {
            const Rgba skin = far(L.skin, hj[i]);
            Limb(cr, S(hj[i]), S(knee[i]), L.legR, L.legR * 0.82, skin, ol);
            Limb(cr, S(knee[i]), S(ankle[i]), L.legR * 0.82, L.legR * 0.58, skin, ol);
            // The foot capsule is raised 0.7 above the heel-toe line, so the sandal sole stroked
            // next shows beneath it.
            Limb(cr, S(heel[i] + V3{0, -0.7, 0}), S(toe[i] + V3{0, -0.7, 0}), 1.05, 0.85, skin, ol);
            // Sandal: sole and strap.
            cairo_move_to(cr, S(heel[i]).x, S(heel[i]).y);
            cairo_line_to(cr, S(toe[i]).x, S(toe[i]).y);
            SetSource(cr, far(L.sandal, hj[i]));
            cairo_set_line_width(cr, 0.9);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            // The strap runs from the ankle to 45% of the way towards the toe.
            const V3 strap = ankle[i] + (toe[i] - ankle[i]) * 0.45;
            cairo_move_to(cr, S(ankle[i]).x, S(ankle[i]).y);
            cairo_line_to(cr, S(strap).x, S(strap).y);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        }});
    }
    // Torso with belt, apron and skirt.
    items.push_back({200, [&] {
        const P2 h = S(hip), n = S(neck);
        // A 2D frame along the projected torso. ax2, ay2 is the unit vector from hip to neck, and
        // px, py is perpendicular to it. at(t, across) gives t as a fraction of the torso length
        // from the hip.
        double ax2 = n.x - h.x, ay2 = n.y - h.y;
        const double len = std::max(1e-3, std::hypot(ax2, ay2));
        ax2 /= len, ay2 /= len;                    // along the torso, upwards
        const double px = -ay2, py = ax2;          // across (to the right of the figure's up)
        // The apparent half width mixes front-to-back depth and side-to-side width by view angle.
        // At view 0 (profile) it equals depth; at 90 it equals the lateral width.
        auto width = [&](double depth, double lat) { return std::hypot(depth * view.c, lat * view.s); };
        const double front = view.c;               // +1 when the front is towards +x on screen
        const double wH = width(L.waistDepth, L.waistWidth), wC = width(L.chestDepth, L.chestWidth);
        // The belly bulges only on the side the figure faces, fully in profile and not at all
        // face-on. Along the torso it follows a sine that peaks halfway up.
        const double belly = L.belly * std::fabs(front);
        const double fs = front >= 0 ? 1 : -1;
        auto at = [&](double t, double across) { return P2{h.x + ax2 * len * t + px * across, h.y + ay2 * len * t + py * across}; };
        // Right and left edges on screen (px points right when the torso is upright).
        auto edge = [&](double t, double w, double side) {
            const double bulge = (side == fs) ? belly * std::sin(std::clamp(t, 0.0, 1.0) * M_PI) : 0;
            return at(t, side * (w + bulge));
        };
        // Skirt first (behind the belt, over the thighs).
        {
            double minP = 1e9, maxP = -1e9, hemA = 0;
            int n2 = 0;
            for (int i = 0; i < 2; ++i) {
                // The hem point lies skirt units down each leg, along the thigh or continuing into
                // the shin when the skirt is longer than the thigh, and no further than the ankle.
                const double segA = std::min(L.skirt, L.thigh);
                V3 q = hj[i] + (knee[i] - hj[i]) * (segA / L.thigh);
                if (L.skirt > L.thigh) q = knee[i] + (ankle[i] - knee[i]) * std::min(1.0, (L.skirt - L.thigh) / L.shin);
                const P2 s = S(q);
                // The hem point is projected into the torso frame. Along is negative below the
                // hip, and across measures the sideways offset.
                const double along = (s.x - h.x) * ax2 + (s.y - h.y) * ay2, acr = (s.x - h.x) * px + (s.y - h.y) * py;
                minP = std::min(minP, acr), maxP = std::max(maxP, acr);
                hemA += along, ++n2;
            }
            hemA /= n2;
            // The averaged hem is kept at least 0.55·skirt below the hip, so a raised knee cannot
            // lift the skirt up to the waist.
            hemA = std::min(hemA, -L.skirt * 0.55);
            const double fl = L.flare + L.legR;
            // The hem spreads past the legs by flare plus leg radius, and is never narrower than
            // the waist plus half a unit.
            minP = std::min(minP - fl, -wH - 0.5), maxP = std::max(maxP + fl, wH + 0.5);
            const P2 w0 = at(0.18, -wH), w1 = at(0.18, wH);
            const P2 r1 = at(hemA / len, maxP), r0 = at(hemA / len, minP);
            const P2 mid = at(hemA / len - 0.04, (minP + maxP) / 2);
            cairo_move_to(cr, w0.x, w0.y);
            cairo_line_to(cr, w1.x, w1.y);
            // The outline runs from the waist line at t = 0.18 out to the hem corners. The hem
            // sags 0.8 units in the middle, and the path returns up the other side.
            cairo_curve_to(cr, at(0.0, wH + 1).x, at(0.0, wH + 1).y, r1.x, r1.y - 1, r1.x, r1.y);
            cairo_curve_to(cr, mid.x, mid.y + 0.8, mid.x, mid.y + 0.8, r0.x, r0.y);
            cairo_curve_to(cr, r0.x, r0.y - 1, at(0.0, -wH - 1).x, at(0.0, -wH - 1).y, w0.x, w0.y);
            cairo_close_path(cr);
            Shade(cr, L.tunic, 0.22, ol);
            // Hem trim.
            cairo_move_to(cr, r1.x, r1.y);
            cairo_curve_to(cr, mid.x, mid.y + 0.8, mid.x, mid.y + 0.8, r0.x, r0.y);
            SetSource(cr, L.trim);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            // An apron is drawn only when its colour has some opacity.
            if (L.apron.a > 0) {
                // Apron hanging from the belt at the front.
                const double side = fs * std::max(0.0, std::fabs(front)) ;
                const double c0 = side * wH * 0.2 * std::fabs(front);
                const double aw = std::max(1.6, wH * (0.5 + 0.6 * std::fabs(view.s)));
                // The apron is shifted towards the front by fs·|front|, so it lies centred when
                // seen face-on and moves to the leading edge in profile. Its half width is never
                // below 1.6.
                const P2 a0 = at(0.12, c0 - aw + fs * wH * 0.6 * std::fabs(front)), a1 = at(0.12, c0 + aw + fs * wH * 0.6 * std::fabs(front));
                const P2 b1 = at(hemA / len * 0.85, c0 + aw + fs * (wH * 0.8 + 1.0) * std::fabs(front));
                const P2 b0 = at(hemA / len * 0.85, c0 - aw + fs * (wH * 0.8 + 1.0) * std::fabs(front));
                cairo_move_to(cr, a0.x, a0.y);
                cairo_line_to(cr, a1.x, a1.y);
                cairo_line_to(cr, b1.x, b1.y);
                cairo_line_to(cr, b0.x, b0.y);
                cairo_close_path(cr);
                Shade(cr, L.apron, 0.2, ol);
            }
        }
        // Upper body.
        const P2 top = at(1.0 + 1.2 / len, 0);
        // The outline starts just above the waist on the left edge, rises through the chest at
        // three quarters of the height, curves over the top and comes back down the right edge.
        cairo_move_to(cr, edge(0.05, wH, -1).x, edge(0.05, wH, -1).y);
        const P2 lc = edge(0.75, wC, -1), rc = edge(0.75, wC, 1);
        cairo_curve_to(cr, edge(0.4, wH, -1).x, edge(0.4, wH, -1).y, lc.x, lc.y, edge(0.9, wC, -1).x, edge(0.9, wC, -1).y);
        cairo_curve_to(cr, at(1.05, -wC).x, at(1.05, -wC).y, top.x - px * wC * 0.5, top.y - py * wC * 0.5, top.x, top.y);
        cairo_curve_to(cr, top.x + px * wC * 0.5, top.y + py * wC * 0.5, at(1.05, wC).x, at(1.05, wC).y,
                       edge(0.9, wC, 1).x, edge(0.9, wC, 1).y);
        cairo_curve_to(cr, rc.x, rc.y, edge(0.4, wH, 1).x, edge(0.4, wH, 1).y, edge(0.05, wH, 1).x, edge(0.05, wH, 1).y);
        cairo_close_path(cr);
        // Without a shirt the torso is filled in skin and gets a tunic strap running from one
        // shoulder to the opposite hip.
        Shade(cr, L.shirt ? L.tunic : L.skin, 0.24, ol);
        if (!L.shirt) {
            // A one-shoulder tunic strap across the bare chest.
            const P2 s0 = at(1.0, -fs * wC * 0.6), s1 = at(0.2, fs * wH);
            cairo_move_to(cr, s0.x, s0.y);
            cairo_line_to(cr, s1.x, s1.y);
            SetSource(cr, L.tunic);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
        }
        // Neckline.
        const P2 nl = at(0.97, fs * std::fabs(front) * wC * 0.35);
        EllipsePath(cr, nl.x, nl.y, 1.5 + 0.8 * std::fabs(view.s), 1.3);
        SetSource(cr, L.skin);
        cairo_fill(cr);
        // Belt.
        const P2 b0 = at(0.16, -wH - 0.4), b1 = at(0.16, wH + 0.4);
        cairo_move_to(cr, b0.x, b0.y);
        cairo_line_to(cr, b1.x, b1.y);
        SetSource(cr, L.belt);
        cairo_set_line_width(cr, 1.7);
        cairo_stroke(cr);
        cairo_move_to(cr, b0.x, b0.y - 0.5);
        cairo_line_to(cr, b1.x, b1.y - 0.5);
        SetSource(cr, WithAlpha(Lighten(L.belt, 0.4), 0.6));
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
    }});
    // Neck and head.
    HeadFrame hf{S(head), L.headR, 0, 0, 0, 0, View(P.view + P.headTurn)};
    {
        // Forward is the head's up turned a quarter clockwise; down is minus up; both turn with the roll.
        const double fx = -headUp.y, fy = headUp.x, dx = -headUp.x, dy = -headUp.y;
        // The head direction vectors get the same roll as the joints, so the face stays aligned
        // with a rolled body.
        hf.fx = fx * std::cos(ro) - fy * std::sin(ro), hf.fy = fx * std::sin(ro) + fy * std::cos(ro);
        hf.dx = dx * std::cos(ro) - dy * std::sin(ro), hf.dy = dx * std::sin(ro) + dy * std::cos(ro);
    }
    // Seen from the front the tail hangs behind the back.
    const bool flapBehind = hf.view.s > 0.45;
    if (flapBehind) items.push_back({190, [&] { DrawBackFlap(cr, L, hf, ol); }});
    items.push_back({300, [&] {
        // The neck capsule starts 0.5 units inside the torso and ends 1.2 units past the neck
        // length, so both of its ends are covered.
        Limb(cr, S(neck + up * -0.5), S(neck + headUp * (L.neck + 1.2)), 1.7, 1.5, Darken(L.skin, 0.08), ol);
        DrawHead(cr, L, P, hf, ol, flapBehind);
    }});
    // Props.
    for (const Prop& pr : props) {
        V3 at{};
        double layer = 300, baseAngle = 0;
        switch (pr.at) {
        case Attach::World: at = V3{0, 0, 0}; layer = 250; break;
        // A hand prop takes the same front or back layer as its arm, so it stays with that hand.
        case Attach::NearHand: at = hand[1]; layer = view.Depth(sh[1] - hip) < 0 ? 0 : 400; break;
        case Attach::FarHand: at = hand[0]; layer = view.Depth(sh[0] - hip) < 0 ? 0 : 400; break;
        case Attach::Hands: at = (hand[0] + hand[1]) * 0.5; layer = 250; break;
        // World props sit at the body-space origin, which after grounding is the anchor point
        // itself, and are not ordered by depth.
        case Attach::Head: at = head; layer = 350; break;
        case Attach::Chest: at = neck + (hip - neck) * 0.3; layer = 250; break;
        case Attach::Back: at = neck + (hip - neck) * 0.15; layer = 150; break;
        }
        if (pr.followForearm) {
            const int i = pr.at == Attach::FarHand ? 0 : 1;
            const P2 e = S(el[i]), h = S(hand[i]);
            // The forearm's screen angle minus 90 degrees, so a prop drawn pointing down follows
            // the forearm. It is mirrored below because the prop is flipped horizontally when the
            // figure faces left.
            baseAngle = std::atan2(h.y - e.y, h.x - e.x) * 180 / M_PI - 90;
            if (view.c < 0) baseAngle = -baseAngle;
        }
        const double d = pr.at == Attach::World ? 0 : view.Depth(at - hip);
        // The attach point and angle are copied for this prop. The Prop itself is reached by
        // reference into the props vector, which outlives the sorted painting loop.
        items.push_back({layer + d + pr.depth, [&, at, baseAngle] {
            const P2 s = S(at);
            const double fsg = view.c >= 0 ? 1.0 : -1.0;
            cairo_save(cr);
            // The prop's own offset and drawing are mirrored with the facing, so props authored
            // for a right-facing figure also suit a left-facing one.
            cairo_translate(cr, s.x + pr.dx * fsg, s.y + pr.dy);
            cairo_scale(cr, fsg, 1);
            cairo_rotate(cr, (pr.angle + baseAngle) * Deg);
            pr.draw(cr);
            cairo_restore(cr);
        }});
    }
    // The stable sort keeps insertion order for equal keys, for example two props on the same
    // layer.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    for (const Item& it : items) it.draw();
    cairo_restore(cr);
}

// ---- Ready poses ----
Pose Stand() { return Pose{}; }

Pose Walk(double p, double stride) {
    Pose q;
    // s is the leg swing and c runs a quarter cycle ahead. At p = 0.25, s = 1 and c = 0, so the
    // near hip is at +24·stride (forward) and the far hip at −24·stride.
    const double s = Wave(p);          // + near leg forward
    const double c = Wave(p + 0.25);
    q.lean = 4;
    q.nearHip = 24 * stride * s;
    q.farHip = -24 * stride * s;
    // The leg swinging forward bends its knee; the standing leg stays nearly straight.
    q.nearKnee = 6 + 30 * stride * std::max(0.0, c);
    q.farKnee = 6 + 30 * stride * std::max(0.0, -c);
    // The bool factor turns the extra toe lift on only during the back half of the swing, when s
    // is negative and c is negative too.
    q.nearFoot = 10 * stride * s - 8 * std::max(0.0, -c) * (s < 0);
    q.farFoot = -10 * stride * s - 8 * std::max(0.0, c) * (s > 0);
    // Arms swing against the legs on the same side, and the elbow of the arm swung back bends
    // further.
    q.nearShoulder = -20 * stride * s;
    q.farShoulder = 20 * stride * s;
    q.nearElbow = 18 + 10 * std::max(0.0, -s);
    q.farElbow = 18 + 10 * std::max(0.0, s);
    // The head bobs twice per stride cycle.
    q.headTilt = 1.5 * Wave(2 * p);
    return q;
}

Pose Run(double p, double stride) {
    Pose q;
    const double s = Wave(p), c = Wave(p + 0.25);
    q.lean = 14;
    // Both hips are biased 10 degrees forward and the elbows are fixed at 75, giving a crouched,
    // pumping run.
    q.nearHip = 38 * stride * s + 10;
    q.farHip = -38 * stride * s + 10;
    q.nearKnee = 20 + 55 * std::max(0.0, c);
    q.farKnee = 20 + 55 * std::max(0.0, -c);
    q.nearFoot = 10 * s;
    q.farFoot = -10 * s;
    q.nearShoulder = -45 * s + 5;
    q.farShoulder = 45 * s + 5;
    q.nearElbow = 75;
    q.farElbow = 75;
    // The body rises twice per cycle, up to 1.5 units, shifted a little from the leg swing.
    q.lift = 1.5 * std::fabs(Wave(2 * p + 0.2));
    return q;
}

// Returns start + cycle + end poses. Ease-in frames start exactly at rest, cycle frames use phases
// i/cycle and never repeat phase 1, and ease-out frames end exactly at rest. A count of zero skips
// its loop, so no division by zero occurs.
std::vector<Pose> WalkFrames(int start, int cycle, int end, const std::function<Pose(double)>& cyclePose, const Pose& rest) {
    std::vector<Pose> out;
    const Pose first = cyclePose(0.0);
    for (int i = 0; i < start; ++i) out.push_back(Lerp(rest, first, Smooth(static_cast<double>(i) / start)));
    for (int i = 0; i < cycle; ++i) out.push_back(cyclePose(static_cast<double>(i) / cycle));
    for (int i = 0; i < end; ++i) out.push_back(Lerp(first, rest, Smooth(static_cast<double>(i + 1) / end)));
    return out;
}

// ---- Painting helpers ----
void Shade(cairo_t* cr, const Rgba& col, double light, double outline) {
    double x0, y0, x1, y1;
    // The gradient covers the current path's fill extents. Its half length R is the box projected
    // onto the light direction plus half a unit. For example, a 10 by 20 box gives R = 0.5·(5.5 +
    // 16.6) + 0.5 = 11.55.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double R = 0.5 * (std::fabs(LightX) * (x1 - x0) + std::fabs(LightY) * (y1 - y0)) + 0.5;
    cairo_pattern_t* p = LinearGradient(cx + LightX * R, cy + LightY * R, cx - LightX * R, cy - LightY * R,
                                        {{0.0, Lighten(col, light)}, {0.5, col}, {1.0, Darken(col, light * 1.2)}});
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (outline > 0) {
        SetSource(cr, WithAlpha(Darken(col, 0.55), 0.75 * col.a));
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        // With no outline the path kept by fill_preserve is cleared, so it does not leak into the
        // next shape.
        cairo_new_path(cr);
    }
}

Sequence Render(int frames, int w, int h, const std::function<void(Canvas&, int)>& fn) {
    Sequence seq;
    // Each frame gets a fresh w by h canvas. The callback paints frame f into it, and the canvas
    // is then moved into the sequence.
    for (int f = 0; f < frames; ++f) {
        Canvas c(w, h);
        fn(c, f);
        seq.Frames.push_back(std::move(c));
    }
    return seq;
}

Sequence RenderFigure(const Look& look, int w, int h, double ax, double ay, const std::vector<Pose>& poses,
                      const std::function<std::vector<Prop>(int)>& props) {
    return Render(static_cast<int>(poses.size()), w, h, [&](Canvas& c, int f) {
        // One frame is drawn per pose. An empty props callback means no props.
        DrawPuppet(c.Cr(), look, poses[f], ax, ay, props ? props(f) : std::vector<Prop>{});
    });
}

void AddFigure(ModuleRegistrar& reg, const std::string& path, std::function<Sequence(ArtContext&)> draw, double cost) {
    // Only names longer than four characters ending in .gif are treated as animations. Anything
    // else is registered unchanged with default write options.
    const bool gif = path.size() > 4 && path.compare(path.size() - 4, 4, ".gif") == 0;
    if (!gif) {
        reg.Add(path, std::move(draw), {}, cost);
        return;
    }
    // The expected frame count comes from the file name after the last slash. When there is no
    // slash, npos + 1 wraps to 0 and the whole path is used.
    const int expected = FrameCountFromName(path.substr(path.rfind('/') + 1));
    reg.Add(path, [draw = std::move(draw), path, expected](ArtContext& ctx) {
        Sequence seq = draw(ctx);
        // A mismatch between the name and the drawn frames stops generation with an error naming
        // both counts.
        if (static_cast<int>(seq.Frames.size()) != expected)
            throw std::runtime_error(path + ": name says " + std::to_string(expected) + " frames, drawn " +
                                     std::to_string(seq.Frames.size()));
        const int w = seq.Frames[0].Width(), h = seq.Frames[0].Height();
        // Frames are laid side by side into one strip expected frames wide. Each frame must match
        // the first frame's size.
        Canvas strip(w * expected, h);
        for (int i = 0; i < expected; ++i) {
            if (seq.Frames[i].Width() != w || seq.Frames[i].Height() != h)
                throw std::runtime_error(path + ": frames differ in size");
            strip.Paint(seq.Frames[i], static_cast<double>(i) * w, 0);
        }
        return Sequence(std::move(strip));
    }, WriteOptions{.GifMultiImage = true, .GifAlphaCut = 0.4, .GifMatte = GroundMatte}, cost);
}

Look WorkerLook() {
    Look l;
    // Sturdy labourers at a size that reads on the site: broad shoulders, strong limbs, a big head.
    l.scale = 1.12;
    // Only these proportions and colours change. Every other Look field keeps its default.
    l.headR = 7.4, l.shoulderHalf = 5.6, l.chestWidth = 7.4, l.chestDepth = 5.6, l.waistWidth = 5.8;
    l.armR = 2.45, l.legR = 3.0;
    l.skin = Hex(0xB06A3C);
    l.tunic = Hex(0xEFE3C8);
    l.trim = Hex(0x2E7C9C);
    l.belt = Hex(0xB5452A);
    l.hat = Hex(0xE9DDBE);
    l.hatTrim = Hex(0x2E7C9C);
    l.hat_ = Hat::Headcloth;
    // No shirt means the torso is painted in skin with a tunic strap. Together with the headcloth,
    // this also gives a back flap and trim band.
    l.shirt = false;
    return l;
}

Pose CollapsedPose() {
    Pose p;
    // View 180 faces the figure left, and a roll of 86 lays it almost flat. The grounding in
    // DrawPuppet then rests the rolled body on the anchor line.
    p.view = 180;
    p.roll = 86;
    p.lean = 0;
    p.nearShoulder = 165, p.nearElbow = 20, p.farShoulder = 150, p.farElbow = 30;
    p.nearHip = -4, p.farHip = 4, p.nearKnee = 8, p.farKnee = 20;
    p.nearFoot = -30, p.farFoot = -25;
    p.headTilt = -25;
    // Blink above 0.5 closes the eyes, and a negative smile turns the mouth corners down.
    p.blink = 1, p.smile = -0.4;
    return p;
}

Canvas ShadowPicture(int w, int h, double strength) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // The ellipse fills the canvas, inset half a pixel so its edge is not cut off.
    EllipsePath(cr, w / 2.0, h / 2.0, w / 2.0 - 0.5, h / 2.0 - 0.5);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, 1.0, static_cast<double>(h) / w);
    // The gradient is built as a circle of radius w/2: full strength at the centre, three quarters
    // at 60%, and clear at the rim.
    cairo_pattern_t* p = RadialGradient(0, 0, 0, w / 2.0, {{0.0, Hex(0x1A0E06, strength)}, {0.6, Hex(0x1A0E06, strength * 0.75)},
                                                          {1.0, Hex(0x1A0E06, 0.0)}});
    cairo_restore(cr);
    cairo_matrix_t m;
    // The pattern matrix maps canvas space into pattern space by moving the centre to the origin
    // and stretching y by w/h. The circle therefore lands on the ellipse. For example, the
    // bottom-centre point (w/2, h) maps to (0, w/2), the rim.
    cairo_matrix_init_scale(&m, 1.0, static_cast<double>(w) / h);
    cairo_matrix_translate(&m, -w / 2.0, -h / 2.0);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

}  // namespace vantero::art::puppet
