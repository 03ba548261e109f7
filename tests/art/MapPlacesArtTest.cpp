// The map reads as one place per monument: its picture stands beside its numbered pin, the
// selection ring and the paths meet there, no pin label lies under a picture or under the sign that
// hangs from a pin, and the timeline's caption stands under its gauge. Measured on the map tables,
// the shipped texts of every language and both layouts, and the generated sign pictures.
#include "PictureInkKit.h"
#include "screens/UMapTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

const fs::path GameFolder = fs::path(VANTERO_BINARY_DIR) / "game";
const fs::path TextsFolder = fs::path(VANTERO_SOURCE_DIR) / "data" / "cfg" / "texts";

struct Box {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double CentreX() const { return (Left + Right) / 2; }
    double CentreY() const { return (Top + Bottom) / 2; }
    bool Overlaps(const Box& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
};

// A pin's 16 x 16 picture.
Box PinBox(int monument) {
    const map::TMapPoint& p = map::PinPositions.at(static_cast<size_t>(monument - 1));
    return {double(p.X), double(p.Y), p.X + 16.0, p.Y + 16.0};
}

Box PictureBox(const map::TMapPicture& p) {
    return {p.Foot.X - p.Width / 2.0, p.Foot.Y - p.Width * 0.8, p.Foot.X + p.Width / 2.0, double(p.Foot.Y)};
}

// Where the selection ring is centred for a monument.
map::TMapPoint RingCentre(int monument) {
    const map::TMapPoint& p = map::MonumentPositions.at(static_cast<size_t>(monument - 1));
    return {p.X + 7, p.Y + 7};
}

double Distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The box of each pin label (YellowPinsText Id 1..7) in one texts file.
std::vector<Box> PinLabels(const std::string& texts) {
    std::vector<Box> boxes;
    for (int id = 1; id <= 7; ++id) {
        std::smatch m;
        const std::regex element("<YellowPinsText Id=\"" + std::to_string(id) + "\" X=\"(-?[0-9]+)\" Y=\"(-?[0-9]+)\" Width=\"([0-9]+)\" Height=\"([0-9]+)\"");
        if (!std::regex_search(texts, m, element)) return {};
        const double x = std::stod(m[1]), y = std::stod(m[2]);
        boxes.push_back({x, y, x + std::stod(m[3]), y + std::stod(m[4])});
    }
    return boxes;
}

TEST(MapPlacesArtTest, EveryPictureStandsBesideItsPinInsideTheSelectionRing) {
    for (const map::TMapPicture& p : map::MonumentPictures) {
        SCOPED_TRACE(p.Monument);
        const Box picture = PictureBox(p), pin = PinBox(p.Monument);
        const double gapX = std::max({0.0, pin.Left - picture.Right, picture.Left - pin.Right});
        const double gapY = std::max({0.0, pin.Top - picture.Bottom, picture.Top - pin.Bottom});
        EXPECT_LE(std::hypot(gapX, gapY), 4.0) << "the picture stands away from its pin";
        const map::TMapPoint ring = RingCentre(p.Monument);
        EXPECT_LE(Distance(ring.X, ring.Y, pin.CentreX(), pin.CentreY()), 22.0);
        EXPECT_LE(Distance(ring.X, ring.Y, picture.CentreX(), picture.CentreY()), 22.0);
    }
    // Monuments without a picture: the ring is on the pin.
    for (int monument = 1; monument <= 7; ++monument) {
        const bool pictured = std::any_of(map::MonumentPictures.begin(), map::MonumentPictures.end(),
                                          [&](const map::TMapPicture& p) { return p.Monument == monument; });
        if (pictured) continue;
        const map::TMapPoint ring = RingCentre(monument);
        EXPECT_LE(Distance(ring.X, ring.Y, PinBox(monument).CentreX(), PinBox(monument).CentreY()), 4.0) << monument;
    }
}

TEST(MapPlacesArtTest, EveryPathRunsFromOneMonumentToTheNext) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const map::TMapPath& path = map::Paths().at(static_cast<size_t>(k - 1));
        const map::TMapPoint& first = path.Points.front();
        const map::TMapPoint& last = path.Points.back();
        const map::TMapPoint from = RingCentre(k), to = RingCentre(k + 1);
        EXPECT_LE(Distance(path.Origin.X + first.X, path.Origin.Y + first.Y, from.X, from.Y), 14.0);
        EXPECT_LE(Distance(path.Origin.X + last.X, path.Origin.Y + last.Y, to.X, to.Y), 14.0);
        for (const map::TMapPoint& p : path.Points) {
            EXPECT_GE(p.X, 0);
            EXPECT_GE(p.Y, 0);
        }
    }
}

class MapLabelsArtTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MapLabelsArtTest, NoPinLabelLiesUnderAPictureOrAnyHangingSign) {
    const fs::path sign = GameFolder / "graphics" / "L1033" / "ui" / "mapscreen" / "locked.png";
    if (!fs::exists(sign)) GTEST_SKIP() << "no generated pictures";
    const arttest::PictureInk plate = arttest::MeasureInk(sign);
    ASSERT_GE(plate.SolidTop, 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(TextsFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("r" + GetParam() + "_", 0) != 0) continue;
        SCOPED_TRACE(name);
        const std::vector<Box> labels = PinLabels(ReadText(entry.path()));
        ASSERT_EQ(labels.size(), 7u);
        for (int i = 1; i <= 7; ++i) {
            const Box& label = labels[static_cast<size_t>(i - 1)];
            for (const map::TMapPicture& p : map::MonumentPictures)
                EXPECT_FALSE(label.Overlaps(PictureBox(p))) << "label " << i << " under the picture of " << p.Monument;
            // A sign hangs at its pin's place + (7, 7); its plate starts at its first solid row. Pins stand
            // close together, so the sign of any pin must keep clear of every label, not only its own.
            for (int signPin = 1; signPin <= 7; ++signPin) {
                const map::TMapPoint& pin = map::PinPositions.at(static_cast<size_t>(signPin - 1));
                const Box signPlate{pin.X + 7.0, pin.Y + 7.0 + plate.SolidTop, pin.X + 7.0 + plate.Width,
                                    pin.Y + 7.0 + plate.Height};
                EXPECT_FALSE(label.Overlaps(signPlate)) << "the sign of pin " << signPin << " covers label " << i;
            }
        }
    }
}

TEST(MapPlacesArtTest, ConstructionTimeStandsUnderItsGauge) {
    const fs::path caption = GameFolder / "graphics" / "L1033" / "ui" / "mapscreen" / "constrtime.png";
    if (!fs::exists(caption)) GTEST_SKIP() << "no generated pictures";
    const arttest::PictureInk words = arttest::MeasureInk(caption);
    ASSERT_GE(words.InkLeft, 0);
    const double middle = map::ConstructionLabel.X + (words.InkLeft + words.InkRight) / 2.0;
    EXPECT_NEAR(middle, map::TimelinePicture.X + 20, 4.0);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, MapLabelsArtTest, ::testing::Values("800x600", "1280x720"));

}  // namespace
