// The language files' tool, run natively by the build and by translators:
//   langtool template FILE        writes the English template, made from the built-in texts
//   langtool check FILE...        checks language files as the shipped ones are checked
// Exit code 0 when every file is fine, 1 when one is not, 2 on wrong use.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "ui/language_file.h"

namespace {

int Usage() {
    std::cerr << "usage: langtool template FILE | langtool check FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string_view command = argv[1];
    if (command == "template" && argc == 3) {
        std::ofstream out(argv[2], std::ios::binary);
        out << sonaro::EnglishTemplate();
        out.close();
        if (!out) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
        return 0;
    }
    if (command != "check") return Usage();
    int result = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            result = 1;
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto faults = sonaro::CheckShippedLanguage(bytes);
        for (const std::wstring& fault : faults) std::cout << argv[i] << ": " << sonaro::Utf8(fault) << "\n";
        if (faults.empty()) {
            std::cout << argv[i] << ": fine\n";
        } else {
            result = 1;
        }
    }
    return result;
}
