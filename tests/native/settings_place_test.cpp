/*
 * Checks ChooseSettingsFile, which takes the .ini beside the executable when it exists or can be
 * created. Otherwise it takes a fixed file in the user's application-data folder, and when that
 * folder is unknown it still returns the file beside. FakeFiles answers from two sets and logs
 * each query, so the tests can check which questions were asked and in what order.
 */
#include "app/settings_place.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sonaro {
namespace {

constexpr wchar_t kExe[] = L"C:\\Program Files\\Sonaro\\sonaro.exe";
constexpr wchar_t kBeside[] = L"C:\\Program Files\\Sonaro\\sonaro.ini";
constexpr wchar_t kAppData[] = L"C:\\Users\\ann\\AppData\\Roaming";
constexpr wchar_t kInAppData[] = L"C:\\Users\\ann\\AppData\\Roaming\\Sonaro\\sonaro.ini";

// A file system given by what exists and what may be created; it records what was asked.
class FakeFiles final : public SettingsFileProbe {
public:
    // Paths present in existing count as files that exist; paths in creatable count as writable.
    std::set<std::wstring> existing, creatable;
    std::wstring userData = kAppData;
    // Mutable because the probe's methods are const, yet each call must still be logged.
    mutable std::vector<std::wstring> asked;

    bool Exists(const std::wstring& path) const override {
        asked.push_back(L"exists " + path);
        return existing.count(path) != 0;
    }
    bool CanCreate(const std::wstring& path) const override {
        asked.push_back(L"create " + path);
        return creatable.count(path) != 0;
    }
    std::wstring UserDataFolder() const override {
        asked.push_back(L"user data");
        return userData;
    }
};

TEST(ChooseSettingsFile, TheFileBesideTheExecutableComesFirst) {
    const struct {
        const char* what;
        bool exists, creatable;
        const wchar_t* appData;
        const wchar_t* chosen;
    } cases[] = {
        {"a file beside a writable copy", true, true, kAppData, kBeside},
        {"a file beside a read-only copy is still read", true, false, kAppData, kBeside},
        {"no file yet, the folder writable", false, true, kAppData, kBeside},
        {"no file and the folder read-only", false, false, kAppData, kInAppData},
        {"no application-data folder known", false, false, L"", kBeside},
    };
    // A fresh FakeFiles per case keeps one case's sets and log from leaking into the next.
    for (const auto& c : cases) {
        FakeFiles files;
        if (c.exists) files.existing.insert(kBeside);
        if (c.creatable) files.creatable.insert(kBeside);
        files.userData = c.appData;
        EXPECT_EQ(ChooseSettingsFile(kExe, files), c.chosen) << c.what;
    }
}

// Existence is asked first; a file that exists ends the search at once, and a creatable one ends
// it after the second question, so the user data folder is never asked for in either case.
TEST(ChooseSettingsFile, AsksOnlyWhatTheAnswerNeeds) {
    const std::wstring exists = L"exists " + std::wstring(kBeside), create = L"create " + std::wstring(kBeside);
    FakeFiles files;
    files.existing.insert(kBeside);
    ChooseSettingsFile(kExe, files);
    EXPECT_EQ(files.asked, std::vector<std::wstring>{exists});

    files.existing.clear();
    files.creatable.insert(kBeside);
    files.asked.clear();
    ChooseSettingsFile(kExe, files);
    EXPECT_EQ(files.asked, (std::vector<std::wstring>{exists, create})) << "the folder is looked up only if needed";
}

TEST(ChooseSettingsFile, TheFileInTheApplicationDataFolderKeepsItsName) {
    // Whatever the executable is called, the fallback is the program's own file there.
    FakeFiles files;
    // With nothing existing or creatable, the answer is the fixed file under the application-data
    // folder, whatever the executable is named.
    EXPECT_EQ(ChooseSettingsFile(L"D:\\ro\\volume.exe", files), kInAppData);
    // The file beside keeps the executable's name with .exe replaced by .ini.
    files.creatable.insert(L"D:\\ro\\volume.ini");
    EXPECT_EQ(ChooseSettingsFile(L"D:\\ro\\volume.exe", files), L"D:\\ro\\volume.ini");
}

TEST(UserSettingsFile, JoinsTheFolderWithOneSeparator) {
    // A folder ending with a backslash gets no second separator; one ending with a slash keeps it,
    // and the added part still uses backslashes.
    EXPECT_EQ(UserSettingsFile(kAppData), kInAppData);
    EXPECT_EQ(UserSettingsFile(std::wstring(kAppData) + L"\\"), kInAppData);
    EXPECT_EQ(UserSettingsFile(L"C:/Users/ann/AppData/Roaming/"), L"C:/Users/ann/AppData/Roaming/Sonaro\\sonaro.ini");
}

TEST(ParentFolder, IsEverythingBeforeTheLastSeparator) {
    EXPECT_EQ(ParentFolder(kInAppData), L"C:\\Users\\ann\\AppData\\Roaming\\Sonaro");
    EXPECT_EQ(ParentFolder(L"Z:/tmp/sonaro.ini"), L"Z:/tmp");
    // A path with no separator has an empty parent.
    EXPECT_EQ(ParentFolder(L"sonaro.ini"), L"");
}

}  // namespace
}  // namespace sonaro
