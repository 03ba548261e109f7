// The help page keeps its texts apart: the gilded bullet the page paints before each help text
// (8 px wide, 9 px left of the text's box, 8 px below its top) lies outside every other text's box,
// in the shipped texts of both layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Box {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Overlaps(const Box& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
};

std::vector<Box> HelpBoxes(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::vector<Box> boxes;
    const std::regex element("<Help Id=\"[0-9]+\" X=\"(-?[0-9]+)\" Y=\"(-?[0-9]+)\" Width=\"([0-9]+)\" Height=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        boxes.push_back({x, y, x + std::stod((*it)[3]), y + std::stod((*it)[4])});
    }
    return boxes;
}

TEST(HelpPageArtTest, NoTextRunsIntoAnotherTextsBullet) {
    const fs::path folder = fs::path(VANTERO_SOURCE_DIR) / "data" / "cfg" / "texts";
    for (const char* layout : {"r800x600_l1033.xml", "r1280x720_l1033.xml"}) {
        SCOPED_TRACE(layout);
        const std::vector<Box> boxes = HelpBoxes(folder / layout);
        ASSERT_EQ(boxes.size(), 6u);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box bullet{boxes[i].Left - 13, boxes[i].Top + 4, boxes[i].Left - 5, boxes[i].Top + 12};
            for (size_t j = 0; j < boxes.size(); ++j)
                if (j != i) EXPECT_FALSE(bullet.Overlaps(boxes[j])) << "text " << j + 1 << " runs into the bullet of text " << i + 1;
        }
    }
}

}  // namespace
