#include "core/leading_number.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <string_view>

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
