/*
 * Tests the command-line parser, the receiver's check of a command record and the setter of the
 * record's report path. ParseCommandLine turns the argument list into a ParsedCommandLine whose
 * kind is NoCommand, Command or BadInput; a Command carries a CommandRecord, and BadInput carries
 * a problem text with a fixed array of argument strings. The parser's output is fed straight into
 * CheckCommandRecord, so every command the parser accepts must also pass the receiver's checks. A
 * Diagnose record is the exception in order: the parser keeps the report file apart in reportFile,
 * and SetCommandPath must put an absolute path into the record before it can pass.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sonaro {
namespace {

using Kind = ParsedCommandLine::Kind;

// Brackets each argument so that empty arguments and leading spaces stay visible in the trace,
// e.g. {L"/volume", L""} gives "[/volume][]".
std::wstring Narrowable(const std::vector<std::wstring>& args) {
    std::wstring all;
    for (const auto& a : args) all += L"[" + a + L"]";
    return all;
}
// Converts each wchar_t to char one by one, so the result reads correctly only for ASCII text; it
// is used only for trace output.
std::string Show(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(ParseCommandLine, NoArgumentsStartsTheProgramAsAlways) {
    EXPECT_EQ(ParseCommandLine({}).kind, Kind::NoCommand);
}

// Both prefixes and any letter case name the same command; a leading + or - on the volume turns
// SetVolume into VolumeUp or VolumeDown with the step as a positive value, leading zeros are read
// as decimal ("007" gives 7), and the mute switch words are stored as the integer of
// CommandSwitch.
TEST(ParseCommandLine, ReadsEveryCommandInEitherSpellingAndAnyCase) {
    const struct {
        std::vector<std::wstring> args;
        CommandId command;
        int32_t value;
    } cases[] = {
        {{L"/volume", L"30"}, CommandId::SetVolume, 30},
        {{L"/volume", L"0"}, CommandId::SetVolume, 0},
        {{L"/volume", L"100"}, CommandId::SetVolume, 100},
        {{L"/volume", L"007"}, CommandId::SetVolume, 7},
        {{L"--VOLUME", L"+5"}, CommandId::VolumeUp, 5},
        {{L"/Volume", L"-5"}, CommandId::VolumeDown, 5},
        {{L"/volume", L"+100"}, CommandId::VolumeUp, 100},
        {{L"/mute", L"on"}, CommandId::Mute, static_cast<int32_t>(CommandSwitch::On)},
        {{L"/mute", L"OFF"}, CommandId::Mute, static_cast<int32_t>(CommandSwitch::Off)},
        {{L"--mute", L"Toggle"}, CommandId::Mute, static_cast<int32_t>(CommandSwitch::Toggle)},
        {{L"/micmute", L"toggle"}, CommandId::MicMute, static_cast<int32_t>(CommandSwitch::Toggle)},
        {{L"/NextDevice"}, CommandId::NextDevice, 0},
        {{L"--options"}, CommandId::Options, 0},
        {{L"/exit"}, CommandId::Exit, 0},
        {{L"/diagnose"}, CommandId::Diagnose, 0},
        {{L"/diagnose", L"report.txt"}, CommandId::Diagnose, 0},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        SCOPED_TRACE(Show(Narrowable(c.args)));
        // ASSERT ends this case on a wrong kind, and the message prints the number of the problem
        // text that explains the refusal.
        ASSERT_EQ(parsed.kind, Kind::Command) << static_cast<int>(parsed.problem.text);
        EXPECT_EQ(parsed.record.command, static_cast<uint32_t>(c.command));
        EXPECT_EQ(parsed.record.value, c.value);
        // What the parser makes passes the receiver's own checks (the report's path is added later).
        CommandRecord record = parsed.record;
        // The parser leaves the record's path empty, and CheckCommandRecord refuses a Diagnose
        // record without a path (BadPath in the table below), so an absolute path is put in first.
        if (c.command == CommandId::Diagnose) {
            ASSERT_TRUE(SetCommandPath(record, L"C:\\r.txt"));
        }
        CommandRecord received;
        EXPECT_EQ(CheckCommandRecord(&record, sizeof record, received), RecordCheck::Valid);
    }
    // The report file stays as the user wrote it, relative here; only the path set later with
    // SetCommandPath goes into the record.
    EXPECT_EQ(ParseCommandLine({L"/diagnose", L"report.txt"}).reportFile, L"report.txt");
}

// Each fault of bad input names itself: which text, and what goes into it.
TEST(ParseCommandLine, RefusesUnknownMissingAndMalformedInputNamingTheFault) {
    using enum CommandText;
    // 5000 characters, while the problem text keeps only the first 64 of an unknown argument, as
    // the case using it expects.
    const std::wstring longName(5000, L'/');
    // Unknown and SecondCommand quote the whole argument as written, prefix included; the value
    // faults name the command without its prefix. OutOfRange also gives the allowed range: 0..100
    // for a plain volume and 1..100 for a step. An argument with an embedded NUL ("/mute\0x", 7
    // characters) does not count as /mute.
    const struct {
        std::vector<std::wstring> args;
        CommandText problem;
        // Slots of problem.arguments past the ones listed here must stay empty.
        std::vector<std::wstring> arguments;  // what goes into the text, in order
    } cases[] = {
        {{L"/nosuch"}, Unknown, {L"/nosuch"}},
        {{L"nosuch"}, Unknown, {L"nosuch"}},
        {{L"volume", L"30"}, Unknown, {L"volume"}},  // not written as a command
        {{L"-volume", L"30"}, Unknown, {L"-volume"}},
        {{L"/"}, Unknown, {L"/"}},
        {{L"--"}, Unknown, {L"--"}},
        {{L"/volumes", L"30"}, Unknown, {L"/volumes"}},
        {{L"/vol", L"30"}, Unknown, {L"/vol"}},
        {{longName, L"30"}, Unknown, {std::wstring(64, L'/')}},  // an overlong argument only in part
        {{std::wstring(L"/mute\0x", 7), L"on"}, Unknown, {std::wstring(L"/mute\0x", 7)}},
        {{L"/volume"}, NeedsVolume, {L"volume"}},
        {{L"/volume", L""}, NeedsVolume, {L"volume"}},
        {{L"/volume", L"abc"}, NotVolume, {L"volume", L"abc"}},
        {{L"/volume", L"+"}, NotVolume, {L"volume", L"+"}},
        {{L"/volume", L" 30"}, NotVolume, {L"volume", L" 30"}},
        {{L"/volume", L"30%"}, NotVolume, {L"volume", L"30%"}},
        {{L"/volume", L"3.5"}, NotVolume, {L"volume", L"3.5"}},
        {{L"/volume", L"0x1E"}, NotVolume, {L"volume", L"0x1E"}},
        {{L"/volume", L"101"}, OutOfRange, {L"volume", L"101", L"0", L"100"}},
        {{L"/volume", L"1000"}, OutOfRange, {L"volume", L"1000", L"0", L"100"}},
        {{L"/volume", L"99999999999999999999"}, OutOfRange, {L"volume", L"99999999999999999999", L"0", L"100"}},
        {{L"/volume", L"+101"}, OutOfRange, {L"volume", L"+101", L"1", L"100"}},
        {{L"/volume", L"+0"}, ZeroStep, {L"volume", L"+0"}},
        {{L"/volume", L"-0"}, ZeroStep, {L"volume", L"-0"}},
        {{L"/volume", L"30", L"40"}, ExtraValue, {L"volume", L"40"}},
        {{L"/volume", L"20", L"/mute", L"on"}, SecondCommand, {L"/mute"}},
        {{L"/diagnose", L"--EXIT"}, SecondCommand, {L"--EXIT"}},
        {{L"/mute"}, NeedsSwitch, {L"mute"}},
        {{L"/mute", L"maybe"}, NotSwitch, {L"mute", L"maybe"}},
        {{L"/micmute", L"1"}, NotSwitch, {L"micmute", L"1"}},
        {{L"/mute", L"on", L"off"}, ExtraValue, {L"mute", L"off"}},
        {{L"/exit", L"now"}, NoValue, {L"exit"}},
        {{L"/options", L"x"}, NoValue, {L"options"}},
        {{L"/nextdevice", L"1"}, NoValue, {L"nextdevice"}},
        {{L"/diagnose", L"a", L"b"}, OneFile, {L"diagnose"}},
        {{L"/diagnose", L""}, BadFileName, {L"diagnose"}},
        {{L"/diagnose", std::wstring(300, L'x')}, BadFileName, {L"diagnose"}},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        SCOPED_TRACE(Show(Narrowable(c.args)));
        EXPECT_EQ(parsed.kind, Kind::BadInput);
        EXPECT_EQ(parsed.problem.text, c.problem);
        // Walks every slot of the problem's fixed argument array, not only the expected ones, so a
        // leftover argument in a later slot also fails.
        for (size_t i = 0; i < std::size(parsed.problem.arguments); ++i) {
            EXPECT_EQ(parsed.problem.arguments[i], i < c.arguments.size() ? c.arguments[i] : L"") << i;
        }
    }
}

// Sets only command and value; magic, version and path keep the defaults of CommandRecord, which
// the table below treats as a valid record (wrongMagic and wrongVersion alter them to make it
// invalid).
CommandRecord Valid(CommandId command, int32_t value = 0) {
    CommandRecord record;
    record.command = static_cast<uint32_t>(command);
    record.value = value;
    return record;
}

TEST(CheckCommandRecord, AcceptsOnlyWhatTheSenderCouldHaveMade) {
    CommandRecord diagnose = Valid(CommandId::Diagnose);
    ASSERT_TRUE(SetCommandPath(diagnose, L"\\\\server\\share\\report.txt"));
    CommandRecord withPath = Valid(CommandId::Exit);
    ASSERT_TRUE(SetCommandPath(withPath, L"C:\\x"));
    // The path is filled to its last slot with no terminating zero, so the checker must not run
    // past the field looking for an end.
    CommandRecord noEnd = Valid(CommandId::Diagnose);
    for (auto& c : noEnd.path) c = u'a';
    noEnd.path[0] = u'C', noEnd.path[1] = u':', noEnd.path[2] = u'\\';
    // The path ends properly, but a non-zero character in the last slot makes the record BadPath:
    // every slot after the terminator must be zero.
    CommandRecord hiddenAfterEnd = Valid(CommandId::Diagnose);
    ASSERT_TRUE(SetCommandPath(hiddenAfterEnd, L"C:\\r.txt"));
    hiddenAfterEnd.path[kCommandPathChars - 1] = u'x';
    const auto diagnoseTo = [](const wchar_t* path) {
        CommandRecord record = Valid(CommandId::Diagnose);
        EXPECT_TRUE(SetCommandPath(record, path));
        return record;
    };
    CommandRecord wrongMagic = Valid(CommandId::Exit);
    // Flipping the lowest bit gives a magic that differs from the expected one by a single bit.
    wrongMagic.magic ^= 1;
    CommandRecord wrongVersion = Valid(CommandId::Exit);
    wrongVersion.version = 2;

    const struct {
        const char* what;
        CommandRecord record;
        RecordCheck expected;
    } cases[] = {
        {"set volume 0", Valid(CommandId::SetVolume, 0), RecordCheck::Valid},
        {"set volume 100", Valid(CommandId::SetVolume, 100), RecordCheck::Valid},
        {"report to a share", diagnose, RecordCheck::Valid},
        {"set volume 101", Valid(CommandId::SetVolume, 101), RecordCheck::ValueOutOfRange},
        {"set volume -1", Valid(CommandId::SetVolume, -1), RecordCheck::ValueOutOfRange},
        {"volume up 0", Valid(CommandId::VolumeUp, 0), RecordCheck::ValueOutOfRange},
        {"volume down 101", Valid(CommandId::VolumeDown, 101), RecordCheck::ValueOutOfRange},
        {"volume up INT_MIN", Valid(CommandId::VolumeUp, INT32_MIN), RecordCheck::ValueOutOfRange},
        {"mute 3", Valid(CommandId::Mute, 3), RecordCheck::ValueOutOfRange},
        {"mic mute -1", Valid(CommandId::MicMute, -1), RecordCheck::ValueOutOfRange},
        {"exit with a value", Valid(CommandId::Exit, 1), RecordCheck::ValueOutOfRange},
        {"command 0", Valid(CommandId::None), RecordCheck::UnknownCommand},
        {"command after the last", Valid(static_cast<CommandId>(kLastProgramCommand + 1)),
         RecordCheck::UnknownCommand},
        {"command 0xFFFFFFFF", Valid(static_cast<CommandId>(0xFFFFFFFFu)), RecordCheck::UnknownCommand},
        {"wrong magic", wrongMagic, RecordCheck::WrongMagic},
        {"wrong version", wrongVersion, RecordCheck::WrongVersion},
        {"a path on another command", withPath, RecordCheck::BadPath},
        {"a path without its end", noEnd, RecordCheck::BadPath},
        {"something after the path's end", hiddenAfterEnd, RecordCheck::BadPath},
        {"report without a path", Valid(CommandId::Diagnose), RecordCheck::BadPath},
        {"relative path", diagnoseTo(L"report.txt"), RecordCheck::BadPath},
        {"rooted without a drive", diagnoseTo(L"\\report.txt"), RecordCheck::BadPath},
        {"drive-relative", diagnoseTo(L"C:report.txt"), RecordCheck::BadPath},
        {"device namespace", diagnoseTo(L"\\\\.\\PhysicalDrive0"), RecordCheck::BadPath},
        {"raw namespace", diagnoseTo(L"\\\\?\\C:\\r.txt"), RecordCheck::BadPath},
        {"control character", diagnoseTo(L"C:\\r\n.txt"), RecordCheck::BadPath},
        {"DEL", diagnoseTo(L"C:\\r\x7f.txt"), RecordCheck::BadPath},
        {"the last character before DEL", diagnoseTo(L"C:\\r~.txt"), RecordCheck::Valid},
        {"a share without its server", diagnoseTo(L"\\\\\\server\\r.txt"), RecordCheck::BadPath},
    };
    for (const auto& c : cases) {
        CommandRecord received;
        // 77 is a marker: when the check fails, received must keep it, so the record is copied out
        // only when it is valid.
        received.value = 77;
        EXPECT_EQ(CheckCommandRecord(&c.record, sizeof c.record, received), c.expected) << c.what;
        if (c.expected != RecordCheck::Valid) {
            EXPECT_EQ(received.value, 77) << c.what << ": nothing copied";
        }
    }
}

// Only the exact size of CommandRecord is accepted; smaller sizes, one byte more and twice the
// size all fail, and a null pointer fails as WrongSize even with the right size.
TEST(CheckCommandRecord, RefusesRecordsOfAnyOtherSize) {
    const CommandRecord record = Valid(CommandId::Exit);
    std::vector<unsigned char> bytes(sizeof record * 2, 0);
    std::memcpy(bytes.data(), &record, sizeof record);
    CommandRecord received;
    for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, sizeof record - 1, sizeof record + 1,
                        sizeof record * 2}) {
        EXPECT_EQ(CheckCommandRecord(bytes.data(), size, received), RecordCheck::WrongSize) << size;
    }
    EXPECT_EQ(CheckCommandRecord(nullptr, sizeof record, received), RecordCheck::WrongSize);
    // The record may come unaligned inside another buffer.
    std::memmove(bytes.data() + 1, bytes.data(), sizeof record);
    EXPECT_EQ(CheckCommandRecord(bytes.data() + 1, sizeof record, received), RecordCheck::Valid);
}

// The path field holds kCommandPathChars characters including the terminating zero, so
// kCommandPathChars - 1 characters is the longest path that fits; a path with an embedded NUL is
// refused.
TEST(SetCommandPath, KeepsThePathWhenItFitsWithItsEnd) {
    CommandRecord record = Valid(CommandId::Diagnose);
    EXPECT_TRUE(SetCommandPath(record, std::wstring(kCommandPathChars - 1, L'a')));
    EXPECT_EQ(CommandPath(record), std::wstring(kCommandPathChars - 1, L'a'));
    EXPECT_FALSE(SetCommandPath(record, std::wstring(kCommandPathChars, L'a')));
    EXPECT_FALSE(SetCommandPath(record, std::wstring(L"C:\\a\0b", 6)));
    EXPECT_TRUE(SetCommandPath(record, L"C:\\Отчёт.txt"));
    EXPECT_EQ(CommandPath(record), L"C:\\Отчёт.txt");
    // "C:\Отчёт.txt" is 12 characters (3 + 5 + 4), so slot 12 is its terminator; the 'a' that the
    // previous path left there must have been cleared.
    EXPECT_EQ(record.path[12], u'\0') << "a shorter path leaves no rest of a longer one";
}

}  // namespace
}  // namespace sonaro
