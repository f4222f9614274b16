#include "app/settings_place.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sonaro {
namespace {

// A file system given by what exists and what may be created; it records what was asked.
class FakeFiles final : public SettingsFileProbe {
public:
    std::set<std::wstring> existing, creatable;
    mutable std::vector<std::wstring> asked;

    bool Exists(const std::wstring& path) const override {
        asked.push_back(L"exists " + path);
        return existing.count(path) != 0;
    }
    bool CanCreate(const std::wstring& path) const override {
        asked.push_back(L"create " + path);
        return creatable.count(path) != 0;
    }
};

constexpr wchar_t kExe[] = L"C:\\Program Files\\Sonaro\\sonaro.exe";
constexpr wchar_t kBeside[] = L"C:\\Program Files\\Sonaro\\sonaro.ini";
constexpr wchar_t kAppData[] = L"C:\\Users\\ann\\AppData\\Roaming";
constexpr wchar_t kInAppData[] = L"C:\\Users\\ann\\AppData\\Roaming\\Sonaro\\sonaro.ini";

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
    for (const auto& c : cases) {
        FakeFiles files;
        if (c.exists) files.existing.insert(kBeside);
        if (c.creatable) files.creatable.insert(kBeside);
        EXPECT_EQ(ChooseSettingsFile(kExe, c.appData, files), c.chosen) << c.what;
    }
}

TEST(ChooseSettingsFile, AnExistingFileIsNotProbedForCreation) {
    FakeFiles files;
    files.existing.insert(kBeside);
    ChooseSettingsFile(kExe, kAppData, files);
    EXPECT_EQ(files.asked, std::vector<std::wstring>{L"exists " + std::wstring(kBeside)});
}

TEST(ChooseSettingsFile, TheFileInTheApplicationDataFolderKeepsItsName) {
    // Whatever the executable is called, the fallback is the program's own file there.
    FakeFiles files;
    EXPECT_EQ(ChooseSettingsFile(L"D:\\ro\\volume.exe", kAppData, files), kInAppData);
    files.creatable.insert(L"D:\\ro\\volume.ini");
    EXPECT_EQ(ChooseSettingsFile(L"D:\\ro\\volume.exe", kAppData, files), L"D:\\ro\\volume.ini");
}

TEST(UserSettingsFile, JoinsTheFolderWithOneSeparator) {
    EXPECT_EQ(UserSettingsFile(kAppData), kInAppData);
    EXPECT_EQ(UserSettingsFile(std::wstring(kAppData) + L"\\"), kInAppData);
    EXPECT_EQ(UserSettingsFile(L"C:/Users/ann/AppData/Roaming/"), L"C:/Users/ann/AppData/Roaming/Sonaro\\sonaro.ini");
}

TEST(ParentFolder, IsEverythingBeforeTheLastSeparator) {
    EXPECT_EQ(ParentFolder(kInAppData), L"C:\\Users\\ann\\AppData\\Roaming\\Sonaro");
    EXPECT_EQ(ParentFolder(L"Z:/tmp/sonaro.ini"), L"Z:/tmp");
    EXPECT_EQ(ParentFolder(L"sonaro.ini"), L"");
}

}  // namespace
}  // namespace sonaro
