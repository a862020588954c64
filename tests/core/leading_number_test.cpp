#include "core/leading_number.h"

#include <QByteArray>
#include <QString>
#include <QLocale>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

using CMQuorvel1::LeadingNumber;
using CMQuorvel1::LeadingNumberText;
using CMQuorvel1::NumberForm;

TEST(LeadingNumber, TheNumberATextStartsWith)
{
    constexpr NumberForm plain{};
    constexpr NumberForm whole{.sign = false, .fraction = false};
    constexpr NumberForm scientific{.exponent = true};
    constexpr NumberForm fortran{.exponent = true, .fortranExponent = true};
    constexpr NumberForm noBlanks{.leadingSpace = false};
    struct Case {
        std::string_view name;
        const char* text;
        NumberForm form;
        const char* number;
    };
    const Case cases[] = {
        {"units after the number", "5.0 kn", plain, "5.0"},
        {"blanks before it skipped", " \t-12.5x", plain, "-12.5"},
        {"blanks before it kept", " 12", noBlanks, ""},
        {"point first", "+.5", plain, "+.5"},
        {"point last", "7.", plain, "7."},
        {"sign alone", "-", plain, ""},
        {"sign and point alone", "-.", plain, ""},
        {"letters first", "ab12", plain, ""},
        {"empty", "", plain, ""},
        {"second point ends it", "3.4.5", plain, "3.4"},
        {"a comma is no decimal point", "3,5", plain, "3"},
        {"whole digits only", "-12.5", whole, ""},
        {"whole digits of a day", "14 Tue", whole, "14"},
        {"exponent", "1e-5x", scientific, "1e-5"},
        {"exponent letter without digits", "2E+", scientific, "2"},
        {"no exponent unless asked", "1e5", plain, "1"},
        {"Fortran exponent", "1.5D2", fortran, "1.5D2"},
        {"Fortran exponent unless asked", "1.5D2", scientific, "1.5"},
        {"blank inside ends it", "1 2", plain, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(LeadingNumberText(text, c.form).toString(), QLatin1String(c.number));
        // Bytes and text agree.
        const QByteArray bytes(c.text);
        EXPECT_EQ(LeadingNumberText(QByteArrayView(bytes), c.form).toByteArray(), QByteArray(c.number));
    }
}

TEST(LeadingNumber, OnlyAsciiDigitsCount)
{
    // Arabic-Indic three and a full-width five are digits to Unicode but not
    // to the number readers.
    EXPECT_TRUE(LeadingNumberText(QStringView(u"\u0663")).isEmpty());
    EXPECT_EQ(LeadingNumberText(QStringView(u"4\uFF15")).toString(), QStringLiteral("4"));
    // A Latin-1 byte above 127 is neither a digit nor a blank.
    EXPECT_TRUE(LeadingNumberText(QByteArrayView("\xA0" "5")).isEmpty());
}

TEST(LeadingNumber, ReadAsTheTypeAskedForOrNothing)
{
    constexpr NumberForm plain{};
    constexpr NumberForm whole{.sign = false, .fraction = false};
    constexpr NumberForm fortran{.exponent = true, .fortranExponent = true};
    struct Case {
        std::string_view name;
        const char* text;
        NumberForm form;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<double> asDouble;
    };
    const Case cases[] = {
        {"units after the number", "5.0 kn", plain, std::nullopt, 5.0f, 5.0},
        {"a whole number", " -12 x", plain, -12, -12.0f, -12.0},
        {"a day number", "14 Tue", whole, 14, 14.0f, 14.0},
        {"no number", "kn", plain, std::nullopt, std::nullopt, std::nullopt},
        {"empty", "", plain, std::nullopt, std::nullopt, std::nullopt},
        {"beyond an int", "3000000000", whole, std::nullopt, 3e9f, 3e9},
        {"beyond a float", "1e39", fortran, std::nullopt, std::nullopt, 1e39},
        {"beyond a double", "1e999", fortran, std::nullopt, std::nullopt, std::nullopt},
        {"Fortran exponent", "1.5D2", fortran, std::nullopt, 150.0f, 150.0},
        {"small Fortran exponent letter", "2d-1", fortran, std::nullopt, 0.2f, 0.2},
    };
    // The point is the decimal separator whatever the regional settings.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromLatin1(c.text);
        const QByteArray bytes(c.text);
        EXPECT_EQ(LeadingNumber<int>(text, c.form), c.asInt);
        EXPECT_EQ(LeadingNumber<float>(text, c.form), c.asFloat);
        EXPECT_EQ(LeadingNumber(text, c.form), c.asFloat) << "a float unless asked otherwise";
        EXPECT_EQ(LeadingNumber<double>(text, c.form), c.asDouble);
        EXPECT_EQ(LeadingNumber<int>(QByteArrayView(bytes), c.form), c.asInt);
        EXPECT_EQ(LeadingNumber<float>(QByteArrayView(bytes), c.form), c.asFloat);
        EXPECT_EQ(LeadingNumber<double>(QByteArrayView(bytes), c.form), c.asDouble);
    }
    QLocale::setDefault(before);
}
