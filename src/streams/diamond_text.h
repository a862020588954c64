#pragma once
// How the diamond editor and the tab-file import read and write numbers.
// Never regional: the decimal separator is always ".".
#include <QString>
#include <QStringView>

namespace DiamondText {

// The number at the start of a text, as a typed field or a field of a tab
// file is read: blanks anywhere are ignored, then an optional sign, digits
// and a "." with more digits; 0 when the text does not start with a number
// ("12ab" is 12, "ab12" is 0, " 1 2.5" is 12.5). Digits beyond what a
// float holds make a very large value, never an infinity or a NaN.
float LeadingValue(QStringView text);

// The shortest decimal text that reads back as the same float ("4.6",
// "2675", "-1.3908", "1e+30"); "0" for zero.
QString GeneralNumber(float value);

}  // namespace DiamondText
