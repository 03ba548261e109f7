// The building-site worker: walking, turning, carrying each brick, eating, gestures, dances,
// collapsing, leaving, the crazy man's run, the block carriers and the little monument figures. Every picture comes from the one worker puppet.
#include "PuppetKit.h"

#include <cmath>

namespace vantero::art {
namespace {
using namespace puppet;

// Figure anchors the feet at (w / 2, H - 1), so a W-wide picture puts them at x = 30, y = 75.
constexpr int W = 60, H = 76;            // the worker's pictures (feet at the bottom centre; room for flung arms)
// Used by Carry and by Happy cases 4 to 6, all of which hold a brick or block in front or on the
// head.
constexpr int CW = 80;                   // carrying pictures: room for the brick in front
// Only Travmate uses this width, because the lying body and the stone pieces reach about 38 px
// ahead of the feet.
constexpr int TW = 108;                  // the collapse: room for the body lying on the ground
// Dividing a picture distance by K turns it into body units, so that after the figure's scale is
// applied it comes back out at its picture size. CarriedBrickSize and OnGround both depend on
// this.
const double K = WorkerLook().scale;     // picture px per body px: ground distances and bricks keep picture px

using PropsFn = std::function<std::vector<Prop>(int)>;

// Every worker picture has height H. Only the width varies, and the feet anchor moves with it to
// the horizontal middle of the bottom row.
Sequence Figure(const std::vector<Pose>& poses, const PropsFn& props = {}, int w = W) {
    return RenderFigure(WorkerLook(), w, H, w / 2.0, H - 1.0, poses, props);
}

// Samples whole frames 0 to frames - 1. Callers pass one more than their last key (Travmate keys
// up to 20 and samples 21), so the final frame falls exactly on the final key.
std::vector<Pose> Sample(const Timeline& tl, int frames) {
    std::vector<Pose> out;
    for (int f = 0; f < frames; ++f) out.push_back(tl.At(f));
    return out;
}

// Loop that starts from `from`: intro frames blend into the loop, then loop(k / loopLen) repeats.
std::vector<Pose> IntroLoop(const std::function<Pose(int)>& intro, int introFrames, int total,
                            const std::function<Pose(double)>& loop) {
    // Intro frames come first and are indexed by frame number. The loop part is indexed by a phase
    // that starts at 0.
    std::vector<Pose> out;
    for (int f = 0; f < introFrames; ++f) out.push_back(intro(f));
    // If total does not exceed introFrames, n is zero or negative, no loop frames are added and
    // the division below never runs.
    const int n = total - introFrames;
    // The phase runs 0, 1/n, ..., (n - 1)/n and never reaches 1, so the frame after the last one
    // is loop(0) again. For example, Happy(2) has n = 20 and steps of 0.05, and Clap(2 * t) covers
    // 0 to 1.9.
    for (int k = 0; k < n; ++k) out.push_back(loop(static_cast<double>(k) / n));
    return out;
}

// A brick as big as the brick pictures on the ground, whatever the figure's scale.
void CarriedBrickSize(int variant, double& w, double& h) {
    // BrickSize gives the size in picture px, the same size used for the bricks drawn on the
    // ground.
    BrickSize(variant, w, h);
    // With a scale of 2, a brick 20 px wide becomes 10 body units here and is drawn back at 20 px
    // on the figure.
    w /= K, h /= K;
}
// Fills a Prop with its anchor, offset, angle and depth. It also fixes the brick's drawn size at
// the moment of creation.
Prop BrickProp(int variant, Attach at, double dx, double dy, double angle = 0, double depth = 0) {
    double w, h;
    CarriedBrickSize(variant, w, h);
    Prop p;
    p.at = at, p.dx = dx, p.dy = dy, p.angle = angle, p.depth = depth;
    // The lambda captures variant, w and h by value, so the Prop can be drawn after this function
    // returns.
    p.draw = [variant, w, h](cairo_t* cr) { DrawBrick(cr, variant, w, h, 0, 0xB1C0 + variant); };
    return p;
}
// A brick lying dx picture px ahead of the feet.
Prop OnGround(int variant, double dx) {
    double w, h;
    CarriedBrickSize(variant, w, h);
    // dx is converted to body units like the size. dy lifts the brick's centre by half its height
    // plus 0.2, so its bottom edge sits just above the feet line.
    return BrickProp(variant, Attach::World, dx / K, -h / 2 - 0.2, 0, 300);
}
// bitten is passed straight to DrawBread. Eat raises it by 0.27 per bite, up to 1.08 after four
// bites.
Prop BreadProp(double bitten, Attach at = Attach::NearHand) {
    Prop p;
    p.at = at, p.dx = 1.2, p.dy = -0.5, p.depth = 0.5;
    p.draw = [bitten](cairo_t* cr) { DrawBread(cr, 3.2, bitten); };
    return p;
}

// ---- Walking and turning ----
std::vector<Pose> WalkSeq() { return WalkFrames(3, 10, 3, [](double p) { return Walk(p); }, Stand()); }

// Eight frames with t = i / 7, so frame 0 has t = 0 and frame 7 has t = 1. The view turns from 0
// to 180 through Smooth.
std::vector<Pose> TurnSeq(const Pose& base) {
    std::vector<Pose> out;
    for (int i = 0; i < 8; ++i) {
        Pose p = base;
        const double t = i / 7.0;
        p.view = 180 * Smooth(t);
        // sin(t * pi) is 0 at both ends and about 0.97 at i = 3 and i = 4. The near leg lifts
        // mid-turn, and frame 7 ends with the base leg angles.
        const double step = std::sin(t * M_PI);
        // The leg angles are added to the base pose, not assigned, so the base pose's own legs and
        // arms survive. This is how TurnSeq(WithFood(...)) keeps the loaf arm.
        p.nearHip += 14 * step;
        p.nearKnee += 28 * step;
        p.nearFoot += 6 * step;
        out.push_back(p);
    }
    return out;
}

// Holding a loaf at the chest.
Pose WithFood(Pose p) {
    // Only the near arm is set, so the rest of the pose is kept and this can wrap either Stand()
    // or Walk(p).
    p.nearShoulder = 28, p.nearElbow = 95;
    return p;
}

// ---- Carrying ----
// Carrying poses per brick: 1 in both hands at the chest, 2 and 3 on the head, 4 on the back.
Pose CarryPose(int variant, double phase, bool walking) {
    // A walking pose for the phase, or a plain standing one. Variant 4 passes 0.7 to Walk where
    // every other variant passes 0.85.
    Pose p = walking ? Walk(phase, variant == 4 ? 0.7 : 0.85) : Stand();
    // The else branch covers every variant other than 1 and 4, not only 2 and 3.
    if (variant == 1) {
        p.nearShoulder = 30 + 3 * Wave(phase), p.nearElbow = 80;
        p.farShoulder = 34 + 3 * Wave(phase), p.farElbow = 78;
        p.lean = 3;
    } else if (variant == 4) {
        p.lean = 26;
        p.nearShoulder = 140, p.nearElbow = 110;
        p.farShoulder = 130, p.farElbow = 120;
        p.nearKnee += 12, p.farKnee += 12;
        p.headTilt = -18;
        p.mouth = 0.2, p.brow = -0.6, p.smile = -0.3;
    } else {
        // The far arm stays raised to the head load while the near arm swings with the walk phase.
        p.farShoulder = 168, p.farElbow = 22;
        p.nearShoulder = 6 - 16 * Wave(phase), p.nearElbow = 20;
        p.lean = 1;
    }
    return p;
}
// Each variant's carried Prop matches the arm layout CarryPose gives it: hands for 1, back for 4,
// head for the rest.
std::vector<Prop> CarriedProps(int variant) {
    if (variant == 1) return {BrickProp(1, Attach::Hands, 0.8, -1.2, 0, -150)};
    if (variant == 4) return {BrickProp(4, Attach::Back, -6.5, -5, -10, 240)};
    double w, h;
    CarriedBrickSize(variant, w, h);
    // Subtracting h / 2 raises a taller brick by half its extra height, so the brick's bottom edge
    // keeps the same height over the head whatever the brick's size.
    return {BrickProp(variant, Attach::Head, 0, -6.9 - h / 2 + 0.6, 0, 10)};
}

// Bend down, take the brick lying `reach` in front and lift it into the carrying pose.
Sequence Carry(int variant, int start, int cycle, double reach) {
    // Produces start + cycle frames: timeline frames 0 to start - 1, then one walking carry cycle.
    // Variant 1 with (5, 5) gives 10 frames, and the others with (9, 6) give 15.
    Timeline tl;
    Pose grab = Stand();
    grab.lean = 55, grab.nearHip = 50, grab.nearKnee = 85, grab.farHip = 5, grab.farKnee = 60;
    grab.nearShoulder = 55, grab.farShoulder = 50, grab.nearElbow = 5, grab.farElbow = 8;
    grab.headTilt = -10;
    Pose lift = Stand();
    lift.lean = 20, lift.nearHip = 20, lift.nearKnee = 30, lift.farHip = -5, lift.farKnee = 20;
    lift.nearShoulder = 35, lift.farShoulder = 38, lift.nearElbow = 60, lift.farElbow = 60;
    lift.mouth = variant == 4 ? 0.6 : 0.2, lift.brow = variant == 4 ? -1 : 0;
    Pose over = lift;   // brick raised above the head (variants 2 and 3) or swung onto the back (4)
    over.lean = variant == 4 ? 18 : 0, over.nearHip = 4, over.nearKnee = 6, over.farHip = -4, over.farKnee = 6;
    over.nearShoulder = 170, over.farShoulder = 165, over.nearElbow = 15, over.farElbow = 15;
    // The frame where the hands reach the brick: 2 for the brick held at the chest, 3 for the
    // bricks swung overhead or onto the back.
    const int grabAt = variant == 1 ? 2 : 3;
    tl.Key(0, Stand());
    tl.Key(grabAt, grab);
    if (variant == 1) {
        // Variant 1 skips the overhead key. It lifts at frame 3.5 and eases straight into the
        // walking carry keyed at start.
        tl.Key(3.5, lift);
        tl.Key(start, CarryPose(1, 0, true));
    } else {
        // For start = 9 this gives lift at 5, over at 7 and the walking pose at 9.
        tl.Key(grabAt + 2, lift);
        tl.Key(grabAt + 4, over);
        tl.Key(start, CarryPose(variant, 0, true));
    }
    std::vector<Pose> poses;
    // The key at start is only the target the timeline eases toward. Frame start itself is the
    // loop's first frame, CarryPose(variant, 0, true), which is the same pose, so the walk begins
    // without a jump.
    for (int f = 0; f < start; ++f) poses.push_back(tl.At(f));
    for (int f = 0; f < cycle; ++f) poses.push_back(CarryPose(variant, static_cast<double>(f) / cycle, true));
    // Example for variant 2: the brick lies on the ground for frames 0 to 3, is held in the hands
    // for frames 4 to 7, and rests on the head from frame 8. For variant 1, the hands phase runs
    // from 3 until start.
    const int liftedFrom = grabAt + 1, onHeadFrom = variant == 1 ? start : grabAt + 5;
    return Figure(poses, [=](int f) -> std::vector<Prop> {
        // reach is in picture px and is converted by OnGround, so the registered distances match
        // the ground bricks.
        if (f < liftedFrom) return {OnGround(variant, reach)};
        if (f < onHeadFrom) return {BrickProp(variant, Attach::Hands, 0.8, variant == 4 ? -3 : -2, 0, -150)};
        return CarriedProps(variant);
    }, CW);
}

// ---- Collapse under the heavy stone (drawn facing left: the game shows it unmirrored) ----
Sequence Travmate() {
    Pose carry = CarryPose(4, 0, true);
    // View 180 makes the carry face left, matching the heading note above.
    carry.view = 180;
    Pose buckle = carry;
    buckle.nearKnee = 50, buckle.farKnee = 55, buckle.nearHip = 30, buckle.farHip = 10, buckle.lean = 40;
    buckle.mouth = 0.8, buckle.brow = 1, buckle.roll = 5;
    Pose fall = buckle;
    fall.roll = 45, fall.nearShoulder = 120, fall.farShoulder = 110, fall.nearElbow = 20, fall.farElbow = 30;
    fall.lean = 20, fall.nearKnee = 30, fall.farKnee = 40;
    const Pose down = CollapsedPose();
    Pose twitch = down;
    twitch.farKnee = 45, twitch.farFoot = -10;
    Timeline tl;
    // The body lies down at frame 9 and stays there to frame 13. It twitches at 14.5, settles back
    // at 16 and is held to 20, the last of the 21 sampled frames.
    tl.Key(0, carry).Key(3, buckle).Key(6, fall).Key(9, down).Key(13, down).Key(14.5, twitch).Key(16, down).Key(20, down);
    const std::vector<Pose> poses = Sample(tl, 21);
    return Figure(poses, [](int f) -> std::vector<Prop> {
        double w, h;
        CarriedBrickSize(4, w, h);
        // Frames 0 to 3 still show the stone on the back, while the knees begin to buckle.
        if (f < 4) return CarriedProps(4);
        if (f < 9) {
            // The stone tumbles forward off the back onto the ground ahead of the head.
            const double t = (f - 3) / 6.0;
            Prop p = BrickProp(4, Attach::World, -4 + 42 * t, -34 * (1 - t) * (1 - t) - 24 * std::sin(t * M_PI) * 0.4 - h / 2,
                               -120 * t, 300);
            // Clamps the centre to at most -h / 2, so the tumbling stone never sinks below the
            // feet line.
            p.dy = std::min(p.dy, -h / 2);
            return {p};
        }
        // On the ground it cracks into pieces that crumble away.
        const double k = std::clamp((f - 9) / 11.0, 0.0, 1.0);
        Prop p;
        p.at = Attach::World, p.dx = 38, p.dy = -h / 2, p.depth = 300;
        p.draw = [k, w, h](cairo_t* cr) {
            // Five pieces spaced 72 degrees apart. Their distance alternates between 0.6 and 1.0
            // times 7k. At k = 0 they all sit on the stone's centre, unrotated and overlapping.
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5 + 0.4;
                const double d = k * 7 * (0.6 + 0.4 * (i % 2));
                cairo_save(cr);
                // The y offset is floored at -h / 2 + 1.5, so no piece rises more than h / 2 - 1.5
                // above the stone's centre. The k * 3 term lets the pieces sink as they crumble.
                cairo_translate(cr, std::cos(a) * d, std::max(-h / 2 + 1.5, std::sin(a) * d * 0.3 + k * 3));
                cairo_rotate(cr, a * k);
                // Drawing each piece into a group and painting it with one alpha fades the piece
                // as a whole, instead of fading each of its overlapping fills separately.
                cairo_push_group(cr);
                DrawBrick(cr, 4, w * 0.5 * (1 - 0.35 * k), h * 0.5 * (1 - 0.35 * k), 0, 0x51 + i);
                cairo_pop_group_to_source(cr);
                // Alpha stays 1 until k passes 0.55, then falls linearly to 0 at k = 1. For
                // example, frame 15 (k ≈ 0.545) is still opaque, and frame 20 is gone.
                cairo_paint_with_alpha(cr, 1 - std::max(0.0, k - 0.55) / 0.45);
                cairo_restore(cr);
            }
        };
        return {p};
    }, TW);
}

// ---- Food ----
Sequence TakeFood() {
    // Ten frames. The hand reaches out by frame 3 and holds there through frame 5. The loaf
    // appears at frame 5 and is brought to the chest by frame 9.
    Pose reach = Stand();
    reach.nearShoulder = 75, reach.nearElbow = 5, reach.lean = 6, reach.smile = 0.8, reach.brow = 0.6;
    Timeline tl;
    tl.Key(0, Stand()).Key(3, reach).Key(5, reach).Key(9, WithFood(Stand()));
    const std::vector<Pose> poses = Sample(tl, 10);
    return Figure(poses, [](int f) -> std::vector<Prop> {
        if (f < 5) return {};
        return {BreadProp(0)};
    });
}

// Ninety-two frames: four bites, each followed by chewing, then a wipe of the mouth, a pat on the
// belly and a return to Stand at frame 91.
Sequence Eat() {
    const Pose hold = WithFood(Stand());
    Pose bite = hold;
    bite.nearShoulder = 38, bite.nearElbow = 128, bite.headTilt = 8, bite.mouth = 0.8;
    Pose chew = hold;
    chew.smile = 0.6;
    Pose wipe = Stand();
    wipe.nearShoulder = 60, wipe.nearElbow = 120, wipe.headTilt = 5;
    Pose pat = Stand();
    pat.nearShoulder = 10, pat.nearElbow = 75, pat.farShoulder = 8, pat.farElbow = 70, pat.lean = -6, pat.smile = 1, pat.blink = 1;
    Timeline tl;
    tl.Key(0, hold);
    const int bites[4] = {6, 26, 46, 66};
    // Each bite: reach the mouth at b, hold until b + 2, chew from b + 6, and return to the
    // holding pose at b + 16.
    for (int b : bites) tl.Key(b, bite).Key(b + 2, bite).Key(b + 6, chew).Key(b + 16, hold);
    tl.Key(80, wipe).Key(82, wipe).Key(84, pat).Key(88, pat).Key(91, Stand());
    // Sampling must come before the mouth override below, which writes into these frames. The
    // highest index it writes is 66 + 15 = 81, within the 92 frames.
    std::vector<Pose> poses = Sample(tl, 92);
    // Chewing between bites.
    for (int b : bites)
        for (int f = b + 4; f < b + 16; ++f) poses[f].mouth = 0.35 * std::fabs(std::sin((f - b) * 1.1));
    return Figure(poses, [bites](int f) -> std::vector<Prop> {
        int eaten = 0;
        // Counts the bites whose b + 2 frame has been reached. At f = 30, two bites count, so
        // bitten = 0.54.
        for (int b : bites) eaten += f >= b + 2;
        // After the fourth bite the last scrap stays in the hand until frame 76, and nothing is
        // shown from then on.
        if (eaten == 4 && f >= bites[3] + 10) return {};
        return {BreadProp(eaten * 0.27)};
    });
}

// ---- Gestures (each starts and ends standing) ----
Sequence WipeBrow() {
    Pose up = Stand();
    up.nearShoulder = 95, up.nearElbow = 95, up.headTilt = -6, up.blink = 1, up.smile = 0.2;
    Pose across = up;
    across.nearShoulder = 110, across.nearElbow = 80;
    Pose flick = Stand();
    flick.nearShoulder = 40, flick.nearElbow = 40, flick.nearSpread = 40, flick.smile = 0.7;
    Timeline tl;
    // Keys from 0 to 23 cover the 24 sampled frames, so the wipe starts and ends on Stand().
    tl.Key(0, Stand()).Key(5, up).Key(9, across).Key(12, up).Key(15, flick).Key(19, flick).Key(23, Stand());
    return Figure(Sample(tl, 24));
}
Sequence Stretch() {
    Pose back = Stand();
    back.lean = -14, back.headTilt = -18, back.nearShoulder = -40, back.nearElbow = 35, back.farShoulder = -45;
    back.farElbow = 35, back.blink = 1, back.mouth = 0.5;
    Pose up = Stand();
    up.nearShoulder = 175, up.farShoulder = 170, up.nearElbow = 5, up.farElbow = 5, up.nearSpread = 15, up.farSpread = 15;
    up.lift = 1, up.nearFoot = -20, up.farFoot = -20, up.mouth = 0.7, up.blink = 1;
    Timeline tl;
    // The arched-back stretch is held from 5 to 10, and the arms-up reach from 15 to 18, before
    // settling back.
    tl.Key(0, Stand()).Key(5, back).Key(10, back).Key(15, up).Key(18, up).Key(23, Stand());
    return Figure(Sample(tl, 24));
}
Sequence LookAround() {
    Pose look = Stand();
    look.headTurn = 70, look.brow = 0.8;
    Pose scratch = look;
    scratch.headTurn = 20, scratch.nearShoulder = 150, scratch.nearElbow = 95, scratch.headTilt = 8, scratch.brow = 1, scratch.smile = 0;
    Pose scratch2 = scratch;
    scratch2.nearElbow = 110;
    Timeline tl;
    // Two scratch poses that differ only in elbow angle alternate every two frames from 11 to 17
    // to make the scratching motion.
    tl.Key(0, Stand()).Key(4, look).Key(8, look).Key(11, scratch).Key(13, scratch2).Key(15, scratch).Key(17, scratch2)
        .Key(20, look).Key(23, Stand());
    return Figure(Sample(tl, 24));
}
// The crazy man's fit: arms whirling, hopping and shouting.
Sequence CrazyFit() {
    std::vector<Pose> poses;
    for (int f = 0; f < 30; ++f) {
        // The two factors rise with f / 4 and with (29 - f) / 4, which are 0 at frames 0 and 29.
        // This ramps the fit in at the start and out at the end of the 30 frames.
        const double env = Smooth(f / 4.0) * Smooth((29 - f) / 4.0);
        Pose p = Stand();
        // ph reaches 2.9, so the shoulders swing through three units of phase and the elbows, at
        // double rate, through six.
        const double ph = f / 10.0;
        p.nearShoulder = 90 + 80 * Wave(ph) * env + 40 * env;
        p.farShoulder = 90 - 80 * Wave(ph) * env + 40 * env;
        p.nearElbow = 40 + 30 * Wave(ph * 2), p.farElbow = 40 - 30 * Wave(ph * 2);
        p.nearSpread = 30 * env, p.farSpread = 30 * env;
        p.lift = 4 * std::fabs(Wave(ph * 1.5)) * env;
        // Only the positive part of the hop wave bends the near leg, so the leg rises on the hop
        // and rests at 3 degrees otherwise.
        p.nearHip = 3 + 25 * std::max(0.0, Wave(ph * 1.5)) * env, p.nearKnee = 3 + 45 * std::max(0.0, Wave(ph * 1.5)) * env;
        p.view = 25 * Wave(ph * 0.5) * env;
        p.mouth = 0.9 * env, p.brow = env, p.smile = 0.5;
        p.headTilt = -12 * env * Wave(ph);
        // Where env is zero or negative, the frame is Stand() itself, which also drops the fixed
        // smile. Elsewhere the weight is 1 and the frame is the full pose p.
        poses.push_back(Lerp(Stand(), p, env > 0 ? 1 : 0));
    }
    return Figure(poses);
}
// Grumbling: hands on the hips, head shaking, a fist shaken and a stamp.
Sequence Basta() {
    Pose hips = Stand();
    hips.nearShoulder = 15, hips.nearElbow = 95, hips.nearSpread = 45, hips.farShoulder = 15, hips.farElbow = 95;
    hips.farSpread = 45, hips.brow = -1, hips.smile = -0.9, hips.lean = -3;
    Pose shakeL = hips, shakeR = hips;
    // The unequal turns of 35 and -25 degrees make the head shake lopsided rather than symmetric.
    shakeL.headTurn = 35, shakeR.headTurn = -25;
    Pose fist = hips;
    fist.nearShoulder = 140, fist.nearElbow = 60, fist.nearSpread = 10, fist.mouth = 0.7, fist.lean = 6;
    Pose fist2 = fist;
    fist2.nearElbow = 30;
    Pose stamp = fist;
    stamp.nearHip = 25, stamp.nearKnee = 40;
    Timeline tl;
    // The head shakes between 6 and 12, the fist shakes from 17 to 21, and the stamp lands at 22.
    // Frames 29 back to Stand() complete the 30 samples.
    tl.Key(0, Stand()).Key(4, hips).Key(6, shakeL).Key(8, shakeR).Key(10, shakeL).Key(12, shakeR).Key(14, hips)
        .Key(17, fist).Key(19, fist2).Key(21, fist).Key(22, stamp).Key(23.5, fist2).Key(25, hips).Key(29, Stand());
    return Figure(Sample(tl, 30));
}

// ---- Going home ----
Sequence Out(int kind) {
    // Frame counts: 9 + 7 = 16 for kind 1 and 10 + 7 = 17 for kind 2, matching workerout01.16 and
    // workerout02.17.
    const int start = kind == 1 ? 9 : 10;
    auto cycle = [kind](double p) {
        Pose q = Walk(p, 0.85);
        q.headTilt = 14, q.smile = -0.6, q.lean = 7;
        // Kind 2 walks with both arms hanging back, behind the body.
        if (kind == 2) q.nearShoulder = -28, q.farShoulder = -30, q.nearElbow = 35, q.farElbow = 35;
        return q;
    };
    Timeline tl;
    tl.Key(0, Stand());
    if (kind == 1) {
        Pose wave = Stand();
        wave.nearShoulder = 120, wave.nearElbow = 50, wave.headTurn = 50, wave.smile = -0.5, wave.brow = -0.6;
        Pose wave2 = wave;
        wave2.nearShoulder = 95, wave2.nearElbow = 20;
        tl.Key(2, wave).Key(4, wave2).Key(6, wave);
    } else {
        Pose shrug = Stand();
        shrug.nearShoulder = 25, shrug.farShoulder = 25, shrug.nearElbow = 80, shrug.farElbow = 80;
        shrug.nearSpread = 35, shrug.farSpread = 35, shrug.headTurn = 60, shrug.headTilt = -8, shrug.brow = 1, shrug.smile = -0.5;
        Pose shake = shrug;
        shake.headTurn = 30;
        tl.Key(2, shrug).Key(4, shake).Key(6, shrug);
    }
    // Keys cycle(0) at start, so the farewell gesture eases into the exact pose of the first
    // walking frame.
    tl.Key(start, cycle(0));
    std::vector<Pose> poses;
    for (int f = 0; f < start; ++f) poses.push_back(tl.At(f));
    // Seven walking frames at phases 0 to 6/7, without the closing frame.
    for (int f = 0; f < 7; ++f) poses.push_back(cycle(f / 7.0));
    return Figure(poses);
}

// ---- Celebrations (intro frames, then a seamless loop back to the loop start) ----
Pose Cheer(double k) {   // one hop per unit of k: fists up, high in the air
    Pose p = Stand();
    // air takes only the positive half of the wave and squat only the negative half. At any k the
    // figure is either in the air or crouching, never both.
    const double air = std::max(0.0, Wave(k));
    p.lift = 6 * air;
    p.nearShoulder = 150 + 20 * air, p.farShoulder = 145 + 20 * air, p.nearElbow = 30, p.farElbow = 35;
    p.nearSpread = 20, p.farSpread = 20;
    const double squat = std::max(0.0, -Wave(k));
    p.nearHip = 10 + 30 * squat, p.nearKnee = 10 + 55 * squat, p.farHip = 5 + 28 * squat, p.farKnee = 10 + 55 * squat;
    p.nearFoot = -15 * air, p.farFoot = -15 * air;
    p.mouth = 0.6 + 0.3 * air, p.smile = 1, p.brow = 1, p.headTilt = -8;
    return p;
}
Pose Clap(double k) {   // hands clapping above the head with a bounce
    Pose p = Stand();
    // The spread of the hands follows c. The legs follow b, whose phase is shifted by 0.25, so the
    // bounce is out of step with the clap.
    const double c = 0.5 + 0.5 * Wave(k);
    p.nearShoulder = 160, p.farShoulder = 160, p.nearElbow = 25, p.farElbow = 25;
    p.nearSpread = 8 + 22 * c, p.farSpread = 8 + 22 * c;
    p.view = 30;
    const double b = 0.5 + 0.5 * Wave(k + 0.25);
    p.nearHip = 8 + 14 * b, p.nearKnee = 10 + 26 * b, p.farHip = 6 + 14 * b, p.farKnee = 10 + 26 * b;
    p.mouth = 0.5, p.smile = 1, p.headTilt = -10;
    return p;
}
Pose Spin(double t) {   // a full turn with arms out and side steps
    Pose p = Stand();
    // One full turn over t from 0 to 1. The 4 * t terms give four side steps per turn.
    p.view = 360 * t;
    p.nearShoulder = 90 + 25 * Wave(4 * t), p.farShoulder = 90 - 25 * Wave(4 * t), p.nearSpread = 70, p.farSpread = 70;
    p.nearElbow = 30, p.farElbow = 30;
    p.nearHip = 20 * Wave(4 * t), p.farHip = -20 * Wave(4 * t);
    p.nearKnee = 10 + 35 * std::max(0.0, Wave(4 * t)), p.farKnee = 10 + 35 * std::max(0.0, -Wave(4 * t));
    p.lift = 1.5 * std::fabs(Wave(4 * t));
    p.mouth = 0.5, p.smile = 1, p.blink = 1;
    return p;
}

Sequence Happy(int n) {
    switch (n) {
    case 1:
        // Frame counts for cases 1 to 5, in order: 3 + 33 = 36, 23, 55, 57 and 48. These match
        // happyFrames in the registration. The intro stops at 2/3 of the way to Cheer(0), and the
        // first loop frame is Cheer(0) itself.
        return Figure(IntroLoop([](int f) { return Lerp(Stand(), Cheer(0), f / 3.0); }, 3, 36,
                                [](double t) { return Cheer(3 * t); }));
    case 2:
        return Figure(IntroLoop([](int f) { return Lerp(Stand(), Clap(0), f / 3.0); }, 3, 23,
                                [](double t) { return Clap(2 * t); }));
    case 3:
        return Figure(IntroLoop([](int f) { return Lerp(Stand(), Spin(0), f / 5.0); }, 5, 55, [](double t) { return Spin(t); }));
    case 4: {   // the small brick lifted high over the head, bouncing
        auto loop = [](double t) {
            Pose p = Cheer(3 * t);
            p.nearSpread = 5, p.farSpread = 5, p.nearElbow = 15, p.farElbow = 15;
            p.lift *= 0.6;
            return p;
        };
        // Starts from the chest carry of brick 1 and eases over 15 frames into the hop. The same
        // hand-held brick Prop is shown on every frame.
        const Pose from = CarryPose(1, 0, true);
        const std::vector<Pose> poses =
            IntroLoop([&](int f) { return Lerp(from, loop(0), Smooth(f / 15.0)); }, 15, 57, loop);
        return Figure(poses, [](int) { return std::vector<Prop>{BrickProp(1, Attach::Hands, 0.8, -1.5, 0, -150)}; }, CW);
    }
    case 5: {   // sets the heavy stone down and hops beside it
        Pose from = CarryPose(4, 0, true);
        Pose put = Stand();
        put.lean = 50, put.nearHip = 45, put.nearKnee = 80, put.farHip = 5, put.farKnee = 55;
        put.nearShoulder = 55, put.farShoulder = 50, put.nearElbow = 10, put.farElbow = 10;
        Timeline tl;
        // Keys at 0, 6, 9 and 15. The last key, Cheer(0), equals the loop's first frame, so the
        // bending-down intro runs straight into the hops.
        tl.Key(0, from).Key(6, put).Key(9, put).Key(15, Cheer(0));
        const std::vector<Pose> poses = IntroLoop([&](int f) { return tl.At(f); }, 15, 48, [](double t) { return Cheer(3 * t); });
        return Figure(poses, [](int f) -> std::vector<Prop> {
            // The stone stays on the back for frames 0 to 2, is in the hands for frames 3 to 7,
            // and lies 18 px ahead from frame 8, when the bending pose holds.
            if (f < 3) return CarriedProps(4);
            if (f < 8) return {BrickProp(4, Attach::Hands, 1, -3, 0, -150)};
            return {OnGround(4, 18)};
        }, CW);
    }
    default: {   // dancing with the block balanced on the head
        auto loop = [](double t) {
            Pose p = Stand();
            // s swings the view and shifts the weight from leg to leg twice per loop, while the
            // arms swing at double that rate.
            const double s = Wave(2 * t);
            p.view = 35 * s;
            p.nearShoulder = 110 + 30 * Wave(4 * t), p.farShoulder = 110 - 30 * Wave(4 * t);
            p.nearSpread = 55, p.farSpread = 55, p.nearElbow = 40, p.farElbow = 40;
            p.nearHip = 10 + 15 * std::max(0.0, s), p.nearKnee = 10 + 35 * std::max(0.0, s);
            p.farHip = 8 + 15 * std::max(0.0, -s), p.farKnee = 10 + 35 * std::max(0.0, -s);
            p.smile = 1, p.mouth = 0.4;
            return p;
        };
        // Starts from the head carry of brick 2. The head-carried Prop stays throughout, because
        // the dance keeps the body upright.
        const Pose from = CarryPose(2, 0, true);
        const std::vector<Pose> poses =
            IntroLoop([&](int f) { return Lerp(from, loop(0), Smooth(f / 11.0)); }, 11, 48, loop);
        return Figure(poses, [](int) { return CarriedProps(2); }, CW);
    }
    }
}

// The crazy man running off, arms whirling over his head.
Sequence RunMad() {
    auto cycle = [](double p) {
        Pose q = Run(p, 1.0);
        // The arms whirl in opposite phase above the head. The legs come from Run.
        q.nearShoulder = 150 + 35 * Wave(p), q.farShoulder = 150 - 35 * Wave(p);
        q.nearElbow = 30, q.farElbow = 30, q.nearSpread = 20, q.farSpread = 20;
        q.mouth = 0.9, q.brow = 1, q.smile = 0.3, q.headTilt = -10;
        return q;
    };
    return Figure(WalkFrames(3, 10, 4, cycle, Stand()));
}


// ---- The little figures on the monument and in the main menu (ten-frame loops) ----
Look SmallLook(int n) {
    // n must be 1 to 6, because it indexes the six-entry colour tables at n - 1.
    Look l = WorkerLook();
    l.scale = 0.47;
    static const uint32_t skins[6] = {0xB06A3C, 0x7A4626, 0xD8A070, 0x9A5A34, 0xC68A5A, 0x6A3E22};
    static const uint32_t hats[6] = {0xE9DDBE, 0xC0482C, 0x2E7C9C, 0xF2C14E, 0xE9DDBE, 0x6E8B3D};
    static const uint32_t tunics[6] = {0xEFE3C8, 0xE8D8B0, 0xF4ECDA, 0xD8C8A0, 0xC8742E, 0xEFE3C8};
    l.skin = Hex(skins[n - 1]), l.hat = Hex(hats[n - 1]), l.tunic = Hex(tunics[n - 1]);
    // The hat trim is derived from the hat colour, so it always matches the chosen hat.
    l.hatTrim = Darken(l.hat, 0.35);
    return l;
}
// The block a little figure handles: big enough to read as a block at its size.
Prop BlockProp(Attach at, double dx, double dy) {
    Prop p;
    p.at = at, p.dx = dx, p.dy = dy, p.depth = 10;
    // The block is drawn at a fixed 14 × 12, without the K conversion the worker's bricks use.
    p.draw = [](cairo_t* cr) { DrawBrick(cr, 2, 14, 12, 0, 0xB1C6); };
    return p;
}
// The hauling rope over the shoulder: from the hands at the chest back over the shoulder and down
// behind the figure to the load on the ground, so it never reads as something aimed ahead.
Prop RopeProp() {
    Prop p;
    // Attached at the hands and drawn on the far side of the figure, with depth -200. The path
    // coordinates are relative to the hands.
    p.at = Attach::Hands, p.depth = -200;
    p.draw = [](cairo_t* cr) {
        cairo_move_to(cr, 1, 0);
        // The first curve goes from the hands up and back to (-12, -8), over the shoulder.
        cairo_curve_to(cr, 0, -14, -8, -16, -12, -8);
        // The second curve drops behind the figure to (-30, 30), below the hands, toward the load.
        cairo_curve_to(cr, -18, 4, -24, 18, -30, 30);
        SetSource(cr, Hex(0x8A6A3A));
        cairo_set_line_width(cr, 2.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    return p;
}
// Ten frames with t = f / 10, so the phase runs 0 to 0.9 and frame 9 leads back to frame 0 without
// a repeated pose. props holds one Prop list per frame, filled while the poses are built.
Sequence Small(int n) {
    std::vector<Pose> poses;
    std::vector<std::vector<Prop>> props(10);
    for (int f = 0; f < 10; ++f) {
        const double t = f / 10.0;
        Pose p = Stand();
        switch (n) {
        case 1:   // hammering with a mallet
            p.lean = 25, p.nearShoulder = 100 + 60 * std::max(0.0, Wave(t)), p.nearElbow = 20;
            p.nearHip = 20, p.nearKnee = 30;
            break;
        case 2:   // waving to the crowd
            p.nearShoulder = 150, p.nearElbow = 25 + 30 * Wave(t), p.smile = 1, p.view = 40;
            break;
        case 3:   // hauling on a rope
            p.lean = 24 + 6 * Wave(t), p.nearShoulder = 40, p.farShoulder = 45, p.nearElbow = 110 + 10 * Wave(t);
            p.farElbow = 105 + 10 * Wave(t), p.nearHip = 25 + 10 * Wave(t), p.nearKnee = 25, p.farHip = -20, p.farKnee = 5;
            props[f].push_back(RopeProp());
            break;
        case 4:   // chiselling on one knee
            p.nearHip = 80, p.nearKnee = 85, p.farHip = 0, p.farKnee = 95, p.farFoot = -60;
            // The chisel hand low on the block at his knee, the mallet hand rising and striking.
            p.lean = 28, p.farShoulder = 25, p.farElbow = 35;
            // Only the positive half of the wave raises the mallet arm. The arm rises and strikes
            // once per loop, then rests at 40 / 60 degrees.
            p.nearShoulder = 40 + 70 * std::max(0.0, Wave(t)), p.nearElbow = 60 + 40 * std::max(0.0, Wave(t));
            props[f].push_back(BlockProp(Attach::World, 9, -5));
            break;
        case 5:   // carrying a block on his head, stepping
            // Replaces the standing pose with a walking one. The far-arm values match CarryPose's
            // head-carry branch.
            p = Walk(t, 0.5);
            p.farShoulder = 168, p.farElbow = 22;
            props[f] = CarriedProps(2);
            break;
        default: {  // setting a block down on the course: bends, lowers it, straightens
            // down runs from 0 to 1. The lean, hips and knees all grow with it while the elbows
            // open, so the figure lowers the block and straightens again once per loop.
            const double down = 0.5 + 0.5 * Wave(t);
            p.lean = 8 + 22 * down, p.nearHip = 25 + 35 * down, p.nearKnee = 25 + 55 * down, p.farHip = 5;
            p.farKnee = 20 + 45 * down, p.shiftX = -3;
            p.nearShoulder = 25 + 5 * down, p.farShoulder = 28 + 5 * down, p.nearElbow = 60 - 25 * down;
            p.farElbow = 60 - 25 * down;
            props[f].push_back(BlockProp(Attach::Hands, 0.5, 2.5));
            break;
        }
        }
        poses.push_back(p);
    }
    // The props lambda captures props by reference and is used within this call to RenderFigure.
    return RenderFigure(SmallLook(n), SmallFigureW, SmallFigureH, SmallFigureW / 2.0, SmallFigureH - 1.0, poses,
                        [&](int f) { return props[f]; });
}

// ---- Three carriers dragging a block off (bottom-left anchored; frames 0..12 take hold, 13..18 one step) ----
Sequence DragStone(int sprite, int gdx) {
    // Nineteen frames of 140 × 76, anchored at the bottom left.
    constexpr int SW = 140, SH = 76;   // anchored bottom-left: the room above and right costs no placing
    // Where the carriers stood (relative to the picture's left edge) and where the block fell.
    const double shift = sprite == 1 ? 2 - gdx : 8;
    const double carrier[3] = {(sprite == 1 ? 10 : 7) + shift, (sprite == 1 ? 37 : 36) + shift, 113 + shift};
    // For sprite 1 the block spans x = 45 to 91. This puts the third carrier, the one beyond it,
    // on the block's right side.
    const double blockX = sprite == 1 ? 68 : 74, bw = 46, bh = 40;
    const Rgba stone = sprite == 1 ? Hex(0xD8BC8C) : Hex(0xB0604A);
    Pose bend = Stand();
    bend.lean = 50, bend.nearHip = 40, bend.nearKnee = 70, bend.farHip = 5, bend.farKnee = 50;
    bend.nearShoulder = 50, bend.farShoulder = 45, bend.nearElbow = 5, bend.farElbow = 5;
    Pose haul = Stand();
    haul.lean = -16, haul.nearShoulder = 70, haul.farShoulder = 75, haul.nearElbow = 10, haul.farElbow = 10;
    haul.nearHip = 30, haul.nearKnee = 15, haul.farHip = -20, haul.farKnee = 10, haul.brow = -1, haul.mouth = 0.4;
    Pose push = Stand();
    push.view = 180, push.lean = 35, push.nearShoulder = 80, push.farShoulder = 78, push.nearElbow = 20, push.farElbow = 25;
    push.nearHip = 30, push.nearKnee = 35, push.farHip = -25, push.farKnee = 10, push.brow = -1;
    return Render(19, SW, SH, [&](Canvas& c, int f) {
        cairo_t* cr = c.Cr();
        const double gy = SH - 1.0;
        // The block: a hewn face with its lit top.
        const double top = 7;
        // The lit top face: a 7 px high band, inset 4 px on alternate corners so it reads as
        // slanting back.
        cairo_move_to(cr, blockX - bw / 2, gy - bh + top);
        cairo_line_to(cr, blockX - bw / 2 + 4, gy - bh);
        cairo_line_to(cr, blockX + bw / 2, gy - bh);
        cairo_line_to(cr, blockX + bw / 2 - 4, gy - bh + top);
        cairo_close_path(cr);
        Shade(cr, Lighten(stone, 0.3), 0.15, 1.0);
        // The front face sits below the top band. It is bw - 4 wide and bh - top high, with its
        // left edge on the block's left edge.
        RoughRectPath(cr, blockX - bw / 2, gy - bh + top, bw - 4, bh - top, 0.6, 0xB10C + sprite, 5.0);
        Shade(cr, stone, 0.25, 1.0);
        // Sprite 1 gets a circle of radius 6 at mid-face, and sprite 2 a 12 × 12 cross. Both are
        // stroked together below.
        if (sprite == 1) {
            cairo_arc(cr, blockX - 2, gy - (bh - top) / 2, 6, 0, 2 * M_PI);
        } else {
            cairo_move_to(cr, blockX - 8, gy - (bh - top) / 2);
            cairo_line_to(cr, blockX + 4, gy - (bh - top) / 2);
            cairo_move_to(cr, blockX - 2, gy - (bh - top) / 2 - 6);
            cairo_line_to(cr, blockX - 2, gy - (bh - top) / 2 + 6);
        }
        SetSource(cr, Hex(sprite == 1 ? 0x6A4A28 : 0x3A1A10, 0.7));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        // Pullers and pusher.
        double hold;
        Pose puller;
        if (f <= 12) {
            // hold is 0 up to frame 5 and 1 from frame 11. It drives both the body pose and the
            // rope's rise to the hands.
            hold = Smooth(std::clamp((f - 5) / 6.0, 0.0, 1.0));
            // Frames 0 to 4 bend down to take the rope. Frames 5 to 12 pull back from bend into
            // haul.
            puller = f < 5 ? Lerp(Stand(), bend, Smooth(f / 4.0)) : Lerp(bend, haul, hold);
        } else {
            // t runs from 0 at frame 13 to 1 at frame 18. The hips swap from 30 / -20 to -10 / 20,
            // so the step ends on the other foot. The sine term deepens the lean and the knee
            // mid-step.
            const double t = (f - 13) / 5.0;
            puller = haul;
            puller.lean = -16 - 8 * std::sin(t * M_PI);
            puller.nearHip = 30 - 40 * t, puller.farHip = -20 + 40 * t;
            puller.nearKnee = 15 + 25 * std::sin(t * M_PI);
            hold = 1;
        }
        const double ropeY = gy - (bh - top) * 0.45;
        // Both pullers share one pose. Each is drawn before its own rope, so the rope lies over
        // the body.
        for (int i = 0; i < 2; ++i) {
            Pose q = puller;
            if (i == 0) q.lean *= 0.2, q.shiftX = 7;   // keep the first puller inside the picture
            DrawPuppet(cr, WorkerLook(), q, carrier[i], gy);
            // The rope appears only from frame 4, once the pullers have bent down to it.
            if (f >= 4) {
                // The rope runs from the block to the puller's hands (about chest height when hauling).
                const double hx = carrier[i] + 10 + 4 * hold, hy = gy - 6 - 22 * hold;
                cairo_move_to(cr, blockX - bw / 2 + 1, ropeY);
                // The control point sags 3 px below the lower end while the rope is slack. The sag
                // goes to 0 once hold reaches 1 and the rope is taut.
                cairo_curve_to(cr, (hx + blockX - bw / 2) / 2, std::max(ropeY, hy) + 3 * (1 - hold), hx, hy + 1, hx, hy);
                SetSource(cr, Hex(0x6A4A20));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
        }
        Pose p3 = f <= 12 ? Lerp(Lerp(Stand(), push, 0), push, Smooth(f / 8.0)) : push;
        // During the step, the pusher's lean rises from 35 to about 41 and back, peaking between
        // frames 15 and 16.
        if (f > 12) p3.lean = 35 + 6 * std::sin((f - 13) / 5.0 * M_PI);
        // Set after the lerps, so the third carrier always faces left toward the block.
        p3.view = 180;
        DrawPuppet(cr, WorkerLook(), p3, carrier[2], gy);
    });
}

}  // namespace
}  // namespace vantero::art

ARTGEN_MODULE(workers) {
    using namespace vantero::art;
    using namespace vantero::art::puppet;
    // The names the low-memory skip list knows stay GIF; every other figure keeps its painted edge in a PNG.
    const std::string dir = "base/characters/";
    AddFigure(reg, dir + "workerwalk.16.png", [](ArtContext&) { return Figure(WalkSeq()); });
    AddFigure(reg, dir + "workerturn.8.png", [](ArtContext&) { return Figure(TurnSeq(Stand())); });
    AddFigure(reg, dir + "workerwalkwithfood.16.gif", [](ArtContext&) {
        return Figure(WalkFrames(3, 10, 3, [](double p) { return WithFood(Walk(p)); }, WithFood(Stand())),
                      [](int) { return std::vector<Prop>{BreadProp(0)}; });
    });
    AddFigure(reg, dir + "workerturnwithfood.8.gif", [](ArtContext&) {
        return Figure(TurnSeq(WithFood(Stand())), [](int) { return std::vector<Prop>{BreadProp(0)}; });
    });
    // Distances of the brick ahead of the worker when he takes it: 19, 17, 17, 18.
    AddFigure(reg, dir + "workercarry01.10.png", [](ArtContext&) { return Carry(1, 5, 5, 19); });
    AddFigure(reg, dir + "workercarry02.15.png", [](ArtContext&) { return Carry(2, 9, 6, 17); });
    AddFigure(reg, dir + "workercarry03.15.png", [](ArtContext&) { return Carry(3, 9, 6, 17); });
    AddFigure(reg, dir + "workercarry04.15.png", [](ArtContext&) { return Carry(4, 9, 6, 18); });
    AddFigure(reg, dir + "workertravmate.21.gif", [](ArtContext&) { return Travmate(); });
    AddFigure(reg, dir + "workertakefood.10.gif", [](ArtContext&) { return TakeFood(); });
    AddFigure(reg, dir + "workereat.92.gif", [](ArtContext&) { return Eat(); }, 2.0);
    AddFigure(reg, dir + "worker01.24.png", [](ArtContext&) { return WipeBrow(); });
    AddFigure(reg, dir + "worker02.24.png", [](ArtContext&) { return Stretch(); });
    AddFigure(reg, dir + "worker03.24.png", [](ArtContext&) { return LookAround(); });
    AddFigure(reg, dir + "worker04.30.png", [](ArtContext&) { return CrazyFit(); });
    AddFigure(reg, dir + "workerbasta02.30.png", [](ArtContext&) { return Basta(); });
    AddFigure(reg, dir + "workerout01.16.png", [](ArtContext&) { return Out(1); });
    AddFigure(reg, dir + "workerout02.17.png", [](ArtContext&) { return Out(2); });
    // Each entry must equal the length Happy(n) returns, for n = 1 to 6.
    const int happyFrames[6] = {36, 23, 55, 57, 48, 48};
    for (int n = 1; n <= 6; ++n)
        AddFigure(reg, dir + "workerhappy0" + std::to_string(n) + "." + std::to_string(happyFrames[n - 1]) + ".gif",
                  [n](ArtContext&) { return Happy(n); }, 1.5);
    AddFigure(reg, dir + "workerrunmad.17.gif", [](ArtContext&) { return RunMad(); });
    for (int n = 1; n <= 6; ++n)
        AddFigure(reg, dir + "small0" + std::to_string(n) + ".10.png", [n](ArtContext&) { return Small(n); });
    // Sprite 1 takes its carrier offset from the GDX value in the context. Sprite 2 passes it too,
    // but DragStone does not use it for that sprite.
    for (int s = 1; s <= 2; ++s)
        AddFigure(reg, dir + "stone0" + std::to_string(s) + ".19.png",
                  [s](ArtContext& ctx) { return DragStone(s, ctx.Values().Int("GDX")); }, 1.5);
    // The two shadows use the same 0.85 value. The larger shadow is exactly twice the smaller one
    // in both dimensions.
    reg.Add(dir + "shadow.png", [](ArtContext&) { return Sequence(ShadowPicture(32, 10, 0.85)); });
    reg.Add(dir + "shadowsmall.png", [](ArtContext&) { return Sequence(ShadowPicture(16, 5, 0.85)); });
}
