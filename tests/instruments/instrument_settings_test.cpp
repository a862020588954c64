// The instruments settings' box conversions and tables, and the port
// diagnostics' line texts, speeds, received text and raw log.
#include "core/leading_number.h"
#include "instruments/instrument_settings.h"
#include "instruments/port_diagnostics.h"
#include "platform/serial_ports.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <limits>

using namespace Instruments;

// NumberText writes a float with no trailing zeros and no exponent. For example, 10.0 gives "10",
// -0.0 gives "0" rather than "-0", and 5e-7 is spelled out in full as "0.0000005".
TEST(InstrumentBoxes, NumberTexts)
{
    const struct {
        float value;
        const char* shown;
    } cases[] = {{0.25f, "0.25"}, {10.0f, "10"}, {0.0f, "0"}, {-0.0f, "0"}, {0.1f, "0.1"}, {1234.5f, "1234.5"}, {5e-7f, "0.0000005"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.value), c.shown) << c.value;
}

TEST(InstrumentBoxes, LeadingWholeAndFloatNumbers)
{
    const struct {
        const char* text;
        float leading;
    } leading[] = {{"12x", 12}, {"", 0}, {" 3.5", 3.5f}, {"x12", 0}, {".5nm", 0.5f}, {"-2", -2}, {"7.", 7}};
    // LeadingNumber returns an optional, and value_or(0.0f) lets a text with no leading number,
    // such as "" or "x12", pass as 0. The rows show that a leading space is skipped and that
    // ".5nm" still yields 0.5.
    for (const auto& c : leading)
        EXPECT_EQ(CMQuorvel1::LeadingNumber(QString::fromLatin1(c.text)).value_or(0.0f), c.leading) << c.text;

    // WholeNumber rounds to the nearest int16_t. In these rows "2.5" gives 2 and "3.5" gives 4,
    // which is half to even, and "32767.4" stays in range as 32767. "40000", trailing text such as
    // "2x", and "nan" are refused, while spaces around the number are allowed.
    const struct {
        const char* text;
        std::optional<int16_t> whole;
    } whole[] = {{"2", 2},          {"2.5", 2},        {"3.5", 4},       {"", std::nullopt},
                 {"40000", std::nullopt}, {"-32768", -32768}, {" 7 ", 7},     {"2x", std::nullopt},
                 {"nan", std::nullopt},   {"32767.4", 32767}};
    for (const auto& c : whole)
        EXPECT_EQ(WholeNumber(c.text), c.whole) << c.text;

    EXPECT_EQ(FloatNumber("0.1"), 0.1f);
    EXPECT_EQ(FloatNumber(" 5 "), 5.0f);
    // Besides non-numbers and "1.2.3", FloatNumber refuses "inf" and "1e99", which is beyond the
    // range of a float.
    for (const char* bad : {"", "abc", "1.2.3", "inf", "1e99"})
        EXPECT_FALSE(FloatNumber(bad)) << bad;
}

TEST(InstrumentBoxes, ReceiverTypesIntervalsAndDataLines)
{
    // Each row gives the stored text, the type number it parses to, its position in the box and
    // its baud code. Types 1 to 7 sit at position number minus one, so " 3 " goes to position 2.
    // Type 9 keeps its number but falls to position 0, as do 0 and non-numbers. Only types 5, 6
    // and 7 move off baud code 4.
    const struct {
        const char* stored;
        int number, position, baud;
    } types[] = {{"1", 1, 0, 4}, {"5", 5, 4, 5}, {"6", 6, 5, 6}, {"7", 7, 6, 7}, {"9", 9, 0, 4},
                 {"0", 0, 0, 4}, {"GPS", 0, 0, 4}, {" 3 ", 3, 2, 4}, {"", 0, 0, 4}};
    for (const auto& t : types) {
        EXPECT_EQ(GpsTypeNumber(t.stored), t.number) << t.stored;
        EXPECT_EQ(GpsTypePosition(t.stored), t.position) << t.stored;
        EXPECT_EQ(BaudCodeOfGpsType(t.number), t.baud) << t.stored;
    }
    // Position 5 is type 6, whose baud code 6 is "19200" in the rate table of
    // BaudRatesAndReceivedText, so the text matches the code.
    EXPECT_EQ(GpsTypeItems().value(5), "USB 19200 Baud");
    // An interval that is not in the table, such as 45, has position -1. The value 60 is at
    // position 4.
    EXPECT_EQ(RecordIntervalPosition(45), -1);
    EXPECT_EQ(RecordIntervalPosition(60), 4);
    EXPECT_STREQ(RecordIntervals()[8].text, "15 Mins");
    // Codes 0 to 8 map to the same position, while -1 and 9 fall back to position 0.
    for (const auto& [code, position] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {8, 8}, {9, 0}, {3, 3}})
        EXPECT_EQ(DataLinePosition(code), position) << code;
    EXPECT_EQ(DataLineItems().value(8), "Ship Type");
}

TEST(InstrumentBoxes, PortNames)
{
    // In each row, port is zero-based from the typed one-based number: "1" gives 0 and "257" gives
    // 256, while "258" and "0" are refused. A typed device path gives port -1 and is kept as the
    // path. It must start with "/", be more than "/", and contain no tab.
    const struct {
        const char* text;
        int port;
        const char* path;  // nullptr: refused
    } cases[] = {{"0", 0, nullptr},         {"1", 0, ""},          {"257", 256, ""},         {"258", 0, nullptr},
                 {"/dev/x", -1, "/dev/x"}, {"3 (/dev/ttyS2)", 2, ""}, {" 12 ", 11, ""},     {"", 0, nullptr},
                 {"/", 0, nullptr},         {"dev/x", 0, nullptr}, {"-1", 0, nullptr},       {"COM3", 0, nullptr},
                 {"/dev/a\tb", 0, nullptr}};
    for (const auto& c : cases) {
        const std::optional<PortName> p = ParsePortName(c.text);
        if (!c.path) {
            EXPECT_FALSE(p) << c.text;
            continue;
        }
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->port, c.port) << c.text;
        EXPECT_EQ(p->path, c.path) << c.text;
    }
    // PortBoxText(2) produces the very form that the "3 (/dev/ttyS2)" row parses back to port 2,
    // with the bracketed path dropped.
    EXPECT_EQ(PortBoxText(2), "3 (/dev/ttyS2)");
}

TEST(PortDiagnosticsTexts, LineTextsFromResults)
{
    using Platform::kLineUnknown;
    using Platform::kNoSuchPort;
    using Platform::kPortNotOpen;
    // Results -3 and -1 give the not-open and no-such-port texts, 0 gives clear, 2 gives set and
    // kLineUnknown gives unknown. On every line but DTR, results 1 and -2 give an empty text. DTR
    // reads any other result as set and leaves its name off its error texts.
    const struct {
        PortLine line;
        int result;
        const char* text;
    } cases[] = {
        {PortLine::DCD, -3, "DCD Port Not Open\r\n"},
        {PortLine::DCD, -1, "DCD Port Doesnt exist\r\n"},
        {PortLine::DCD, 0, "DCD Status = CLEAR(Pin 1-IN)\r\n"},
        {PortLine::DCD, 1, ""},
        {PortLine::DCD, 2, "DCD Status = SET (Pin 1-IN)\r\n"},
        {PortLine::DCD, kLineUnknown, "DCD Status = UNKNOWN (Pin 1-IN)\r\n"},
        // DTR: no line name in its errors, and any other result is set.
        {PortLine::DTR, -3, "Port Not Open\r\n"},
        {PortLine::DTR, -1, "Port Doesnt exist\r\n"},
        {PortLine::DTR, 0, "DTR Status = CLEAR(Pin 4-OUT)\r\n"},
        {PortLine::DTR, 1, "DTR Status = SET (Pin 4-OUT)\r\n"},
        {PortLine::DTR, 2, "DTR Status = SET (Pin 4-OUT)\r\n"},
        {PortLine::DTR, -2, "DTR Status = SET (Pin 4-OUT)\r\n"},
        {PortLine::DTR, kLineUnknown, "DTR Status = UNKNOWN (Pin 4-OUT)\r\n"},
        {PortLine::DSR, 2, "DSR Status = SET (Pin 6-IN)\r\n"},
        {PortLine::DSR, 0, "DSR Status = CLEAR(Pin 6-IN)\r\n"},
        {PortLine::RTS, 1, ""},
        {PortLine::RTS, 2, "RTS Status = SET (Pin 7-OUT)\r\n"},
        {PortLine::RTS, -3, "RTS Port Not Open\r\n"},
        {PortLine::CTS, -1, "CTS Port Doesnt exist\r\n"},
        {PortLine::CTS, kLineUnknown, "CTS Status = UNKNOWN (Pin 8-IN)\r\n"},
        {PortLine::RI, 2, "RI Status = SET (Pin 9-IN)\r\n"},
        {PortLine::RI, -2, ""},
        {PortLine::RI, 0, "RI Status = CLEAR(Pin 9-IN)\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineText(c.line, c.result), c.text) << static_cast<int>(c.line) << " " << c.result;

    // Every line against every result: -3, -1, 0, 1, 2, unknown.
    const struct {
        PortLine line;
        const char* name;
        const char* pin;
        const char* errorPrefix;
        const char* atOne;  // the text of result 1
    } lines[] = {{PortLine::DCD, "DCD", "Pin 1-IN", "DCD ", ""},   {PortLine::DTR, "DTR", "Pin 4-OUT", "", "SET"},
                 {PortLine::DSR, "DSR", "Pin 6-IN", "DSR ", ""},   {PortLine::RTS, "RTS", "Pin 7-OUT", "RTS ", ""},
                 {PortLine::CTS, "CTS", "Pin 8-IN", "CTS ", ""},   {PortLine::RI, "RI", "Pin 9-IN", "RI ", ""}};
    for (const auto& l : lines) {
        // %2 carries its own spacing, so "CLEAR(" has no space before the bracket while "SET ("
        // and "UNKNOWN (" do. The test therefore compares exact strings.
        const QString status = QStringLiteral("%1 Status = %2%3)\r\n");
        EXPECT_EQ(LineText(l.line, kPortNotOpen), QString(l.errorPrefix) + "Port Not Open\r\n") << l.name;
        EXPECT_EQ(LineText(l.line, kNoSuchPort), QString(l.errorPrefix) + "Port Doesnt exist\r\n") << l.name;
        EXPECT_EQ(LineText(l.line, 0), status.arg(l.name, "CLEAR(", l.pin)) << l.name;
        // Only the DTR row has a non-empty atOne, so only DTR writes a set status for result 1.
        EXPECT_EQ(LineText(l.line, 1), *l.atOne ? status.arg(l.name, "SET (", l.pin) : QString()) << l.name;
        EXPECT_EQ(LineText(l.line, 2), status.arg(l.name, "SET (", l.pin)) << l.name;
        EXPECT_EQ(LineText(l.line, kLineUnknown), status.arg(l.name, "UNKNOWN (", l.pin)) << l.name;
    }

    // The six results go in the order DCD, DTR, DSR, RTS, CTS, RI, as the expected text below
    // shows.
    LineResults pty{kLineUnknown, 2, kLineUnknown, 2, kLineUnknown, kLineUnknown};
    // The lines come in pin order 1 to 9. The fixed texts for pins 2, 3 and 5 sit between the
    // status lines of the six signal lines.
    EXPECT_EQ(LinesText(pty), "DCD Status = UNKNOWN (Pin 1-IN)\r\nData In to PC PIN 2\r\nData Out of PC PIN 3\r\n"
                              "DTR Status = SET (Pin 4-OUT)\r\nSignal ground PIN 5\r\nDSR Status = UNKNOWN (Pin 6-IN)\r\n"
                              "RTS Status = SET (Pin 7-OUT)\r\nCTS Status = UNKNOWN (Pin 8-IN)\r\n"
                              "RI Status = UNKNOWN (Pin 9-IN)\r\n");
}

TEST(PortDiagnosticsTexts, BaudRatesAndReceivedText)
{
    const char* rates[] = {"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    // The code is the index into rates, and BaudCodeOfRate and BaudOfCode map back and forth over
    // codes 0 to 9. Rates off the table, such as "4801" or "", give -1.
    for (int code = 0; code < 10; ++code) {
        EXPECT_EQ(BaudCodeOfRate(rates[code]), code);
        EXPECT_EQ(Platform::BaudOfCode(code), QString(rates[code]).toInt());
    }
    EXPECT_EQ(BaudCodeOfRate("4801"), -1);
    EXPECT_EQ(BaudCodeOfRate(""), -1);
    EXPECT_EQ(CommonBaudRates(), QStringList({"4800", "9600", "19200", "38400"}));
    // A NUL byte is shown as "<00>", and CR LF passes through. Byte 0xff becomes the character
    // U+00FF, one character per byte.
    EXPECT_EQ(ReceivedText(QByteArray("a\0b\r\n\xff", 6)), QString("a<00>b\r\n") + QChar(0xff));
}

TEST(PortDiagnosticsTexts, RawLogNamesAndAppends)
{
    QTemporaryDir dir;
    const struct {
        const char* typed;
        const char* file;  // nullptr: refused
    } names[] = {{" trip ", "trip.txt"}, {"trip.txt", "trip.txt"}, {"a.b", "a.b.txt"},     {"../x", nullptr},
                 {"a/b", nullptr},      {"..", nullptr},          {"", nullptr},          {"x\ny", nullptr}};
    // The typed name is trimmed, and ".txt" is added unless the name already ends with it, so
    // "a.b" becomes "a.b.txt". Names that are empty, contain a slash or a line break, or are ".."
    // get a problem text and no path.
    for (const auto& n : names) {
        const RawLogName log = RawLogPath(dir.path(), n.typed);
        if (!n.file) {
            EXPECT_FALSE(log.problem.isEmpty()) << n.typed;
            EXPECT_TRUE(log.path.isEmpty()) << n.typed;
        } else {
            EXPECT_EQ(log.path, dir.filePath(n.file)) << n.typed;
        }
    }
    // An existing file is extended, byte for byte.
    const QString path = dir.filePath("log.txt");
    QFile seed(path);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("old");
    seed.close();
    // All 256 byte values go in, so a byte changed or dropped by the append would show in the
    // comparison.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    // AppendRawLog's result is true on failure, as the missing folder at the end shows. Here false
    // means the write went through, and an empty append adds nothing.
    EXPECT_FALSE(AppendRawLog(path, all));
    EXPECT_FALSE(AppendRawLog(path, {}));
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("old") + all);
    EXPECT_TRUE(AppendRawLog(dir.filePath("no/such/folder.txt"), "x"));
}
