// The table of steps against what it names: the station the making scene routes each step's stage to, the
// test folders and autoplayer files on disk, and the screenshot names.
#include "MakingFixture.h"
#include "making/Steps.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ICECREAM_SOURCE_DIR;
// Stages from the chooser past the last step: every one the scene could route a touch to.
constexpr int kLastStageTried = 20;

// "making::HotWaterStation" for a HotWaterStation.
std::string className(const making::Station& station) {
    const char* mangled = typeid(station).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StepTableTest : public makingtest::MakingSceneTest {};

TEST_F(StepTableTest, EachStepsStageIsTakenByTheStationItNames) {
    for (const making::Step& step : making::kSteps) {
        SCOPED_TRACE("step " + std::to_string(step.number));
        const making::Station* station = kitchen()->stationFor(step.stage);
        ASSERT_NE(station, nullptr) << "no station takes stage " << step.stage;
        EXPECT_EQ(className(*station), "making::" + std::string(step.station));
    }
}

TEST_F(StepTableTest, EveryStationOfTheSceneHasItsStepInTheTable) {
    for (int stage = 0; stage <= kLastStageTried; ++stage) {
        const making::Station* station = kitchen()->stationFor(stage);
        if (!station) continue;
        bool listed = false;
        for (const making::Step& step : making::kSteps)
            listed = listed ||
                     (step.stage == stage && "making::" + std::string(step.station) == className(*station));
        EXPECT_TRUE(listed) << className(*station) << " takes stage " << stage << " but no step names it";
    }
}

TEST(StepTable, NumbersRunFromOneToEighteenWithoutSevenInStageOrder) {
    std::set<int> numbers;
    int lastNumber = 0;
    int lastStage = 0;
    for (const making::Step& step : making::kSteps) {
        EXPECT_GT(step.number, lastNumber) << "steps out of order";
        EXPECT_GE(step.stage, lastStage) << "step " << step.number << " takes an earlier stage";
        lastNumber = step.number;
        lastStage = step.stage;
        numbers.insert(step.number);
    }
    std::set<int> expected;
    for (int n = 1; n <= 18; ++n)
        if (n != 7) expected.insert(n);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(making::findStep(7), nullptr);
    EXPECT_EQ(making::findStep(19), nullptr);
}

TEST(StepTable, TestFoldersAndAutoplayFilesAreTheOnesNamed) {
    for (const making::Step& step : making::kSteps) {
        SCOPED_TRACE("step " + std::to_string(step.number));
        const fs::path tests = kSource / step.tests;
        EXPECT_TRUE(fs::exists(tests / "CMakeLists.txt")) << tests << " is not a test folder";
        const fs::path autoplay = kSource / step.autoplay;
        ASSERT_TRUE(fs::is_regular_file(autoplay)) << autoplay;
        // Each autoplayer move says which step it plays ("step 12: ...").
        const std::string moves = readFile(autoplay);
        EXPECT_NE(moves.find("\"step " + std::to_string(step.number) + ":"), std::string::npos)
            << autoplay << " has no move of step " << step.number;
        // The folder's name gives the range of steps it covers: making_steps_FF_LL.
        const std::string folder = tests.filename().string();
        ASSERT_EQ(folder.rfind("making_steps_", 0), 0u) << folder;
        const int first = std::stoi(folder.substr(13, 2));
        const int last = std::stoi(folder.substr(16, 2));
        EXPECT_LE(first, step.number) << folder;
        EXPECT_GE(last, step.number) << folder;
    }
}

TEST(StepTable, ScreenshotNamesStartWithTheTwoDigitStep) {
    for (const making::Step& step : making::kSteps) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "step%02d-", step.number);
        EXPECT_EQ(step.picture.rfind(prefix, 0), 0u) << step.picture << " for step " << step.number;
    }
}

TEST(StepTable, TheReadmeShowsTheSameTable) {
    // Each step's row as the README writes it, found among the README's lines.
    const std::string readme = readFile(kSource / "README.md");
    for (const making::Step& step : making::kSteps) {
        std::ostringstream row;
        row << "| " << step.number << " | " << step.stage << " | `" << step.station << "` | `" << step.tests
            << "` | `" << step.autoplay << "` | `" << step.picture << "` |\n";
        EXPECT_NE(readme.find(row.str()), std::string::npos) << "README.md lacks the row " << row.str();
    }
    // And no other row of a step: as many rows under the table's header as the table has steps.
    const std::string header =
        "| Step | Stage | Station | Tests | Autoplayer moves | Screenshot |\n|---|---|---|---|---|---|\n";
    const std::size_t start = readme.find(header);
    ASSERT_NE(start, std::string::npos) << "README.md has no table of steps";
    std::istringstream lines(readme.substr(start + header.size()));
    std::size_t rows = 0;
    for (std::string line; std::getline(lines, line) && line.rfind("| ", 0) == 0;)
        ++rows;
    EXPECT_EQ(rows, making::kSteps.size());
}

} // namespace
